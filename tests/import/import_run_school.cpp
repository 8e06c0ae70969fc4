/*
 * Builds the fixture's school before each test: the constructor creates the work folder, writes
 * the exchange file, then writes each work table into that folder and points the scripted dialog
 * at the exchange file. Run hands the work folder and the temporary folder to RunImport together
 * with the UI and the selected path, and Output names the file that run writes in the temporary
 * folder. Tests may overwrite a table or the input after construction and before calling Run.
 */
#include "import_run_school.h"

namespace tv::testing_support {

namespace fs = std::filesystem;

namespace {

// A year code, and comments around the root.
const char* const kInput =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- exportado por Ortelia -->\n"
    "<SERVICIO modulo=\"ORTELIA\" tipo=\"E\">\n"
    "  <BLOQUE_DATOS>\n"
    "    <grupo_datos seq=\"ANNO\"><dato>202627</dato></grupo_datos>\n"
    "    <grupo_datos seq=\"EMPLEADOS\"/>\n"
    "  </BLOQUE_DATOS>\n"
    "</SERVICIO>\n"
    "<!-- fin -->\n";

}  // namespace

ImportRun::ImportRun() {
  // The tables below are written into work, which lies inside temp, so it must exist before the
  // first write.
  fs::create_directories(work);
  WriteBytes(input, kInput);
  // The two AB rows, and gmj differing from GMJ only in case, let tests check that every teacher
  // sharing a code gets its lessons and that codes compare case-sensitively.
  WriteTable(work, Proft({
                       {"GMJ", "Gil Mora, Juan", "E1", "P1"},
                       {"SIN", "Sin Lecciones, Ana", "E2", "P2"},
                       {"AB", "Alba Bravo, ", "E3", "P3"},
                       {"AB", "Alba Blanco, ", "E4", "P4"},
                       {"gmj", "gil mora, jose", "E5", "P5"},
                   }));
  WriteTable(work, Asigt({
                       {"MAT", "1A", "M1", "C1"},
                       {"MAT", "1A", "M9", "C9"},  // later duplicate: never used
                       {"LEN", "1A", "L1", "C1"},
                       {"MAT", "2A", "M2", "C2"},
                   }));
  WriteTable(work, Asignomt({
                       {"MAT", "Matem\xE1ticas", "", "F"},
                       {"LEN", "Lengua", "LT", "F"},
                       {"BIBL", "Biblioteca", "BIBL", "T"},
                       {"LEN", "Lengua bis", "LX", "F"},  // later duplicate
                   }));
  // Slot key 11 appears in two frames and once more as a duplicate, and DIHO 31 carries the
  // unpadded time 8:3.
  WriteTable(work, Diashorast({
                       {"11", "T1", "1", "1", "08:00", "08:55", "0", "M"},
                       {"11", "T9", "1", "1", "16:00", "16:55", "1", "T"},
                       {"12", "T2", "1", "2", "08:55", "09:50", "0", "M"},
                       {"11", "TX", "1", "1", "09:00", "10:00", "0", "M"},  // duplicate
                       {"21", "T3", "2", "1", "8:30", "9:30", "0", "M"},
                       {"31", "TB", "3", "1", "8:3", "9:30", "0", "M"},  // no lesson takes it
                   }));
  WriteTable(work, Grupost({{"1A", "G1"}, {"2A", "G2"}, {"1A", "G9"}}));
  WriteTable(work, Periodos({{"M",
                              "Ma\xF1"
                              "ana",
                              "01/09/2026", "30/06/2027"},
                             {"T", "Tarde", "02/09/2026", "29/06/2027"}}));
  WriteTable(work, Cursost());
  WriteTable(work, Aulat());
  // Rows cover an unplaced row (DIA 0), blank and spaces-only AULA, an unknown group, subject and
  // teacher, and an activity with no group.
  WriteTable(work, Soluc({
                       {"GMJ", "1", "1", "0", "MAT", "1A", "", "A01"},
                       {"GMJ", "0", "0", "", "MAT", "1A", "", "A01"},  // not placed
                       {"GMJ", "1", "1", "1", "MAT", "2A", "", ""},
                       {"AB", "1", "2", "0", "LEN", "1A", "", "   "},
                       {"AB", "2", "1", "0", "LEN", "3B", "GUARD", "A02"},
                       {"AB", "3", "5", "0", "XYZ", "1A", "", "A03"},
                       {"ZZZ", "1", "1", "0", "MAT", "1A", "", "A01"},  // no such teacher
                       {"GMJ", "2", "1", "0", "BIBL", "", "", ""},
                   }));
  // Tests reset this so the dialog acts as cancelled.
  ui.file = input;
}

// The run sets selected to the chosen file, and each call imports the tables as they stand now.
RunReport ImportRun::Run() { return RunImport(RunFolders{work, temp.Path()}, ui, selected); }

fs::path ImportRun::Output() const { return temp.Path() / "ResultadoVelorcentro.xml"; }

}  // namespace tv::testing_support

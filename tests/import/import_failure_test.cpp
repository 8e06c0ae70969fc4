// How an import ends when a file is missing, damaged or mistaken: one clear message, no
// output written and an earlier one left intact, the work tables as they were and free
// again for the next export.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "by_what.h"
#include "import/import_run.h"
#include "import_fixture.h"
#include "import_run_school.h"
#include "util/run_error.h"
#include "worktables/table.h"
#include "worktables/work_folder_lock.h"

namespace tv::testing_support {
namespace {

namespace fs = std::filesystem;

struct Paths {
  fs::path work;   // the work folder
  fs::path input;  // the exchange file
};

struct FailureCase {
  const char* what;
  std::function<void(const Paths&)> spoil;
  std::string message_start;  // how the one error begins ("": any way)
  std::string message_part;   // and what it says further on
};

const FailureCase kFailureCases[] = {
    // A damaged or mistaken solution table is refused naming the table and the field.
    // A logical DIA read as "no lesson" on every row: a result without a timetable.
    {"DIA stored as a logical field",
     [](const Paths& p) {
       TableContents soluc = Soluc({{"GMJ", "", "1", "0", "MAT", "1A", "", "A01"}});
       soluc.fields[1] = {"DIA", worktables::FieldType::kLogical, 0};
       soluc.rows[0][1] = "T";
       WriteTable(p.work, soluc);
     },
     "No se puede abrir la tabla SOLUC: el campo DIA es de tipo l\xF3gico (L)", "SOLUC.DBF"},
    {"HORA stored as a date",
     [](const Paths& p) { Patch(p.work / "SOLUC.DBF", DbfFieldTypeAt(2), "D"); },
     "No se puede abrir la tabla SOLUC: el campo HORA es de tipo fecha (D)", "SOLUC.DBF"},
    {"AULA stored as a memo",
     [](const Paths& p) { Patch(p.work / "SOLUC.DBF", DbfFieldTypeAt(7), "M"); },
     "No se puede abrir la tabla SOLUC: el campo AULA es de tipo memo (M)", "SOLUC.DBF"},
    {"no field DIA", [](const Paths& p) { Patch(p.work / "SOLUC.DBF", 32 + 32, "DIX"); },
     "No se puede abrir la tabla SOLUC: No existe el campo DIA", "SOLUC.DBF"},
    // One byte more of header would shift every field of every row by one.
    {"header length one byte too long",
     [](const Paths& p) {
       const std::string bytes = ReadBytes(p.work / "SOLUC.DBF");
       const unsigned length = static_cast<unsigned char>(bytes[kDbfHeaderLengthAt]) +
                               256u * static_cast<unsigned char>(bytes[kDbfHeaderLengthAt + 1]);
       Patch(p.work / "SOLUC.DBF", kDbfHeaderLengthAt,
             std::string{static_cast<char>((length + 1) & 0xFF),
                         static_cast<char>((length + 1) >> 8)});
     },
     "No se puede abrir la tabla SOLUC: La tabla ", "no corresponde a su lista de campos"},
    {"a size that is no whole number of rows",
     [](const Paths& p) {
       WriteBytes(p.work / "SOLUC.DBF", ReadBytes(p.work / "SOLUC.DBF") + "abc");
     },
     "No se puede abrir la tabla SOLUC: La tabla ", "no corresponde a la longitud de sus"},
    {"a folder named SOLUC.DBF",
     [](const Paths& p) {
       fs::remove(p.work / "SOLUC.DBF");
       fs::create_directory(p.work / "SOLUC.DBF");
     },
     "No se puede abrir la tabla SOLUC: No se puede leer ", "es una carpeta, no un archivo"},
    {"the exchange file is a folder",
     [](const Paths& p) {
       fs::remove(p.input);
       fs::create_directory(p.input);
     },
     "No se puede leer ", "centro.xml: es una carpeta, no un archivo"},
    // A missing table, an exchange file that is not one, a value that is no number.
    {"no SOLUC", [](const Paths& p) { fs::remove(p.work / "SOLUC.DBF"); }, "", "SOLUC"},
    {"no GRUPOST", [](const Paths& p) { fs::remove(p.work / "GRUPOST.DBF"); }, "", "GRUPOST"},
    {"no CURSOST", [](const Paths& p) { fs::remove(p.work / "CURSOST.DBF"); }, "", "CURSOST"},
    {"no PROFT", [](const Paths& p) { fs::remove(p.work / "PROFT.DBF"); }, "", "PROFT"},
    {"no AULAT", [](const Paths& p) { fs::remove(p.work / "AULAT.DBF"); }, "", "AULAT"},
    {"no ASIGNOMT", [](const Paths& p) { fs::remove(p.work / "ASIGNOMT.DBF"); }, "", "ASIGNOMT"},
    {"no DIASHORAST", [](const Paths& p) { fs::remove(p.work / "DIASHORAST.DBF"); }, "",
     "DIASHORAST"},
    {"no ASIGT", [](const Paths& p) { fs::remove(p.work / "ASIGT.DBF"); }, "", "ASIGT"},
    {"not well-formed", [](const Paths& p) { WriteBytes(p.input, "<SERVICIO><BLOQUE_DATOS>"); }, "",
     "centro.xml"},
    {"no BLOQUE_DATOS",
     [](const Paths& p) { WriteBytes(p.input, "<SERVICIO><OTRO>2026</OTRO></SERVICIO>"); }, "",
     "BLOQUE_DATOS"},
    {"empty BLOQUE_DATOS",
     [](const Paths& p) { WriteBytes(p.input, "<SERVICIO><BLOQUE_DATOS/></SERVICIO>"); }, "",
     "BLOQUE_DATOS"},
    {"BLOQUE_DATOS of white space only",
     [](const Paths& p) {
       WriteBytes(p.input, "<SERVICIO>\n  <BLOQUE_DATOS>\n  </BLOQUE_DATOS>\n</SERVICIO>\n");
     },
     "", "BLOQUE_DATOS"},
    {"another root",
     [](const Paths& p) {
       WriteBytes(p.input, "<ORTELIA><BLOQUE_DATOS>1</BLOQUE_DATOS></ORTELIA>");
     },
     "", "BLOQUE_DATOS"},
    {"a slot time that is no clock",
     [](const Paths& p) {
       WriteTable(p.work, Diashorast({{"11", "T1", "1", "1", "8:3", "08:55", "0", "M"}}));
     },
     "", "':3' no es un valor entero v\xE1lido"},
    {"a DIA that is no number",
     [](const Paths& p) {
       WriteTable(p.work,
                  Soluc({{"GMJ", "x1", "1", "0", "MAT", "1A", "", ""}}, TextField("DIA", 2)));
     },
     "", "'x1' no es un valor entero v\xE1lido"},
};

// Every file of a folder and its bytes (a folder inside shows as "<folder>").
Files Snapshot(const fs::path& folder) {
  std::vector<std::string> folders;
  Files files = PlainFiles(folder, &folders);
  for (const std::string& name : folders) files[name] = "<folder>";
  DropReleasedLock(files, worktables::kLockFileName);
  return files;
}

// Whether something still holds a table open: it cannot be taken for exclusive use. (A
// damaged table may refuse to open for its own reasons.)
bool HeldOpen(const fs::path& work, const std::string& name) {
  try {
    worktables::Table table(work, name);
    table.Open(worktables::OpenMode::kExclusive);
    return false;
  } catch (const RunError& error) {
    return error.message().find("abierto por otro programa") != std::string::npos;
  }
}

class ImportFailure : public ImportRun, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ImportFailure, SaysWhatIsWrongWritesNothingAndFreesTheTables) {
  const FailureCase& c = GetParam();
  WriteBytes(Output(), "earlier result");
  c.spoil({work, input});
  const Files before = Snapshot(work);
  EXPECT_EQ(Run().outcome, RunOutcome::kFailed);
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0].substr(0, c.message_start.size()), c.message_start) << ui.errors[0];
  EXPECT_NE(ui.errors[0].find(c.message_part), std::string::npos) << ui.errors[0];
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(ui.Busy());
  EXPECT_EQ(Snapshot(work), before);
  EXPECT_EQ(ReadBytes(Output()), "earlier result");
  for (const char* name : {"SOLUC", "GRUPOST", "PROFT", "DIASHORAST", "ASIGT"}) {
    if (!fs::is_regular_file(work / (std::string(name) + ".DBF"))) continue;
    EXPECT_FALSE(HeldOpen(work, name)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(ImportRun, ImportFailure, ::testing::ValuesIn(kFailureCases), ByWhat());

}  // namespace
}  // namespace tv::testing_support

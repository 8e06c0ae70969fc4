// The export run: its checks and messages, the frame choice's ends, and a work folder
// that is replaced only by a finished run and left byte for byte as it was otherwise.
#include "export/export_run.h"

#include <algorithm>
#include <fstream>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "export_fixture.h"
#include "file_bytes.h"
#include "util/env.h"
#include "worktables/backup_sets.h"
#include "worktables/generation_record.h"
#include "worktables/table.h"

namespace tv::testing_support {
namespace {

namespace fs = std::filesystem;

// A school that passes every step: two subjects, one activity, one employee, one room, one course,
// two groups, and the single frame and slot. The slot block is last, which later tests rely on.
const std::vector<Block> kSmallSchool = {
    {"MATERIAS", {{"6001", "120001", "Lengua"}, {"6001", "120002", "Matemáticas"}}},
    {"ACTIVIDADES", {{"T", "GUAR", "Guardia"}}},
    {"EMPLEADOS", {{"1", "01/09/2008", "Lengua", "García", "Martín", "José"}}},
    {"DEPENDENCIAS", {{"A01", "Aula 1"}}},
    {"CURSOS_DEL_CENTRO", {{"6001", "1º ESO"}}},
    {"UNIDADES", {{"9101", "1º ESO A", "6001"}, {"9102", "1º ESO B", "6001"}}},
    OneFrame(),
    OneSlot(),
};

TEST_F(ExportTest, AFinishedRunReportsItsRowsAndReplacesTheWorkTables) {
  // What an earlier export and older versions left: index files and the frame table go;
  // the period table is created over its old one, whose index file stays.
  WriteBytes(folders_.work_folder / "ASIGNOMT.MDX", "old index");
  WriteBytes(folders_.work_folder / "jornadas.dbf", "old frames");
  WriteBytes(folders_.work_folder / "PERIODOS.MDX", "Velorim's index");
  WriteBytes(folders_.work_folder / "SOLUC.DBF", "Velorim's own");
  const RunReport first = Export(kSmallSchool);
  ASSERT_EQ(first.outcome, RunOutcome::kFinished);
  EXPECT_EQ(ui_.messages, (std::vector<std::string>{"Proceso finalizado"}));
  EXPECT_EQ(first.messages, ui_.messages) << "the report keeps what the run showed";
  EXPECT_TRUE(ui_.errors.empty());
  // The front end is set busy once at the start and released once at the end.
  EXPECT_EQ(ui_.busy, (std::vector<bool>{true, false}));
  // Row counts per table in a fixed order, including a zero for the empty DIASHORAST2.
  EXPECT_EQ(first.counts, (std::vector<std::pair<std::string, std::size_t>>{
                              {"ASIGNOMT", 3},
                              {"PROFT", 1},
                              {"AULAT", 1},
                              {"CURSOST", 1},
                              {"GRUPOST", 2},
                              {"ASIGT", 4},
                              {"DIASHORAST", 7},
                              {"DIASHORAST2", 0},
                              {"PERIODOS", 1},
                          }));
  // The files that went are kept in a backup set, apart from the tables.
  std::vector<std::string> files;
  std::map<std::string, std::string> kept;
  // Snapshot names are paths with '/' separators, and folder entries end in '/'. Entries under the
  // backup folder are split off by prefix, with folders and set descriptions skipped, and the rest
  // are keyed by bare file name.
  const std::string backups = std::string(worktables::kBackupFolderName) + "/";
  for (const auto& [name, bytes] : Snapshot(folders_.work_folder)) {
    if (name.rfind(backups, 0) != 0) {
      files.push_back(name);
    } else if (name.back() != '/' && !name.ends_with(worktables::kSetDescriptionName)) {
      kept[name.substr(name.rfind('/') + 1)] = bytes;
    }
  }
  // With the tables, the record of what the export put in place.
  EXPECT_EQ(files, (std::vector<std::string>{
                       worktables::kGenerationRecordName, "ASIGNOMT.DBF", "ASIGT.DBF", "AULAT.DBF",
                       "CURSOST.DBF", "DIASHORAST.DBF", "DIASHORAST2.DBF", "DIASHORAST2.MDX",
                       "GRUPOST.DBF", "PERIODOS.DBF", "PERIODOS.MDX", "PROFT.DBF", "SOLUC.DBF"}));
  // Each file that went survives only in the backup set, byte for byte.
  EXPECT_EQ(kept, (std::map<std::string, std::string>{{"ASIGNOMT.MDX", "old index"},
                                                      {"jornadas.dbf", "old frames"}}));
  EXPECT_EQ(Snapshot(folders_.work_folder)["SOLUC.DBF"], "Velorim's own");
  EXPECT_EQ(Snapshot(folders_.work_folder)["PERIODOS.MDX"], "Velorim's index");
}

TEST_F(ExportTest, ATableKeepsTheSpellingOfTheFileItReplaces) {
  ASSERT_EQ(Export(kSmallSchool).outcome, RunOutcome::kFinished);
  // After the rename, the second run must write over proft.dbf under that spelling rather than
  // create an upper-case twin. Where the file system ignores case, the old name still exists after
  // the rename, so the test is skipped.
  fs::rename(folders_.work_folder / "PROFT.DBF", folders_.work_folder / "proft.dbf");
  if (fs::exists(folders_.work_folder / "PROFT.DBF")) {
    GTEST_SKIP() << "the file system ignores letter case: one file, whatever its spelling";
  }
  ASSERT_EQ(Export(kSmallSchool).outcome, RunOutcome::kFinished);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folders_.work_folder)) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_NE(std::find(names.begin(), names.end(), "proft.dbf"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "PROFT.DBF"), names.end());
}

TEST_F(ExportTest, NoFileChosenOrTheFileGoneSaysNoExisteArchivo) {
  ui_.file.reset();
  // A reset ui_.file stands for no file chosen. A chosen file that is absent also ends as kNoFile
  // and is still recorded in selected_.
  EXPECT_EQ(RunExport(folders_, ui_, selected_).outcome, RunOutcome::kNoFile);
  ui_.file = root_ / "missing.xml";
  EXPECT_EQ(RunExport(folders_, ui_, selected_).outcome, RunOutcome::kNoFile);
  EXPECT_EQ(selected_, root_ / "missing.xml");
  // Both missing: only the file is reported.
  fs::remove(folders_.program_folder / "NIVELEX.DBF");
  EXPECT_EQ(RunExport(folders_, ui_, selected_).outcome, RunOutcome::kNoFile);
  EXPECT_EQ(ui_.messages, (std::vector<std::string>(3, "No existe archivo")));
}

TEST_F(ExportTest, AMissingLevelTableRefusesTheRunAndACancelledDialogKeepsTheFile) {
  // The refusal comes before the work folder is touched, which stays empty because no run has
  // written there yet.
  fs::remove(folders_.program_folder / "NIVELEX.DBF");
  EXPECT_EQ(Export(kSmallSchool).outcome, RunOutcome::kRefused);
  EXPECT_EQ(ui_.messages,
            (std::vector<std::string>{
                "ATENCI\xD3N - NIVELEX.DBF No encontrado - Reinstale TRANSVELORORTELIA"}));
  EXPECT_TRUE(Snapshot(folders_.work_folder).empty());
  // The level table back, under another spelling; the dialog cancelled: the same file.
  WriteLevelTable({{6001, "ESO", "Secundaria"}});
  // The level table is found despite the lowercase spelling. With ui_.file reset, the run falls
  // back on the file kept in selected_ from the refused run.
  fs::rename(folders_.program_folder / "NIVELEX.DBF", folders_.program_folder / "nivelex.dbf");
  ui_.file.reset();
  EXPECT_EQ(RunExport(folders_, ui_, selected_).outcome, RunOutcome::kFinished);
}

// A failing input, whether its one message lands in ui_.errors or ui_.messages, and the prefix
// that message must have.
struct FailingCase {
  const char* title;
  std::string xml;
  bool error;         // shown as an error (otherwise as a plain message)
  std::string start;  // the start of what is shown
};

TEST_F(ExportTest, AFailingRunLeavesTheWorkFolderByteForByte) {
  // A finished run fills the folder, and a foreign index is added. Every failing case below must
  // leave the snapshot of tables, backups and that index unchanged.
  ASSERT_EQ(Export(kSmallSchool).outcome, RunOutcome::kFinished);
  WriteBytes(folders_.work_folder / "ASIGT.MDX", "an index Velorim made");
  const auto before = Snapshot(folders_.work_folder);

  std::vector<Block> bad_course = kSmallSchool;
  bad_course[4].records.push_back({"12a", "Malo"});
  // no_frames drops the frame and slot blocks. two_frames adds a second frame, so a choice is
  // needed, and the scripted front end here leaves it unmade.
  std::vector<Block> no_frames(kSmallSchool.begin(), kSmallSchool.end() - 2);
  std::vector<Block> two_frames = kSmallSchool;
  two_frames[6].records.push_back({"2", "Tarde", "", ""});
  const FailingCase cases[] = {
      {"course key 12a", ExchangeXml(bad_course), true, "'12a' no es un valor entero v\xE1lido"},
      {"malformed", "<SERVICIO><BLOQUE_DATOS></SERVICIO>", true,
       "El archivo " + env::PathText(root_ / "centro.xml") + " no es un XML bien formado: "},
      {"no frames", ExchangeXml(no_frames), true, "El archivo no tiene ning\xFAn Marco Horario"},
      {"frame choice cancelled", ExchangeXml(two_frames), false,
       "Exportaci\xF3n cancelada: no se eligi\xF3 ning\xFAn Marco Horario."},
  };
  for (const FailingCase& c : cases) {
    SCOPED_TRACE(c.title);
    // Messages from earlier runs are cleared so each case's single message is counted alone.
    ui_.errors.clear();
    ui_.messages.clear();
    const RunReport report = Export(c.xml);
    // Only "not finished" is checked here, because a cancelled choice ends as kRefused while the
    // others end as kFailed.
    EXPECT_NE(report.outcome, RunOutcome::kFinished);
    EXPECT_EQ(Snapshot(folders_.work_folder), before);
    const std::vector<std::string>& shown = c.error ? ui_.errors : ui_.messages;
    const std::vector<std::string>& not_shown = c.error ? ui_.messages : ui_.errors;
    EXPECT_TRUE(not_shown.empty());
    ASSERT_EQ(shown.size(), 1u);
    // Only the start is compared, since the rest, such as the XML reader's own wording or the
    // path, varies.
    EXPECT_EQ(shown[0].substr(0, c.start.size()), c.start);
  }
}

// What is not a file, and values that are no numbers, are refused with a message that
// says what they are and quotes the value as the file has it; the work folder is left
// byte for byte.
TEST_F(ExportTest, HostileInputIsAnsweredPlainlyAndChangesNothing) {
  ASSERT_EQ(Export(kSmallSchool).outcome, RunOutcome::kFinished);
  const fs::path xml = root_ / "centro.xml";
  // Replaces the slot start in minutes, "480" in OneSlot, in the last block.
  const auto slot_starting = [](const std::string& start) {
    std::vector<Block> blocks = kSmallSchool;
    blocks.back().records[0][2] = start;
    return ExchangeXml(blocks);
  };
  // Each case writes its xml to centro.xml, then alters the file system, and then chooses its
  // file. The folder, pipe and device cases choose something other than centro.xml.
  const struct {
    std::string what;
    fs::path file;                // the exchange file chosen
    std::string xml;              // written to centro.xml first
    std::function<void()> spoil;  // then this is done
    std::string message_start;
  } cases[] = {
      {"the file is a folder", root_ / "carpeta.xml", "",
       [&] { fs::create_directory(root_ / "carpeta.xml"); },
       "No se puede leer " + env::PathText(root_ / "carpeta.xml") +
           ": es una carpeta, no un archivo."},
#ifndef _WIN32
      // Opening a named pipe to read it would wait for a writer that never comes.
      {"the file is a named pipe", root_ / "tuberia.xml", "",
       [&] { ASSERT_EQ(mkfifo((root_ / "tuberia.xml").c_str(), 0600), 0); },
       "No se puede leer " + env::PathText(root_ / "tuberia.xml") +
           ": es una tuber\xED"
           "a con nombre (FIFO), no un archivo."},
      {"the file is a device that never ends", "/dev/zero", "", [] {},
       "No se puede leer /dev/zero: es un dispositivo, no un archivo."},
#endif
      {"a folder where a table goes", xml, ExchangeXml(kSmallSchool),
       [&] {
         // The table file is removed first because create_directory does not replace an existing
         // file. The folder in its place makes the replace step fail.
         fs::remove(folders_.work_folder / "ASIGT.DBF");
         fs::create_directory(folders_.work_folder / "ASIGT.DBF");
       },
       "No se puede reemplazar " + env::PathText(folders_.work_folder / "ASIGT.DBF") +
           ": es una carpeta, no un archivo."},
      {"a slot start that is no number", xml, slot_starting("abc"), [] {},
       "'abc' no es un valor entero v\xE1lido (bloque TRAMOS_HORARIOS, registro 1)"},
      {"a slot start in exponent notation", xml, slot_starting("1e9"), [] {},
       "'1e9' no es un valor entero v\xE1lido"},
      // Times the slot table cannot hold: the import would read them back as others.
      {"a slot start before midnight", xml, slot_starting("-495"), [] {},
       "El tramo horario '11' tiene su inicio a -495 minutos de la medianoche, que no es una "
       "hora del d\xED"
       "a (de 0 a 5999): corr\xEDjalo en Ortelia (bloque TRAMOS_HORARIOS, "
       "registro 1)"},
      {"a slot start of a hundred hours", xml, slot_starting("6000"), [] {},
       "El tramo horario '11' tiene su inicio a 6000 minutos"},
      {"a slot end so late its length would not fit", xml,
       [&] {
         // Only the end changes. With the start at 480, the length would be 999999519 minutes.
         std::vector<Block> blocks = kSmallSchool;
         blocks.back().records[0][3] = "999999999";
         return ExchangeXml(blocks);
       }(),
       [] {}, "El tramo horario '11' tiene su fin a 999999999 minutos"},
  };
  // No case undoes its spoiling, so the folder standing in for ASIGT.DBF stays for the slot cases
  // after it, which must fail on their values first. 6000 minutes is 100 hours, one past the 5999
  // the message gives as the top.
  for (const auto& c : cases) {
    std::ofstream(xml, std::ios::binary) << c.xml;
    c.spoil();
    // The snapshot is taken after spoiling, so the run is measured against the spoiled folder and
    // must add no change of its own.
    const auto before = Snapshot(folders_.work_folder);
    ui_.file = c.file;
    ui_.errors.clear();
    ui_.messages.clear();
    EXPECT_EQ(RunExport(folders_, ui_, selected_).outcome, RunOutcome::kFailed) << c.what;
    ASSERT_EQ(ui_.errors.size(), 1u) << c.what;
    EXPECT_EQ(ui_.errors[0].substr(0, c.message_start.size()), c.message_start)
        << c.what << ": " << ui_.errors[0];
    EXPECT_EQ(Snapshot(folders_.work_folder), before) << c.what;
  }
}

TEST_F(ExportTest, MalformedFileShowsTheReadersErrorAndCancelledChoiceAMessage) {
  // An unbalanced document fails as an error naming the file.
  EXPECT_EQ(Export("<SERVICIO><BLOQUE_DATOS></SERVICIO>").outcome, RunOutcome::kFailed);
  ASSERT_EQ(ui_.errors.size(), 1u);
  EXPECT_NE(ui_.errors[0].find("centro.xml"), std::string::npos) << ui_.errors[0];

  std::vector<Block> two_frames = kSmallSchool;
  two_frames[6].records.push_back({"2", "Tarde", "", ""});
  ui_.errors.clear();
  // A cancelled frame choice is a refusal shown as a plain message, not an error.
  EXPECT_EQ(Export(two_frames).outcome, RunOutcome::kRefused);
  EXPECT_TRUE(ui_.errors.empty());
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_NE(ui_.messages[0].find("cancelada"), std::string::npos);
}

TEST_F(ExportTest, ATableHeldByAnotherProgramStopsTheRunBeforeAnythingChanges) {
  ASSERT_EQ(Export(kSmallSchool).outcome, RunOutcome::kFinished);
  const auto before = Snapshot(folders_.work_folder);
  {
    // The table is held exclusively only inside this scope, so the run must fail before replacing
    // anything.
    worktables::Table held(folders_.work_folder, "ASIGT");
    held.Open(worktables::OpenMode::kExclusive);
    ui_.errors.clear();
    EXPECT_EQ(Export(kSmallSchool).outcome, RunOutcome::kFailed);
    ASSERT_EQ(ui_.errors.size(), 1u);
    // Said on one line, as it is: held open, by whom it cannot tell.
    EXPECT_EQ(ui_.errors[0], "No se puede reemplazar " +
                                 env::PathText(folders_.work_folder / "ASIGT.DBF") +
                                 ": la tiene abierta otro programa (Velorim, u otra ejecuci\xF3n "
                                 "de TransVelorOrtelia). Ci\xE9rrelo y vuelva a exportar; la "
                                 "carpeta de trabajo no ha cambiado.");
  }
  // Compared once the table is let go: on Windows nobody may read a file held exclusively.
  EXPECT_EQ(Snapshot(folders_.work_folder), before);
  // Once the table is released, the same export finishes.
  EXPECT_EQ(Export(kSmallSchool).outcome, RunOutcome::kFinished);
}

TEST_F(ExportTest, WhatAnInterruptedRunLeftAsideIsClearedAway) {
  // What a run cut short left aside: a staging folder with a half-written PROFT.DBF.
  fs::create_directories(folders_.work_folder / ".transvelor-export" / "anteriores");
  WriteBytes(folders_.work_folder / ".transvelor-export" / "PROFT.DBF", "half written");
  ASSERT_EQ(Export(kSmallSchool).outcome, RunOutcome::kFinished);
  EXPECT_FALSE(fs::exists(folders_.work_folder / ".transvelor-export"));
  // The staging folder is gone, and PROFT holds the new run's teacher rather than the half-written
  // bytes.
  EXPECT_EQ(ReadRows("PROFT", {"ABREV"}), (std::vector<std::vector<std::string>>{{"GMJ"}}));
}

TEST_F(ExportTest, AMissingWorkFolderIsReported) {
  folders_.work_folder = root_ / "no-such-folder";
  EXPECT_EQ(Export(kSmallSchool).outcome, RunOutcome::kFailed);
  ASSERT_EQ(ui_.errors.size(), 1u);
  EXPECT_NE(ui_.errors[0].find("no-such-folder"), std::string::npos);
  // The missing work folder is reported, not created.
  EXPECT_FALSE(fs::exists(folders_.work_folder));
}

}  // namespace
}  // namespace tv::testing_support

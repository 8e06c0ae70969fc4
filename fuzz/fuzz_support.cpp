#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "export/export_run.h"
#include "level_table.h"

namespace tv::testing_support {

namespace fs = std::filesystem;

void WriteFuzzLevelTable(const fs::path& program_folder) {
  LevelRows rows;
  for (int key = 6001; key <= 6006; ++key) rows.emplace_back(key, "ESO", "Secundaria");
  WriteLevelTable(program_folder, rows);
}

ExportedSchool ExportedSmallSchool(const std::string& name, int exports) {
  ExportedSchool school;
  const fs::path root = ScratchFolder(name);
  school.input = root / "centro.xml";
  school.run.work_folder = root / "QTEMP";
  school.run.program_folder = root / "programa";
  fs::create_directories(school.run.work_folder);
  fs::create_directories(school.run.program_folder);
  fs::copy_file(fs::path(TV_SOURCE_DIR) / "fuzz" / "seeds" / "exchange" / "mini_school.xml",
                school.input);
  WriteFuzzLevelTable(school.run.program_folder);
  for (int round = 0; round < exports; ++round) {
    FuzzUi ui(school.input);
    fs::path selected;
    if (RunExport(school.run, ui, selected).outcome != RunOutcome::kFinished) {
      std::fprintf(stderr, "the export of the small school failed: %s\n", ui.last_message.c_str());
      std::abort();
    }
  }
  return school;
}

void CheckPlainMessage(const std::string& text) {
  // Our messages begin with our own words (or a quoted value). A C++ library's text shows
  // at the start of a message, or after "Error al exportar <file>: " or "Error al importar
  // <file>: " in a run's fallback for failures outside its own checks.
  static const char* const kLibraryStarts[] = {"std::",
                                               "basic_string",
                                               "filesystem error",
                                               "bad_alloc",
                                               "vector",
                                               "map::",
                                               "stoi",
                                               "stol",
                                               "stod",
                                               "unordered_map",
                                               "Error al exportar ",
                                               "Error al importar "};
  bool plain = !text.empty();
  for (const char* start : kLibraryStarts) plain = plain && text.rfind(start, 0) != 0;
  if (!plain) {
    std::fprintf(stderr, "a run showed a message that is not ours: '%s'\n", text.c_str());
    std::abort();
  }
}

FrameChoice FuzzUi::AskForFrames(const std::vector<TimeFrame>& frames) {
  // The first one or two frames, as a user who takes what is offered would.
  std::vector<std::string> chosen;
  for (const TimeFrame& frame : frames) {
    chosen.push_back(frame.code);
    if (chosen.size() == 2) break;
  }
  if (chosen.empty()) return {FrameChoice::Kind::kCancelled, {}};
  return {FrameChoice::Kind::kAccepted, chosen};
}

}  // namespace tv::testing_support

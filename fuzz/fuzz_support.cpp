#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "exchange/xml_document.h"
#include "export/export_run.h"
#include "export/time_frames.h"
#include "util/run_error.h"
#include "worktables/table_layouts.h"
#include "worktables/table_writer.h"

namespace tv::fuzz {

namespace fs = std::filesystem;

fs::path ScratchFolder(const std::string& name) {
  std::error_code ec;
  const fs::path memory = "/dev/shm";
  const fs::path base = fs::is_directory(memory, ec) ? memory : fs::temp_directory_path();
  // One folder per process, so that runs of one target side by side keep apart; removed
  // when the fuzzer ends.
  static std::vector<fs::path> made;
  static const unsigned run = std::random_device()();
  const fs::path folder = base / ("transvelor-fuzz-" + name + "-" + std::to_string(run));
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  if (made.empty()) {
    std::atexit([] {
      std::error_code ignored;
      for (const fs::path& path : made) fs::remove_all(path, ignored);
    });
  }
  made.push_back(folder);
  return folder;
}

void WriteBytes(const fs::path& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  WriteBytes(file, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void EmptyFolder(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

Files AllFiles(const fs::path& root) {
  Files files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().lexically_relative(root).generic_string();
    if (it->is_directory(ec)) {
      files[name + "/"] = "";
    } else {
      std::ifstream in(it->path(), std::ios::binary);
      files[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return files;
}

void WriteLevelTable(const fs::path& program_folder) {
  namespace levels = worktables::level_table;
  worktables::TableWriter table(program_folder, levels::kTable.DataFileName());
  for (worktables::FieldDef field : levels::kTable.FieldDefs()) table.AddField(field);
  table.Create();
  table.Open(worktables::OpenMode::kExclusive);
  for (int key = 6001; key <= 6006; ++key) {
    table.Append();
    table.SetInt(levels::kXOfertaMatrig, key);
    table.SetText(levels::kNivelAbrev, "ESO");
    table.SetText(levels::kEstudio, "Secundaria");
    table.Post();
  }
  table.Close();
}

SmallSchool ExportedSmallSchool(const std::string& name, int exports) {
  SmallSchool school;
  const fs::path root = ScratchFolder(name);
  school.input = root / "centro.xml";
  school.run.work_folder = root / "QTEMP";
  school.run.program_folder = root / "programa";
  fs::create_directories(school.run.work_folder);
  fs::create_directories(school.run.program_folder);
  fs::copy_file(fs::path(TV_SOURCE_DIR) / "fuzz" / "seeds" / "exchange" / "mini_school.xml",
                school.input);
  WriteLevelTable(school.run.program_folder);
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

}  // namespace tv::fuzz

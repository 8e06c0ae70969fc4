// What the fuzz targets share beside the test support's files and folders: a small school
// exported into a scratch folder, and a front end that answers every question and stops
// the run of the fuzzer when a run shows a C++ library's message in place of one of ours.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "export/export_user_interface.h"
#include "file_bytes.h"
#include "scratch_folders.h"
#include "util/run_outcome.h"

namespace tv::testing_support {

// NIVELEX.DBF in `program_folder`, with the course keys 6001 to 6006.
void WriteFuzzLevelTable(const std::filesystem::path& program_folder);

// The small school of the seeds (fuzz/seeds/exchange/mini_school.xml), copied into a scratch
// folder `name` and exported `exports` times with both of its time frames: its work folder
// holds its tables, and a backup set for each export after the first. Aborts when an export
// fails.
struct ExportedSchool {
  std::filesystem::path input;  // the school's exchange file
  RunFolders run;
};
ExportedSchool ExportedSmallSchool(const std::string& name, int exports);

// Aborts when a message is no message of ours: empty, or beginning with a C++ library's
// text ("basic_string::...", "filesystem error: ...") that tells a school nothing.
void CheckPlainMessage(const std::string& text);

// Chooses the given file, takes the first two time frames of a file that offers a
// choice, and checks every message it is shown.
class FuzzUi : public ExportUserInterface {
 public:
  explicit FuzzUi(std::filesystem::path file) : file_(std::move(file)) {}
  std::optional<std::filesystem::path> ChooseExchangeFile(const std::filesystem::path&) override {
    return file_;
  }
  void ShowMessage(const std::string& text) override {
    CheckPlainMessage(text);
    last_message = text;
  }
  void ShowError(const std::string& text) override {
    CheckPlainMessage(text);
    last_message = text;
  }
  bool AskYesNo(const std::string& question) override {
    CheckPlainMessage(question);
    return false;
  }
  FrameChoice AskForFrames(const std::vector<TimeFrame>& frames) override;
  void SetBusy(bool) override {}

  std::string last_message;

 private:
  std::filesystem::path file_;
};

}  // namespace tv::testing_support

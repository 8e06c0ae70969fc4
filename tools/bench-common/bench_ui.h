// The front end of a benchmark's runs: it chooses the file it is given, and of a file with
// several time frames the first two, without asking; it keeps the last error shown.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "export/export_user_interface.h"

namespace tv::bench {

class BenchUi : public ExportUserInterface {
 public:
  explicit BenchUi(std::filesystem::path file) : file_(std::move(file)) {}
  std::optional<std::filesystem::path> ChooseExchangeFile(const std::filesystem::path&) override {
    return file_;
  }
  void ShowMessage(const std::string& text) override { last_message = text; }
  void ShowError(const std::string& text) override { error = text; }
  bool AskYesNo(const std::string&) override { return false; }
  FrameChoice AskForFrames(const std::vector<TimeFrame>& frames) override {
    std::vector<std::string> codes;
    for (const TimeFrame& frame : frames) {
      if (codes.size() < 2) codes.push_back(frame.code);
    }
    return {FrameChoice::Kind::kAccepted, codes};
  }
  void SetBusy(bool) override {}

  std::string last_message;
  std::string error;

 private:
  std::filesystem::path file_;
};

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace tv::bench

// What a run tells its front end when it ends, and the folders it works in.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "util/report_entry.h"
#include "util/run_error.h"
#include "util/timetable.h"

namespace tv {

// The folders a run works with; the front end decides them, the core never guesses.
struct RunFolders {
  std::filesystem::path work_folder;     // Velorim's work folder
  std::filesystem::path program_folder;  // holds NIVELEX.DBF
};

enum class RunOutcome {
  kFinished,     // "Proceso finalizado" was shown
  kNoFile,       // "No existe archivo" was shown (no file chosen, or it is gone)
  kRefused,      // a check refused the run (level table or period table missing, ...)
  kFolderInUse,  // another run was using the work folder: this one changed nothing
  kFailed,       // an error ended the run; it was shown with ShowError
};

// The run is refused rather than failed (another run holds the work folder, the user gave up
// a choice): its message is shown as a message, not an error, and the run ends with
// `outcome`. Nothing was changed.
class RunRefused : public RunError {
 public:
  explicit RunRefused(const std::string& message_cp1252, RunOutcome outcome = RunOutcome::kRefused)
      : RunError(message_cp1252), outcome_(outcome) {}
  RunOutcome outcome() const { return outcome_; }

 private:
  RunOutcome outcome_;
};

struct RunReport {
  RunOutcome outcome = RunOutcome::kFailed;
  // For a finished run: what was written, as (label, count) pairs in a sensible order,
  // e.g. ("ASIGNOMT", 60) for the export or ("profesores", 30) for the import.
  std::vector<std::pair<std::string, std::size_t>> counts;
  // The output file of an import.
  std::filesystem::path output_file;
  // Everything the run decided that its user should know, in the order it was decided;
  // then the entries of each series, in the order of the series.
  std::vector<ReportEntry> entries;
  std::vector<EntrySeries> entry_series = {};
  // What a finished import wrote, lesson by lesson, when it was asked to keep it.
  std::shared_ptr<const Timetable> timetable = {};
  // The messages and errors the run showed its user, in order (code page 1252).
  std::vector<std::string> messages = {};
};

// Calls `use` with every entry of the report, those of its series too, in their order.
template <typename Use>
void ForEachEntry(const RunReport& report, Use use) {
  for (const ReportEntry& entry : report.entries) use(entry);
  for (const EntrySeries& series : report.entry_series) {
    for (std::size_t i = 0; i < series.count; ++i) use(series.entry(i));
  }
}

}  // namespace tv

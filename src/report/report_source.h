// What a report says about the run beyond its entries: which run, on which files, when,
// and what the run told its user.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "util/run_outcome.h"

namespace tv {

enum class RunKind { kExport, kExportDryRun, kImport };

struct ReportSource {
  RunKind run = RunKind::kExport;
  std::filesystem::path exchange_file;
  std::filesystem::path work_folder;
  std::string date_time;              // when the run ended, code page 1252
  std::vector<std::string> messages;  // what the run showed its user, code page 1252
};

// What a report of `report`, a run of kind `run` on `exchange_file` in `folders`, says of it:
// the files, now as the run's end, and the messages the run showed. Both front ends write
// their reports with it.
ReportSource SourceOfRun(RunKind run, const RunFolders& folders,
                         const std::filesystem::path& exchange_file, const RunReport& report);

}  // namespace tv

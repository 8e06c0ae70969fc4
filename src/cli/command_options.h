// The options that more than one command of transvelor takes, each worded once.
#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>

namespace tv::cli {

// --work-folder DIR, into `work_folder` (UTF-8; empty when not given).
void AddWorkFolderOption(CLI::App& command, std::string& work_folder);

// The folder given with --work-folder, or the platform's work folder when none was.
std::filesystem::path WorkFolderOrDefault(const std::string& option);

// --report FILE, into `report_file`: where a run writes its full report.
void AddReportOption(CLI::App& command, std::string& report_file);

// A backup set's name given on the command line (`SET` of restore, --tables-of of import):
// into `set`; an empty name is a wrong command line, never "the newest".
CLI::Option* AddSetOption(CLI::App& command, const std::string& name, std::string& set,
                          const std::string& description);

}  // namespace tv::cli

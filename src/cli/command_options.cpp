#include "cli/command_options.h"

#include "util/env.h"

namespace tv::cli {

void AddWorkFolderOption(CLI::App& command, std::string& work_folder) {
  command.add_option("--work-folder", work_folder,
                     "Velorim's work folder (default: " + env::DefaultWorkFolder().string() + ")");
}

std::filesystem::path WorkFolderOrDefault(const std::string& option) {
  return option.empty() ? env::DefaultWorkFolder() : env::PathFromUtf8(option);
}

void AddReportOption(CLI::App& command, std::string& report_file) {
  command.add_option("--report", report_file,
                     "Write the run's full report to this file: JSON when its name ends in "
                     ".json, a page to look at in a browser when it ends in .html (the import's "
                     "shows the timetable it wrote), plain text otherwise");
}

}  // namespace tv::cli

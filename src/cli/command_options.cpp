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
                     ".json, plain text otherwise");
}

CLI::Option* AddSetOption(CLI::App& command, const std::string& name, std::string& set,
                          const std::string& description) {
  return command.add_option(name, set, description)->check([](const std::string& value) {
    return value.empty() ? std::string("a backup set's name cannot be empty") : std::string();
  });
}

}  // namespace tv::cli

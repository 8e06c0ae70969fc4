/*
 * Registers the options that several subcommands share, so each is worded and checked in one
 * place. The work-folder help ends with the platform default, converted from code page 1252 to
 * UTF-8. WorkFolderOrDefault turns the raw value into a path once parsing is done.
 */
#include "cli/command_options.h"

#include "cli/help_texts.h"
#include "util/cp1252.h"
#include "util/env.h"

namespace tv::cli {

void AddWorkFolderOption(CLI::App& command, std::string& work_folder) {
  command
      .add_option("--work-folder", work_folder,
                  help::kWorkFolder + Cp1252ToUtf8(env::PathText(env::DefaultWorkFolder())) + ")")
      ->type_name(help::kFolderValue);
}

std::filesystem::path WorkFolderOrDefault(const std::string& option) {
  return option.empty() ? env::DefaultWorkFolder() : env::PathFromUtf8(option);
}

void AddReportOption(CLI::App& command, std::string& report_file) {
  command.add_option("--report", report_file, help::kReport)->type_name(help::kFileValue);
}

CLI::Option* AddSetOption(CLI::App& command, const std::string& name, std::string& set,
                          const std::string& description) {
  // A CLI11 check accepts on an empty returned string and rejects with any other text. So a set
  // name given as "" fails at parsing rather than reaching a run.
  return command.add_option(name, set, description)->check([](const std::string& value) {
    return value.empty() ? std::string("el nombre de una copia no puede estar vacío")
                         : std::string();
  });
}

}  // namespace tv::cli

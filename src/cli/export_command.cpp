// transvelor export: rebuilds Velorim's work tables from an exchange file.
#include <algorithm>
#include <iostream>
#include <memory>

#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/help_texts.h"
#include "cli/run_status.h"
#include "cli/spanish_command_line.h"
#include "cli/terminal_ui.h"
#include "export/export_run.h"
#include "util/cp1252.h"
#include "util/env.h"

namespace tv::cli {

void AddExportCommand(CLI::App& app) {
  auto* command = AddCommand(app, "export", "exportar", help::kExport);
  // The options live in a shared_ptr captured by the callback. CLI11 writes the parsed values into
  // these fields, and the callback runs after AddExportCommand has returned.
  struct Options {
    std::string file;
    std::string frames;
    std::string work_folder;
    std::string program_folder;
    std::string report;
    bool dry_run = false;
  };
  auto options = std::make_shared<Options>();
  command->add_option(help::kFileValue, options->file, help::kExchangeFile)->required();
  command->add_option("--frames", options->frames, help::kExportFrames)
      ->type_name(help::kFramesValue);
  AddWorkFolderOption(*command, options->work_folder);
  command->add_option("--program-folder", options->program_folder, help::kExportProgramFolder)
      ->type_name(help::kFolderValue);
  AddReportOption(*command, options->report);
  command->add_flag("--dry-run", options->dry_run, help::kExportDryRun);
  command->callback([options, command] {
    RunFolders folders;
    folders.work_folder = WorkFolderOrDefault(options->work_folder);
    folders.program_folder = options->program_folder.empty()
                                 ? env::ProgramFolder()
                                 : env::PathFromUtf8(options->program_folder);
    std::optional<std::vector<std::string>> frames;
    // The codes are split only when --frames appears on the command line. Otherwise frames stays
    // nullopt, which TerminalUi receives as "no frames given".
    if (command->count("--frames") > 0) frames = SplitCodes(options->frames);
    const std::filesystem::path file = env::PathFromUtf8(options->file);
    TerminalUi ui(file, frames, std::cin, std::cout, std::cerr, StdinIsTerminal());
    std::filesystem::path selected;
    // Both run kinds fill the same report and `selected`. Here they differ only in the RunKind
    // passed to FinishRun and in the heading of the table list.
    const RunReport report = options->dry_run ? RunExportDryRun(folders, ui, selected)
                                              : RunExport(folders, ui, selected);
    // FinishRun calls this lambda only for a finished run, after the run's messages and before the
    // report summary.
    FinishRun(options->dry_run ? RunKind::kExportDryRun : RunKind::kExport, folders, file,
              options->report, report, ui, [&] {
                std::cout << (options->dry_run ? "Tablas que se escribir\xC3\xAD"
                                                 "an en "
                                               : "Tablas escritas en ")
                          << Cp1252ToUtf8(env::PathText(folders.work_folder)) << ":\n";
                for (const auto& [table, rows] : report.counts) {
                  std::string name = table;
                  // max keeps longer names whole, so resize only ever pads. For example, a
                  // 5-character table name gets 7 blanks, and a 15-character one gets none.
                  name.resize(std::max<std::size_t>(name.size(), 12), ' ');
                  std::cout << "  " << name << rows << (rows == 1 ? " fila" : " filas") << "\n";
                }
              });
  });
}

}  // namespace tv::cli

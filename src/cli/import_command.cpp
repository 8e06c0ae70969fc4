// transvelor import FILE.xml [--work-folder DIR] [--report FILE]: the import run on the
// command line.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/run_status.h"
#include "cli/terminal_ui.h"
#include "import/import_run.h"
#include "report/report_file.h"
#include "util/cp1252.h"
#include "util/env.h"

namespace tv::cli {

void AddImportCommand(CLI::App& app) {
  auto* command = app.add_subcommand(
      "import",
      std::string("Write ResultadoVelor<FILE> beside FILE from Velorim's solution (SOLUC) and "
                  "the work tables of the last export; a failed run writes nothing. Prints the "
                  "file written, its counts and a summary of the run's report (warnings on "
                  "standard error). ") +
          kExitStatusHelp);
  struct Options {
    std::string file;
    std::string work_folder;
    std::string report;
  };
  auto options = std::make_shared<Options>();
  command->add_option("FILE", options->file, "The exchange file the school's data came from")
      ->required();
  AddWorkFolderOption(*command, options->work_folder);
  AddReportOption(*command, options->report);
  command->callback([options] {
    RunFolders folders;
    folders.work_folder = WorkFolderOrDefault(options->work_folder);
    folders.program_folder = env::ProgramFolder();
    const std::filesystem::path file = env::PathFromUtf8(options->file);
    TerminalUi terminal(file, std::nullopt, std::cin, std::cout, std::cerr, false);
    std::filesystem::path selected;
    // Only a page shows the timetable; it costs memory a lesson, so it is kept for one.
    const bool page = !options->report.empty() &&
                      FormatOf(env::PathFromUtf8(options->report)) == ReportFormat::kHtml;
    const RunReport report = RunImport(folders, terminal, selected, page);
    FinishRun(RunKind::kImport, folders, file, options->report, report, terminal, [&] {
      std::cout << Cp1252ToUtf8(env::PathText(report.output_file)) << "\n";
      for (const auto& [label, count] : report.counts) {
        std::cout << "  " << Cp1252ToUtf8(label) << ": " << count << "\n";
      }
    });
  });
}

}  // namespace tv::cli

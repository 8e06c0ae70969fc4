// transvelor import FILE.xml [--work-folder DIR] [--report FILE]: the import run on the
// command line.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/help_texts.h"
#include "cli/run_status.h"
#include "cli/spanish_command_line.h"
#include "cli/terminal_ui.h"
#include "import/import_run.h"
#include "report/report_file.h"
#include "util/cp1252.h"
#include "util/env.h"

namespace tv::cli {

void AddImportCommand(CLI::App& app) {
  auto* command = AddCommand(app, "import", "importar", help::kImport);
  struct Options {
    std::string file;
    std::string work_folder;
    std::string report;
    bool other_year = false;
    std::string tables_of;
  };
  // Shared with the callback because CLI11 fills these fields at parse time, after this function
  // has returned.
  auto options = std::make_shared<Options>();
  command->add_option(help::kFileValue, options->file, help::kImportFile)->required();
  AddWorkFolderOption(*command, options->work_folder);
  AddReportOption(*command, options->report);
  command->add_flag("--other-year", options->other_year, help::kImportOtherYear);
  // When --tables-of is not given, tables_of stays empty. When it is given, the set check has
  // already rejected an empty name.
  AddSetOption(*command, "--tables-of", options->tables_of, help::kImportTablesOf)
      ->type_name(help::kSetValue);
  command->callback([options] {
    RunFolders folders;
    folders.work_folder = WorkFolderOrDefault(options->work_folder);
    // Import has no --program-folder option: it always uses the program's own folder.
    folders.program_folder = env::ProgramFolder();
    const std::filesystem::path file = env::PathFromUtf8(options->file);
    // No frames are passed, and the last argument is false, whereas export passes
    // StdinIsTerminal() there.
    TerminalUi terminal(file, std::nullopt, std::cin, std::cout, std::cerr, false);
    std::filesystem::path selected;
    ImportOptions import_options;
    import_options.other_year = options->other_year;
    import_options.tables_of = options->tables_of;
    // Only a page shows the timetable; it costs memory a lesson, so it is kept for one.
    import_options.keep_timetable =
        !options->report.empty() &&
        FormatOf(env::PathFromUtf8(options->report)) == ReportFormat::kHtml;
    const RunReport report = RunImportWith(folders, terminal, selected, import_options);
    // On a finished run, prints the written file and then each count, with its label converted
    // from code page 1252.
    FinishRun(RunKind::kImport, folders, file, options->report, report, terminal, [&] {
      std::cout << Cp1252ToUtf8(env::PathText(report.output_file)) << "\n";
      for (const auto& [label, count] : report.counts) {
        std::cout << "  " << Cp1252ToUtf8(label) << ": " << count << "\n";
      }
    });
  });
}

}  // namespace tv::cli

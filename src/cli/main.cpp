// transvelor: the command-line front end of the converter.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/help_texts.h"
#include "cli/run_status.h"
#include "cli/spanish_command_line.h"
#include "tv_version.h"
#include "util/env.h"

int main(int argc, char** argv) {
  // Accents on a Windows console (elsewhere, and when redirected, UTF-8 as it is); the
  // console is given back as it was when this ends.
  const tv::env::ConsoleText console_text;
  CLI::App app{tv::cli::help::kProgram, "transvelor"};
  tv::cli::UseSpanish(app);
  // The exit statuses end the help, the commands' too (they take the footer when made).
  app.footer(tv::cli::help::kExitStatus);
  app.set_version_flag("--version", "transvelor " TV_VERSION_TEXT, tv::cli::help::kVersionFlag);
  app.require_subcommand(1);
  // Arguments are file paths, which may start with "/" (under Wine too): never options in
  // the Windows style. Set before the subcommands, which take it from the application.
  app.allow_windows_style_options(false);
  tv::cli::AddInspectCommand(app);
  tv::cli::AddExportCommand(app);
  tv::cli::AddImportCommand(app);
  tv::cli::AddRestoreCommand(app);
  // UTF-8 arguments on every system (Windows hands them in its ANSI code page).
  std::vector<std::string> arguments = tv::env::CommandLineArguments(argc, argv);
  std::vector<char*> utf8_argv;
  for (std::string& argument : arguments) utf8_argv.push_back(argument.data());
  try {
    app.parse(static_cast<int>(utf8_argv.size()), utf8_argv.data());
  } catch (const CLI::ParseError& error) {
    // --help and --version end here with 0, a run with its own status; a wrong command
    // line is told on standard error and ends with 2.
    const int status = app.exit(error);
    const bool usage = dynamic_cast<const CLI::RuntimeError*>(&error) == nullptr;
    return usage && status != 0 ? tv::cli::kStatusUsage : status;
  }
  return 0;
}

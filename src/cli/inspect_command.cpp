// transvelor inspect FILE.xml [--json]: what the export would read from an exchange file.
#include <iostream>
#include <memory>
#include <new>
#include <string>

#include "cli/commands.h"
#include "cli/exchange_summary.h"
#include "cli/help_texts.h"
#include "cli/spanish_command_line.h"
#include "exchange/block_reader.h"
#include "util/cp1252.h"
#include "util/env.h"
#include "util/printable_text.h"
#include "util/run_error.h"

namespace tv::cli {

namespace {

struct InspectOptions {
  std::string file;
  bool json = false;
};

// Loading, summarizing and printing share one try block, so any failure ends the command with
// status 1 and a message prefixed by the command name. The flush makes the whole summary reach the
// output before returning.
void RunInspect(const InspectOptions& options) {
  try {
    const ExchangeDocument document = LoadExchangeFile(env::PathFromUtf8(options.file));
    const ExchangeSummary summary = SummarizeExchange(document);
    std::cout << (options.json ? SummaryJson(summary, options.file)
                               : SummaryText(summary, options.file))
              << std::flush;
  } catch (const RunError& error) {
    std::cerr << "transvelor inspect: " << PrintableText(Cp1252ToUtf8(error.message()), true)
              << "\n";
    throw CLI::RuntimeError(1);
  } catch (const std::bad_alloc&) {
    std::cerr << "transvelor inspect: no hay memoria suficiente para leer "
              << PrintableText(options.file, false) << "\n";
    throw CLI::RuntimeError(1);
  } catch (const std::exception& error) {
    // Any other standard exception's text is printed as it is, without the code page conversion
    // applied to RunError.
    std::cerr << "transvelor inspect: " << error.what() << "\n";
    throw CLI::RuntimeError(1);
  }
}

}  // namespace

void AddInspectCommand(CLI::App& app) {
  // Shared with the callback, which reads the parsed values when the subcommand runs.
  auto options = std::make_shared<InspectOptions>();
  auto* command = AddCommand(app, "inspect", "inspeccionar", help::kInspect);
  // A path such as "/tmp/x.xml" is a file, not a Windows-style "/option".
  command->allow_windows_style_options(false);
  command->add_option(help::kFileValue, options->file, help::kExchangeFile)->required();
  command->add_flag("--json", options->json, help::kInspectJson);
  command->callback([options] { RunInspect(*options); });
}

}  // namespace tv::cli

// The command line in the user's language: the help's own words (usage, groups, labels)
// through a formatter of our own, and the parser's errors said in Spanish. The descriptions
// of the commands and options are in help_texts.h.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace tv::cli {

// Lays the help out as CLI11 does, with its words in Spanish and every description wrapped
// to the width of a console (80 columns), counted in characters.
class SpanishFormatter : public CLI::Formatter {
 public:
  SpanishFormatter();

  std::string make_group(std::string group, bool is_positional,
                         std::vector<const CLI::Option*> opts) const override;
  std::string make_subcommand(const CLI::App* sub) const override;
  std::string make_description(const CLI::App* app) const override;
  std::string make_footer(const CLI::App* app) const override;
  std::string make_option(const CLI::Option* opt, bool is_positional) const override;
  std::string make_option_opts(const CLI::Option* opt) const override;
};

// Makes `app` speak Spanish: the formatter, the help flag's description and the parser's
// errors. Call it before the commands are added: they take all of it from the application
// when they are made.
void UseSpanish(CLI::App& app);

// Adds a command that answers to its name and to its Spanish name.
CLI::App* AddCommand(CLI::App& app, const std::string& name, const std::string& spanish_name,
                     const std::string& description);

// What the parser's error says, in Spanish (UTF-8, one line, without the hint to --help).
// An error not known here keeps CLI11's own words after a Spanish lead.
std::string SpanishParseError(const CLI::Error& error, const CLI::App& app);

}  // namespace tv::cli

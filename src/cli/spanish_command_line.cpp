/*
 * Puts CLI11's help and parse errors into Spanish. SpanishFormatter relabels CLI11's own words and
 * lays out each option and command row itself, counting widths in UTF-8 characters rather than
 * bytes through Row and Wrapped. UseSpanish installs that formatter, the help flag, the commands
 * group and a failure message that passes each error through SpanishParseError, which tries
 * CLI11's English messages against kErrorWords in order. AddCommand gives each command its Spanish
 * alias; commands take the formatter and group from the application only when they are created, so
 * UseSpanish must be called first.
 */
#include "cli/spanish_command_line.h"

#include <memory>
#include <regex>
#include <sstream>

#include "cli/help_texts.h"

namespace tv::cli {

namespace {

constexpr std::size_t kConsoleWidth = 80;
// Used both as the group set on the application and as the label of CLI11's "Subcommands" heading,
// so commands made after UseSpanish appear under that same heading.
constexpr char kCommandsGroup[] = "Órdenes";

// The characters of a UTF-8 text (its bytes that do not continue a character).
std::size_t Characters(const std::string& utf8) {
  std::size_t count = 0;
  for (const char c : utf8) {
    // Bytes of the form 10xxxxxx continue a character, so only the lead bytes are counted:
    // "Órdenes" is 8 bytes but 7 characters.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

// The text broken at blanks into lines of at most `width` characters (a longer word keeps
// a line of its own); every line after the first starts with `indent` blanks.
std::string Wrapped(const std::string& text, std::size_t width, std::size_t indent) {
  std::string out;
  std::size_t line = 0;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    const std::size_t length = Characters(word);
    // The blank before a word counts toward the width, but the indent does not. With width 10,
    // "uno dos tres" gives "uno dos" (7 characters), and adding "tres" would reach 12, so it
    // starts a new line.
    if (line > 0 && line + 1 + length > width) {
      out += "\n" + std::string(indent, ' ');
      line = 0;
    } else if (line > 0) {
      out += ' ';
      ++line;
    }
    out += word;
    line += length;
  }
  return out;
}

// "  NAME" padded to the column, then the description wrapped beside it.
std::string Row(const std::string& name, const std::string& description, std::size_t column) {
  std::string out = "  " + name;
  const std::size_t used = 2 + Characters(name);
  if (description.empty()) return out + "\n";
  // A name that reaches the column pushes its description to the next line, where it starts at the
  // column.
  if (used >= column) {
    out += "\n" + std::string(column, ' ');
  } else {
    out += std::string(column - used, ' ');
  }
  // The wrapping width is what remains after the column, but never less than 20. Column 30 gives
  // 50; column 70 gives 20, and those lines run past 80.
  const std::size_t width = kConsoleWidth > column + 20 ? kConsoleWidth - column : 20;
  return out + Wrapped(description, width, column) + "\n";
}

// CLI11's words for its errors, with the Spanish ones; "$1", "$2"... are what the pattern's
// groups caught. Looked for in this order: the first pattern that matches the whole
// message wins.
struct ErrorWords {
  const char* english;
  const char* spanish;
};
// The specific patterns must stay before the general ones, or "A subcommand is required" would be
// caught by "(.+) is required".
constexpr ErrorWords kErrorWords[] = {
    {"A subcommand is required", "Falta la orden."},
    {"Requires at least (\\d+) subcommands", "Faltan órdenes: hacen falta al menos $1."},
    {"(.+) is required", "Falta $1."},
    {"The following arguments? (?:was|were) not expected: (.*)", "Sobra: $1"},
    {"(.+): \\d+ required .* missing", "A $1 le falta su valor."},
    {"(.+) was given a disallowed flag override", "$1 no lleva valor."},
    {"(.+): too many inputs for a flag", "$1 no lleva valor."},
    {"Expected exactly (\\d+) arguments to (.+), got (\\d+)",
     "$2 lleva $1 valores y se le han dado $3."},
    {"Expected at least (\\d+) arguments to (.+), got (\\d+)",
     "$2 lleva al menos $1 valores y se le han dado $3."},
    {"(.+): At least (\\d+) required but received (\\d+)",
     "$1 lleva al menos $2 valores y se le han dado $3."},
    {"(.+): At Most (\\d+) required but received (\\d+)",
     "$1 lleva como mucho $2 valores y se le han dado $3."},
    {"The value (.+) is not an allowed value for (.+)", "$1 no es un valor admitido para $2."},
    {"Could not convert: (.+) = (.*)", "El valor de $1 no es válido: $2"},
    {"(.+): Should be true/false or a number", "$1 lleva true, false o un número."},
    {"(.+) requires (.+)", "$1 necesita también $2."},
    {"(.+) excludes (.+)", "$1 no puede ir con $2."},
    {"(.+): Too many positional arguments with unlimited expected args", "$1: sobran argumentos."},
};

// The commands the application knows, as "inspect (inspeccionar), export (exportar)...".
std::string CommandList(const CLI::App& app) {
  std::string list;
  // The predicate accepts every command, so all of them are listed, not only those given on the
  // command line.
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (!list.empty()) list += ", ";
    list += command->get_name();
    for (const std::string& alias : command->get_aliases()) list += " (" + alias + ")";
  }
  return list;
}

}  // namespace

SpanishFormatter::SpanishFormatter() {
  label("Usage", "Uso");
  label("OPTIONS", "OPCIONES");
  label("SUBCOMMAND", "ORDEN");
  label("SUBCOMMANDS", "ÓRDENES");
  label("Positionals", "Argumentos");
  label("Options", "Opciones");
  label("Subcommands", kCommandsGroup);
  label("REQUIRED", "OBLIGATORIO");
  label("TEXT", "TEXTO");
  label("INT", "NÚMERO");
  label("Env", "Variable");
  label("Needs", "Necesita");
  label("Excludes", "Excluye");
}

std::string SpanishFormatter::make_group(std::string group, bool is_positional,
                                         std::vector<const CLI::Option*> opts) const {
  // The group name is looked up among the labels, so "Subcommands" and the other labelled headings
  // come out in Spanish; CLI11's get_label returns a name that has no label unchanged.
  return CLI::Formatter::make_group(get_label(group), is_positional, std::move(opts));
}

std::string SpanishFormatter::make_subcommand(const CLI::App* sub) const {
  return Row(sub->get_display_name(true), sub->get_description(), column_width_);
}

std::string SpanishFormatter::make_description(const CLI::App* app) const {
  const std::string description = app->get_description();
  return description.empty() ? std::string() : Wrapped(description, kConsoleWidth, 0) + "\n";
}

std::string SpanishFormatter::make_footer(const CLI::App* app) const {
  const std::string footer = app->get_footer();
  return footer.empty() ? std::string() : Wrapped(footer, kConsoleWidth, 0) + "\n";
}

std::string SpanishFormatter::make_option(const CLI::Option* opt, bool is_positional) const {
  return Row(make_option_name(opt, is_positional) + make_option_opts(opt), make_option_desc(opt),
             column_width_);
}

std::string SpanishFormatter::make_option_opts(const CLI::Option* opt) const {
  // An argument's name says what it is: no type beside it.
  if (opt->get_positional() && !opt->nonpositional()) {
    // A required positional argument shows only the REQUIRED label, and an optional one shows
    // nothing after its name; options keep CLI11's own text.
    return opt->get_required() ? " " + get_label("REQUIRED") : std::string();
  }
  return CLI::Formatter::make_option_opts(opt);
}

std::string SpanishParseError(const CLI::Error& error, const CLI::App& app) {
  const std::string message = error.what();
  for (const ErrorWords& words : kErrorWords) {
    // regex_match succeeds only when the whole message matches, and match.format fills "$1",
    // "$2"... with the groups it caught. Each pattern is compiled again on every call.
    const std::regex pattern(words.english);
    std::smatch match;
    if (!std::regex_match(message, match, pattern)) continue;
    std::string spanish = match.format(words.spanish);
    // Only this exact message gets the list of commands, built from the application the parser was
    // reading.
    if (message == "A subcommand is required") {
      spanish += " Órdenes: " + CommandList(app) + ".";
    }
    return spanish;
  }
  // A message that no pattern matches keeps CLI11's English words after the Spanish lead.
  return "La línea de órdenes no es válida: " + message;
}

void UseSpanish(CLI::App& app) {
  app.formatter(std::make_shared<SpanishFormatter>());
  app.set_help_flag("-h,--help", help::kHelpFlag);
  // Subcommands added after this call take this group, so the help lists them under "Órdenes".
  app.group(kCommandsGroup);
  app.failure_message([](const CLI::App* parser, const CLI::Error& error) {
    // Help for the command that was being read, when there was one.
    std::string command;
    // The last selected subcommand wins, so the hint names the command that was being read; with
    // none, it points to the program's own --help.
    for (const CLI::App* chosen : parser->get_subcommands()) command = " " + chosen->get_name();
    return "transvelor: " + SpanishParseError(error, *parser) + "\nVea transvelor" + command +
           " --help\n";
  });
}

CLI::App* AddCommand(CLI::App& app, const std::string& name, const std::string& spanish_name,
                     const std::string& description) {
  CLI::App* command = app.add_subcommand(name, description);
  command->alias(spanish_name);
  return command;
}

}  // namespace tv::cli

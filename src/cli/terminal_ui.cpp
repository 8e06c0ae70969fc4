/*
 * Acts as the user interface of a command-line run. The exchange file is the one given at
 * construction, and errors go to the error stream at once. Other messages wait in pending_ until
 * PrintMessages chooses the stream by whether the run finished, and every yes/no question is
 * answered no. Time frames come from the --frames codes when they were given, otherwise from a
 * question on in_ when interactive, otherwise from a refusal that lists the file's codes. Both the
 * codes and the answer go through ChooseByCodes, which builds its choice with ChoiceOfSelection,
 * as the dialog's selection would.
 */
#include "cli/terminal_ui.h"

#include <cstdio>
#include <istream>
#include <ostream>

#include "export/time_frames.h"
#include "util/cp1252.h"
#include "util/env.h"
#include "util/printable_text.h"
#include "util/text.h"

namespace tv::cli {

bool StdinIsTerminal() { return env::StandardInputIsTerminal(); }

namespace {

// A message for the terminal: UTF-8, one "\n" per line.
std::string ForTerminal(const std::string& text) {
  std::string out;
  const std::string utf8 = Cp1252ToUtf8(text);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Only the carriage return of a CR LF pair is dropped; a lone one is kept and passed on to
    // PrintableText.
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    out += utf8[i];
  }
  return PrintableText(out, true);
}

std::string FrameCodes(const std::vector<TimeFrame>& frames) {
  std::string list;
  for (const TimeFrame& frame : frames) {
    if (!list.empty()) list += ", ";
    list += "'" + AllTrim(frame.code) + "'";
  }
  return list;
}

// The choice the codes name, as the dialog would make it from the same selection; a
// refusal carries its message. Too many codes, or none, are refused before their frames
// are looked for.
FrameChoice ChooseByCodes(const std::vector<TimeFrame>& frames,
                          const std::vector<std::string>& codes_utf8) {
  std::vector<std::string> codes;
  // Each code is converted from UTF-8 and trimmed before it is compared with the trimmed frame
  // codes, so " 1 " matches a frame coded "1 ".
  for (const std::string& code : codes_utf8) codes.push_back(AllTrim(Utf8ToCp1252(code)));
  // The number of codes is judged first, so three codes are refused even when none of them is in
  // the file.
  if (std::optional<std::string> refusal = RefusalOf(codes.size())) {
    return {FrameChoice::Kind::kRefused, {}, std::move(*refusal)};
  }
  for (const std::string& code : codes) {
    bool known = false;
    for (const TimeFrame& frame : frames) known = known || AllTrim(frame.code) == code;
    if (!known) {
      return {FrameChoice::Kind::kRefused,
              {},
              "El Marco Horario '" + code + "' no est\xE1 en el archivo. Marcos " +
                  "del archivo: " + FrameCodes(frames) + "."};
    }
  }
  // The selection follows the file's order, not the order typed: "2,1" selects the same frames as
  // "1,2".
  std::vector<std::string> entries;
  std::vector<bool> selected;
  for (const TimeFrame& frame : frames) {
    entries.push_back(frame.code);
    bool chosen = false;
    for (const std::string& code : codes) chosen = chosen || AllTrim(frame.code) == code;
    selected.push_back(chosen);
  }
  return ChoiceOfSelection(entries, selected);
}

}  // namespace

std::vector<std::string> SplitCodes(const std::string& text) {
  std::vector<std::string> codes;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // When no comma is left, npos - start takes the rest of the text. " 1, ,2" gives "1" and "2",
    // and an empty text gives no codes.
    std::string part = AllTrim(text.substr(start, comma - start));
    if (!part.empty()) codes.push_back(std::move(part));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return codes;
}

// The streams are kept by reference, so they must outlive the object.
TerminalUi::TerminalUi(std::filesystem::path file, std::optional<std::vector<std::string>> frames,
                       std::istream& in, std::ostream& out, std::ostream& err, bool interactive)
    : file_(std::move(file)),
      frames_(std::move(frames)),
      in_(in),
      out_(out),
      err_(err),
      interactive_(interactive) {}

std::optional<std::filesystem::path> TerminalUi::ChooseExchangeFile(
    const std::filesystem::path& /*previous*/) {
  return file_;
}

void TerminalUi::ShowMessage(const std::string& text) { pending_.push_back(text); }

void TerminalUi::ShowError(const std::string& text) { err_ << ForTerminal(text) << std::endl; }

bool TerminalUi::AskYesNo(const std::string& /*question*/) { return false; }

void TerminalUi::PrintMessages(bool finished) {
  std::ostream& stream = finished ? out_ : err_;
  for (const std::string& text : pending_) stream << ForTerminal(text) << std::endl;
  // The list is cleared after printing, so a second call prints nothing.
  pending_.clear();
}

void TerminalUi::SetBusy(bool /*busy*/) {}

FrameChoice TerminalUi::AskForFrames(const std::vector<TimeFrame>& frames) {
  const FrameChoice cancelled{FrameChoice::Kind::kCancelled, {}};
  if (frames_) {
    const FrameChoice choice = ChooseByCodes(frames, *frames_);
    // A refused --frames choice is reported here and turned into kCancelled, since there is no one
    // to ask again.
    if (choice.kind != FrameChoice::Kind::kAccepted) {
      ShowError(choice.message);
      return cancelled;
    }
    return choice;
  }
  if (!interactive_) {
    ShowError("El archivo tiene " + std::to_string(frames.size()) +
              " Marcos Horarios: elija 1 o 2 con --frames C\xD3"
              "DIGO[,C\xD3"
              "DIGO]. Marcos del "
              "archivo: " +
              FrameCodes(frames) + ".");
    return cancelled;
  }
  out_ << ForTerminal("Marcos Horarios del archivo:") << "\n";
  for (const TimeFrame& frame : frames) {
    out_ << "  " << ForTerminal(AllTrim(frame.code)) << "  " << ForTerminal(AllTrim(frame.name))
         << "  (" << ForTerminal(AllTrim(frame.start_date)) << " - "
         << ForTerminal(AllTrim(frame.end_date)) << ")\n";
    std::string slots;
    for (const std::string& text : frame.slot_texts) {
      if (!slots.empty()) slots += ", ";
      slots += AllTrim(text);
    }
    out_ << "      " << ForTerminal(slots) << "\n";
  }
  out_ << ForTerminal(
              "Seleccione 1, o los 2 Marcos Horarios que quiere aplicar a su Horario en "
              "Velorim (c\xF3"
              "digos separados por comas): ")
       << std::flush;
  std::string answer;
  // End of input or a read error cancels the choice.
  if (!std::getline(in_, answer)) return cancelled;
  FrameChoice choice = ChooseByCodes(frames, SplitCodes(answer));
  // The refused choice is printed and then returned unchanged, message included.
  if (choice.kind != FrameChoice::Kind::kAccepted) {
    // Said at once: the question comes again.
    err_ << ForTerminal(choice.message) << std::endl;
  }
  return choice;
}

}  // namespace tv::cli

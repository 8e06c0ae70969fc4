// The time frames of an exchange file ("JORNADAS_ESCOLARES"), which time slots
// ("TRAMOS_HORARIOS") belong to each, and the rule of the frame choice. This is the one
// place that decides both: the frame dialog and the terminal show, the time-slot tables
// write, and `transvelor inspect` counts, the same slots; every front end accepts and
// refuses a choice by the same rule, in the same words. Texts are code page 1252.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tv {

class ExchangeDocument;

// A time frame of the exchange file as the frame dialog shows it: the texts as the file
// gives them (untrimmed), and the texts of the slots that belong to the frame, in file
// order.
struct TimeFrame {
  std::string code;        // field 0
  std::string name;        // field 1
  std::string start_date;  // field 2
  std::string end_date;    // field 3
  std::vector<std::string> slot_texts;

  bool operator==(const TimeFrame&) const = default;
};

// What one attempt at the frame choice gives.
struct FrameChoice {
  enum class Kind {
    kAccepted,   // `codes` holds one or two frame codes, in the order of the frame list
    kRefused,    // too many or no frames selected: the run asks again
    kCancelled,  // the user gave up (only offered when there is no frame to choose)
  };
  FrameChoice() = default;
  FrameChoice(Kind the_kind, std::vector<std::string> the_codes = {}, std::string the_message = {})
      : kind(the_kind), codes(std::move(the_codes)), message(std::move(the_message)) {}

  Kind kind = Kind::kRefused;
  std::vector<std::string> codes;  // the chosen frames' codes, as the file gives them
  std::string message;             // a refusal's words, for the user; else empty
};

// A timetable uses one or two time frames.
inline constexpr std::size_t kMostFramesChosen = 2;

// "máximo" in code page 1252.
inline constexpr char kTooManyFramesMessage[] =
    "Demasiados Marcos Horarios seleccionados.\r\nComo m\xE1ximo puede seleccionar 2 Marcos "
    "Horarios";
inline constexpr char kNoFrameMessage[] = "Debe al menos seleccionar 1 Marco Horario.";

// The rule: a choice of `count` frames is refused with kTooManyFramesMessage above
// kMostFramesChosen and with kNoFrameMessage at none; one or two refuse nothing.
std::optional<std::string> RefusalOf(std::size_t count);

// The choice a selection in the frame list makes. `entries` are the codes of the list as
// the file gives them (untrimmed); `selected` says for each whether it is selected. An
// accepted choice holds the selected codes in list order; a refused one its message.
FrameChoice ChoiceOfSelection(const std::vector<std::string>& entries,
                              const std::vector<bool>& selected);

// What a frame code is compared by: the code without blanks around it, cut to the 10
// characters Velorim keeps of it. A slot belongs to the frame whose code has the same key
// as the slot's frame code (field 4); slots without a frame code have the empty key.
std::string FrameKey(const std::string& code);

// Every frame record in document order, with the texts of its slots. No record is
// skipped for having few fields; missing fields read as empty texts. Frames whose codes
// have the same key share their slots.
std::vector<TimeFrame> ReadTimeFrames(const ExchangeDocument& document);

}  // namespace tv

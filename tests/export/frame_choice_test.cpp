// The frame-choice rule shared by the dialogs and the command line, and the key that
// matches a slot to its frame.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "export/time_frames.h"

namespace tv {
namespace {

TEST(ChoiceOfSelection, AcceptsOneOrTwoInListOrder) {
  using Codes = std::vector<std::string>;
  struct Case {
    Codes entries;
    std::vector<bool> selected;
    Codes chosen;
  };
  const Case cases[] = {
      {{"1", "2"}, {true, true}, {"1", "2"}},
      {{"1", "2"}, {false, true}, {"2"}},
      {{"MANANA", "TARDE", "NOCHE"}, {true, false, true}, {"MANANA", "NOCHE"}},
      {{"CODIGO12345X"}, {true}, {"CODIGO12345X"}},
      {{" 1 ", "2"}, {true, false}, {" 1 "}},  // untrimmed, as the list shows it
  };
  for (const Case& c : cases) {
    const FrameChoice choice = ChoiceOfSelection(c.entries, c.selected);
    EXPECT_EQ(choice.kind, FrameChoice::Kind::kAccepted);
    EXPECT_EQ(choice.codes, c.chosen);
    EXPECT_EQ(choice.message, "");
  }
}

TEST(ChoiceOfSelection, RefusesThreeOrNoneWithTheirMessages) {
  const std::string too_many =
      "Demasiados Marcos Horarios seleccionados.\r\nComo m\xE1ximo puede seleccionar 2 "
      "Marcos Horarios";
  const std::string none = "Debe al menos seleccionar 1 Marco Horario.";
  struct Case {
    std::vector<std::string> entries;
    std::vector<bool> selected;
    std::string message;
  };
  const Case cases[] = {
      {{"1", "2", "3"}, {true, true, true}, too_many},
      {{"1", "2", "3", "4"}, {true, true, true, true}, too_many},
      {{"1", "2"}, {false, false}, none},
      {{}, {}, none},
  };
  for (const Case& c : cases) {
    const FrameChoice choice = ChoiceOfSelection(c.entries, c.selected);
    EXPECT_EQ(choice.kind, FrameChoice::Kind::kRefused);
    EXPECT_EQ(choice.message, c.message);
    EXPECT_TRUE(choice.codes.empty());  // a refused choice names no frame
  }
  // The same rule, by the number of frames chosen, for the front ends that count codes.
  EXPECT_EQ(RefusalOf(3), too_many);
  EXPECT_EQ(RefusalOf(0), none);
  EXPECT_EQ(RefusalOf(1), std::nullopt);
  EXPECT_EQ(RefusalOf(2), std::nullopt);
}

// Codes compare by their first ten characters without blanks around them, as Velorim
// keeps them.
TEST(FrameKey, TrimsAndCutsToTen) {
  const std::pair<const char*, const char*> cases[] = {
      {"501", "501"},
      {"  501  ", "501"},
      {"JORNADA-MANANA", "JORNADA-MA"},
      {"  JORNADA-MANANA", "JORNADA-MA"},
      {"ABCDEFGHI JK", "ABCDEFGHI"},  // the cut leaves a blank at the end
      {"", ""},
      {"   ", ""},
  };
  for (const auto& [code, key] : cases) EXPECT_EQ(FrameKey(code), key) << code;
}

}  // namespace
}  // namespace tv

// The time-slot tables: the frame choice, rows for every day and slot of the chosen
// frames, frame numbers by the first slot's start, and the period rows.
#include "export_fixture.h"

namespace tv::testing_support {
namespace {

// Sets the column order for the DIASHORAST reads below. So rows[i][0] is DIHO, [2] is DIA, [4] is
// HORA, [5] is TEXTOHOR, [8] is MINUTOS and [9] is MARCO.
const std::vector<std::string> kSlotFields = {"DIHO",    "CODDIHO",  "DIA",       "TEXTODIA",
                                              "HORA",    "TEXTOHOR", "HORADESDE", "HORAHASTA",
                                              "MINUTOS", "MARCO",    "MARCOXML"};

// Builds the test dialog's reply: an accepted choice of exactly these codes, with its message left
// empty.
FrameChoice Accept(std::vector<std::string> codes) {
  return {FrameChoice::Kind::kAccepted, std::move(codes)};
}

// With a single frame the run asks nothing. Its code ' 1 ' and the slot's ' 1 ' agree once
// trimmed, so both slots belong to it. Every day gets both slots, giving 2 × 7 = 14 rows, written
// day after day.
TEST_F(ExportTest, OneFrameNeedsNoQuestionAndFillsSevenDays) {
  const Block frames{"JORNADAS_ESCOLARES", {{" 1 ", " Mañana ", "01/09/2026", "30/06/2027"}}};
  const Block slots{"TRAMOS_HORARIOS",
                    {{"11", "1ª hora", "480", "535", "1"}, {"12", "2ª hora", "535", "590", " 1 "}}};
  ASSERT_EQ(Export({frames, slots}).outcome, RunOutcome::kFinished);
  EXPECT_EQ(ui_.frame_questions, 0);
  const Rows rows = ReadRows("DIASHORAST", kSlotFields);
  ASSERT_EQ(rows.size(), 14u);
  // 480 minutes is written 08:00 and 535 is written 08:55, lasting 535 - 480 = 55. MARCO is 0 for
  // the only frame, and MARCOXML holds the trimmed code.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"11", "11", "1", "", "1", L("1ª hora"), "08:00",
                                               "08:55", "55", "0", "1"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"12", "12", "1", "", "2", L("2ª hora"), "08:55",
                                               "09:50", "55", "0", "1"}));
  // DIHO is the day followed by the hour, so the last row, day 7 hour 2, reads 72.
  EXPECT_EQ(rows[13][0], "72");
  EXPECT_EQ(rows[13][2], "7");
  EXPECT_EQ(ReadRows("PERIODOS", {"CJORNADA", "JORNADA", "FECINI", "FECFIN"}),
            (Rows{{"1", L("Mañana"), "01/09/2026", "30/06/2027"}}));
  EXPECT_EQ(ReadRows("DIASHORAST2", {"ORDEN"}).size(), 0u);
}

// The 14-character frame code is cut to its first ten, JORNADA-MA, in the period row. The slot's
// frame code cuts to the same key, so the slot still yields seven rows.
TEST_F(ExportTest, AFrameCodeLongerThanTenCharactersKeepsItsSlotsAndDates) {
  const Block frames{"JORNADAS_ESCOLARES",
                     {{"JORNADA-MANANA", "Mañana", "01/09/2026", "30/06/2027"}}};
  const Block slots{"TRAMOS_HORARIOS", {{"11", "1ª hora", "480", "535", "JORNADA-MANANA"}}};
  ASSERT_EQ(Export({frames, slots}).outcome, RunOutcome::kFinished);
  EXPECT_EQ(ReadRows("DIASHORAST", {"MARCOXML"}).size(), 7u);
  EXPECT_EQ(ReadRows("PERIODOS", {"CJORNADA", "FECINI", "FECFIN"}),
            (Rows{{"JORNADA-MA", "01/09/2026", "30/06/2027"}}));
}

// Two frames are chosen out of three, with two slots each, giving 2 × 2 × 7 = 28 rows. M's first
// slot starts at 480 and T's at 930, so M is frame 0 even though T comes first in the file and in
// the choice.
TEST_F(ExportTest, TheFrameStartingEarlierIsFrameZeroWhateverTheOrder) {
  const Block frames{"JORNADAS_ESCOLARES",
                     {{"T", "Tarde", "01/09/2026", "30/06/2027"},
                      {"M", "Mañana", "01/09/2026", "30/06/2027"},
                      {"N", "Noche", "", ""}}};
  const Block slots{"TRAMOS_HORARIOS",
                    {
                        {"T1", "1 tarde", "930", "985", "T"},
                        {"M1", "1 mañana", "480", "535", "M"},
                        {"N1", "1 noche", "1200", "1255", "N"},  // not chosen
                        {"T2", "2 tarde", "985", "1040", "T"},
                        {"M2", "2 mañana", "535", "590", "M"},
                    }};
  ui_.frame_answers = {
      {FrameChoice::Kind::kRefused, {}}, {FrameChoice::Kind::kRefused, {}}, Accept({"T", "M"})};
  ASSERT_EQ(Export({frames, slots}).outcome, RunOutcome::kFinished);
  EXPECT_EQ(ui_.frame_questions, 3);  // asked again after each refused choice
  EXPECT_EQ(ReadRows("DIASHORAST", {"DIHO", "HORA", "MARCO", "MARCOXML"}).size(), 28u);
  const Rows day1 = [&] {
    // The first four rows are day 1. Hours count within each frame, so T1 and M1 both get hour 1
    // and DIHO 11, and T2 and M2 get hour 2.
    Rows all = ReadRows("DIASHORAST", {"DIHO", "HORA", "MARCO", "MARCOXML"});
    return Rows(all.begin(), all.begin() + 4);
  }();
  EXPECT_EQ(day1, (Rows{{"11", "1", "1", "T"},
                        {"11", "1", "0", "M"},
                        {"12", "2", "1", "T"},
                        {"12", "2", "0", "M"}}));
  // Period rows in the file's order, only for the chosen frames.
  EXPECT_EQ(Column("PERIODOS", "CJORNADA"), (std::vector<std::string>{"T", "M"}));
}

// Both first slots start at 480, and the tie goes to A, the first code. B's slot is still listed
// and written first.
TEST_F(ExportTest, EqualStartsGiveFrameZeroToTheFirstCode) {
  const Block frames{"JORNADAS_ESCOLARES", {{"A", "", "", ""}, {"B", "", "", ""}}};
  const Block slots{"TRAMOS_HORARIOS",
                    {{"B1", "", "480", "535", "B"}, {"A1", "", "480", "535", "A"}}};
  ui_.frame_answers = {Accept({"A", "B"})};
  ASSERT_EQ(Export({frames, slots}).outcome, RunOutcome::kFinished);
  EXPECT_EQ(ReadRows("DIASHORAST", {"MARCOXML", "MARCO"})[0], (std::vector<std::string>{"B", "1"}));
  EXPECT_EQ(ReadRows("DIASHORAST", {"MARCOXML", "MARCO"})[1], (std::vector<std::string>{"A", "0"}));
}

// The frames are ordered by the minutes their first slots start at, also past midnight and
// up to the last time the slot table holds ("99:59"; later times refuse the run).
TEST_F(ExportTest, StartsPastMidnightOrderTheFramesToo) {
  struct Case {
    const char* late_start;
    const char* early_start;
  };
  // In each pair the later frame L is listed first in both blocks, yet the earlier one, E, must
  // still become frame 0.
  for (const Case& c : {Case{"1500", "480"}, Case{"5999", "700"}, Case{"1441", "1440"}}) {
    SCOPED_TRACE(std::string(c.late_start) + " against " + c.early_start);
    const Block frames{"JORNADAS_ESCOLARES", {{"L", "", "", ""}, {"E", "", "", ""}}};
    // Each slot starts and ends at the same minute, so only the start orders the frames. One slot
    // per frame gives 2 × 7 = 14 rows.
    const Block slots{"TRAMOS_HORARIOS",
                      {{"L1", "", c.late_start, c.late_start, "L"},
                       {"E1", "", c.early_start, c.early_start, "E"}}};
    ui_.frame_answers = {Accept({"L", "E"})};
    ASSERT_EQ(Export({frames, slots}).outcome, RunOutcome::kFinished);
    const Rows rows = ReadRows("DIASHORAST", {"MARCOXML", "MARCO"});
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(Rows(rows.begin(), rows.begin() + 2), (Rows{{"L", "1"}, {"E", "0"}}));
  }
}

// Frame 2 is chosen, but no slot names it. Frame 1 holds S1 (540 to 590) up to S12 (1200 to 1250),
// plus X and Y. That makes 14 slots a day and 98 rows.
TEST_F(ExportTest, SlotValuesHourNumbersAndTimes) {
  const Block frames{"JORNADAS_ESCOLARES", {{"1", "", "", ""}, {"2", "Sin tramos", "d1", "d2"}}};
  Block slots{"TRAMOS_HORARIOS", {}};
  for (int i = 1; i <= 12; ++i) {
    slots.records.push_back({"S" + std::to_string(i),
                             "Tramo muy largo de texto " + std::to_string(i),
                             std::to_string(480 + 60 * i), std::to_string(530 + 60 * i), "1"});
  }
  slots.records.push_back({"X", "corto", "45", "", "1"});         // 00:45 to 00:00: -45
  slots.records.push_back({"Y", "al reves", "600", "590", "1"});  // end before start
  ui_.frame_answers = {Accept({"1", "2"})};
  ASSERT_EQ(Export({frames, slots}).outcome, RunOutcome::kFinished);
  const Rows rows = ReadRows("DIASHORAST", kSlotFields);
  ASSERT_EQ(rows.size(), 7u * 14u);
  // rows[9] is S10 on day 1: hour 10, so DIHO is 1 followed by 10, giving 110.
  EXPECT_EQ(rows[9][0], "110");
  EXPECT_EQ(rows[9][4], "10");
  EXPECT_EQ(rows[9][5], "Tramo muy largo");  // cut to 15
  // X is the 13th slot. Its empty end reads as 0 minutes.
  EXPECT_EQ(rows[12], (std::vector<std::string>{"113", "X", "1", "", "13", "corto", "00:45",
                                                "00:00", "-45", "0", "1"}));
  EXPECT_EQ(rows[13][8], "-10");
  // Day 7's twelfth slot sits at index 6 × 14 + 11 = 95 and reads DIHO 712.
  EXPECT_EQ(rows[6 * 14 + 11][0], "712");
  // A chosen frame without slots still has its period row.
  EXPECT_EQ(ReadRows("PERIODOS", {"CJORNADA", "JORNADA", "FECINI", "FECFIN"}),
            (Rows{{"1", "", "", ""}, {"2", "Sin tramos", "d1", "d2"}}));
}

// Only frame 1 is chosen. Slot b's blank frame code and c's missing fields place them together,
// apart from frame 1. Their first slot, b, starts at 400, before a's 480, so they take MARCO 0 and
// frame 1 takes MARCO 1.
TEST_F(ExportTest, WithOneFrameChosenSlotsWithoutFrameCodeCountAsTheSecond) {
  const Block frames{"JORNADAS_ESCOLARES", {{"1", "", "", ""}, {"2", "", "", ""}}};
  const Block slots{"TRAMOS_HORARIOS",
                    {{"a", "", "480", "535", "1"}, {"b", "", "400", "450", "  "}, {"c"}}};
  ui_.frame_answers = {Accept({"1"})};
  ASSERT_EQ(Export({frames, slots}).outcome, RunOutcome::kFinished);
  // 'c' has no frame code either: it is read with empty fields and counts too.
  const Rows day1 = ReadRows("DIASHORAST", {"DIHO", "CODDIHO", "MARCO", "MARCOXML", "HORADESDE"});
  // Hours count within each group: a is hour 1 of frame 1, while b and c are hours 1 and 2 of the
  // group without a code. This gives DIHO 11, 11 and 12.
  EXPECT_EQ(Rows(day1.begin(), day1.begin() + 3), (Rows{{"11", "a", "1", "1", "08:00"},
                                                        {"11", "b", "0", "", "06:40"},
                                                        {"12", "c", "0", "", "00:00"}}));
  // Slots without a frame code bring no period row, so only the chosen frame has one.
  EXPECT_EQ(Column("PERIODOS", "CJORNADA"), (std::vector<std::string>{"1"}));
}

// The dialog is shown the slots that the tables then get: a slot belongs to a frame when
// their codes agree without blanks around them and within the first 10 characters.
TEST_F(ExportTest, TheDialogShowsTheSlotsThatAreWritten) {
  // The frame codes carry blanks, and the second runs past ten characters. The slots name them in
  // other spellings that reduce to the same key, while 'n' differs from 'N' only by letter case.
  const Block frames{"JORNADAS_ESCOLARES",
                     {{" T ", "Tarde", "d1", "d2"},
                      {"  JORNADA-MANANA",
                       "Ma\xC3\xB1"
                       "ana",
                       "d3", "d4"},
                      {"N", "Noche", "", ""}}};
  const Block slots{"TRAMOS_HORARIOS",
                    {{"T1", " 1 tarde", "930", "985", "T"},
                     {"M1", "1 ma", "480", "535", "JORNADA-MANANA "},
                     {"T2", "2 tarde", "985", "1040", " T"},
                     {"M2", "2 ma", "535", "590", "JORNADA-MAxx"},
                     {"N1", "1 noche", "1200", "1255", "n"}}};
  ui_.frame_answers = {Accept({" T ", "  JORNADA-MANANA"})};
  ASSERT_EQ(Export({frames, slots}).outcome, RunOutcome::kFinished);
  ASSERT_EQ(ui_.frames_shown.size(), 3u);
  // The dialog gets each frame as the file has it, with code and slot texts untrimmed and its
  // slots in file order.
  EXPECT_EQ(ui_.frames_shown[0], (TimeFrame{" T ", "Tarde", "d1", "d2", {" 1 tarde", "2 tarde"}}));
  EXPECT_EQ(ui_.frames_shown[1].slot_texts, (std::vector<std::string>{"1 ma", "2 ma"}));
  EXPECT_EQ(ui_.frames_shown[2].slot_texts, std::vector<std::string>{});  // 'n' is not 'N'
  // The two chosen frames have two slots each over seven days, giving 28 rows. MARCOXML holds the
  // key form, and the frame starting at 480 is frame 0.
  const Rows rows = ReadRows("DIASHORAST", {"CODDIHO", "MARCO", "MARCOXML"});
  ASSERT_EQ(rows.size(), 28u);
  EXPECT_EQ(Rows(rows.begin(), rows.begin() + 4), (Rows{{"T1", "1", "T"},
                                                        {"M1", "0", "JORNADA-MA"},
                                                        {"T2", "1", "T"},
                                                        {"M2", "0", "JORNADA-MA"}}));
  EXPECT_EQ(Column("PERIODOS", "CJORNADA"), (std::vector<std::string>{"T", "JORNADA-MA"}));
}

TEST_F(ExportTest, ASlotTimeThatIsNoNumberEndsTheRunNamingTheSlot) {
  // The second slot's start, '8:00', is no integer, so the run stops with a single error naming
  // the text, the block and record 2.
  const Block slots{"TRAMOS_HORARIOS", {{"1", "", "480", "535", "1"}, {"2", "", "8:00", "9", "1"}}};
  EXPECT_EQ(Export({OneFrame(), slots}).outcome, RunOutcome::kFailed);
  ASSERT_EQ(ui_.errors.size(), 1u);
  EXPECT_EQ(ui_.errors[0],
            "'8:00' no es un valor entero v\xE1lido (bloque TRAMOS_HORARIOS, registro 2)");
}

}  // namespace
}  // namespace tv::testing_support

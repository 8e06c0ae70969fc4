// Unique codes: numbered candidates, the ten-character stored form, letter case and
// trailing blanks, and the bounded search.
#include "export/code_list.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "by_what.h"

namespace tv {
namespace {

using testing_support::ByWhat;

// StoredCode keeps a code of up to ten characters as it is and cuts a longer one to its first
// eight characters followed by its last two. For example, "LENGUACAST1" has eleven characters, so
// it becomes "LENGUACA" + "T1" = "LENGUACAT1", and "1 Bachillerato A" becomes "1 Bachil" + " A".
TEST(StoredCode, KeepsShortCodesAndShortensLongOnesToFirstEightAndLastTwo) {
  EXPECT_EQ(StoredCode(""), "");
  EXPECT_EQ(StoredCode("1 ESO A"), "1 ESO A");
  EXPECT_EQ(StoredCode("LENGUACAST"), "LENGUACAST");
  EXPECT_EQ(StoredCode("LENGUACAST1"), "LENGUACAT1");
  EXPECT_EQ(StoredCode("1 Bachillerato A"), "1 Bachil A");
}

// One parameterised case: a label used as the test's name, the case mode of a fresh list, the
// GiveOut calls made in order on that one list, and the codes they must return.
struct GiveOutCase {
  const char* what;
  CodeList::Case letter_case;
  // Each entry gives out (first try, base) in turn.
  std::vector<std::pair<std::string, std::string>> requests;
  std::vector<std::string> expected;
};

// Lets gtest print a case by its label rather than by its raw fields.
void PrintTo(const GiveOutCase& c, std::ostream* os) { *os << c.what; }

class GiveOutTest : public testing::TestWithParam<GiveOutCase> {};

// All requests of a case go to the same list, so each code given out stays taken for the requests
// after it. The dereference expects every listed request to find a code.
TEST_P(GiveOutTest, GivesTheExpectedCodesInTurn) {
  const GiveOutCase& c = GetParam();
  CodeList list(c.letter_case);
  std::vector<std::string> given;
  for (const auto& [first_try, base] : c.requests) given.push_back(*list.GiveOut(first_try, base));
  EXPECT_EQ(given, c.expected);
}

const auto kSensitive = CodeList::Case::kSensitive;
const auto kIgnored = CodeList::Case::kIgnored;

// Traces: with case ignored, "gmj" clashes with "GMJ" but keeps its own spelling when numbered.
// "LENGUACAST" + "1" is stored as "LENGUACAT1". "abcdefghi " + "1" becomes "abcdefgh 1", so the
// blank before the number stays. "VO " is given as "VO", and a later "VO " numbers from its base
// into "VO 1". Empty codes number as "1", "2". A taken "A011" makes the second "A01" pass over
// that candidate and take "A012".
const GiveOutCase kGiveOutCases[] = {
    {"numbered",
     kIgnored,
     {{"GMJ", "GMJ"}, {"GMJ", "GMJ"}, {"GMJ", "GMJ"}},
     {"GMJ", "GMJ1", "GMJ2"}},
    {"case ignored, file's case kept", kIgnored, {{"GMJ", "GMJ"}, {"gmj", "gmj"}}, {"GMJ", "gmj1"}},
    {"accented letters ignore case too",
     kIgnored,
     {{"\xC1"
       "BC",
       "\xC1"
       "BC"},
      {"\xE1"
       "bc",
       "\xE1"
       "bc"}},
     {"\xC1"
      "BC",
      "\xE1"
      "bc1"}},
    {"case sensitive", kSensitive, {{"CS", "CS"}, {"cs", "cs"}, {"CS", "CS"}}, {"CS", "cs", "CS1"}},
    {"long candidates in stored form",
     kSensitive,
     {{"LENGUACAST", "LENGUACAST"}, {"LENGUACAST", "LENGUACAST"}, {"LENGUACAST", "LENGUACAST"}},
     {"LENGUACAST", "LENGUACAT1", "LENGUACAT2"}},
    {"group names: first try and candidates in stored form",
     kIgnored,
     {{"1 Bachil A", "1 Bachillerato Ciencias A"}, {"1 Bachil A", "1 Bachillerato Sociales A"}},
     {"1 Bachil A", "1 BachilA1"}},
    {"trailing blanks do not count", kIgnored, {{"VO ", "VO "}, {"VO", "VO"}}, {"VO", "VO1"}},
    {"a repeated code with a trailing blank numbers the code",
     kIgnored,
     {{"VO", "VO"}, {"VO ", "VO "}, {"VO", "VO"}},
     {"VO", "VO 1", "VO1"}},
    {"a blank before the number counts in the stored form",
     kSensitive,
     {{"abcdefghi", "abcdefghi "}, {"abcdefghi", "abcdefghi "}},
     {"abcdefghi", "abcdefgh 1"}},
    {"empty codes", kIgnored, {{"", ""}, {"", ""}, {"", ""}}, {"", "1", "2"}},
    {"a candidate taken by another code is passed over",
     kIgnored,
     {{"A011", "A011"}, {"A01", "A01"}, {"A01", "A01"}, {"A01", "A01"}},
     {"A011", "A01", "A012", "A013"}},
};

// ByWhat supplies the names of the generated tests.
INSTANTIATE_TEST_SUITE_P(Cases, GiveOutTest, testing::ValuesIn(kGiveOutCases), ByWhat());

// After the base itself, the candidates "MATEMATICA1" to "MATEMATICA109" have eleven or twelve
// characters, so each is stored as "MATEMATI" plus its last two characters. That gives "A1".."A9"
// for 1–9, "10".."99", and then "00".."09" for 100–109. Candidate 110 would be stored as
// "MATEMATI10", which was already given for 10.
TEST(CodeList, ALongBaseHas109StoredCandidatesAndThenEndsWithoutACode) {
  CodeList list(kSensitive);
  const std::string base = "MATEMATICA";
  ASSERT_EQ(*list.GiveOut(base, base), base);
  std::vector<std::string> given;
  for (int i = 0; i < 109; ++i) given.push_back(*list.GiveOut(base, base));
  EXPECT_EQ(given.front(),
            "MATEMATI"
            "A1");
  EXPECT_EQ(given[8],
            "MATEMATI"
            "A9");
  EXPECT_EQ(given[9],
            "MATEMATI"
            "10");
  EXPECT_EQ(given[98],
            "MATEMATI"
            "99");
  EXPECT_EQ(given[99],
            "MATEMATI"
            "00");  // 100
  EXPECT_EQ(given.back(),
            "MATEMATI"
            "09");  // 109
  // With no stored candidate left, GiveOut returns an empty optional, and the size shows that the
  // failed call added nothing: the base plus 109 codes.
  EXPECT_FALSE(list.GiveOut(base, base).has_value());
  EXPECT_EQ(list.Size(), 110u);
}

// Add only marks codes as taken. Because the case is ignored, "ab1".."ab300" block every candidate
// "AB1".."AB300", so the search must reach "AB301", whose five characters need no shortening.
TEST(CodeList, AShortBaseWhoseCandidatesAreTakenByOthersStillFindsOne) {
  // Candidates of "AB" taken out of turn by other codes: the search goes past them.
  CodeList list(kIgnored);
  for (int n = 1; n <= 300; ++n) list.Add("ab" + std::to_string(n));
  list.Add("AB");
  EXPECT_EQ(*list.GiveOut("AB", "AB"), "AB301");
}

}  // namespace
}  // namespace tv

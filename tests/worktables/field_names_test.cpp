// A field found by the name a caller spells.
#include "worktables/field_names.h"

#include <gtest/gtest.h>

namespace tv::worktables {
namespace {

// Find returns the field's index, or Size() when no field matches; letter case is ignored, and a
// spelling of another length matches only through the 10-character rule below.
TEST(FieldNames, FindsAFieldByItsNameInAnyLetterCase) {
  const FieldNames names({"ABREV", "NOMBRE", "X_OFERTAMAT", "CLAVECURSO", "Dept"});
  const struct {
    const char* spelled;
    std::size_t found;
  } cases[] = {
      {"ABREV", 0},
      {"abrev", 0},
      {"NoMbRe", 1},
      {"DEPT", 4},
      {"dept", 4},
      {"X_OFERTAMAT", 2},
      // A name an older writer cut to 10 characters finds its field by the first 10.
      {"CLAVECURSOS", 3},
      {"clavecurso_x", 3},
      {"ABRE", names.Size()},
      {"", names.Size()},
      {"ABREVS", names.Size()},
  };
  for (const auto& c : cases) EXPECT_EQ(names.Find(c.spelled), c.found) << c.spelled;
}

TEST(FieldNames, WhereTheNameIsExpectedFirstChangesNothingFound) {
  const FieldNames names({"ABREV", "NOMBRE", "CLAVECURSO"});
  // likely runs past the last index too, so a hint out of range must be accepted and change
  // nothing.
  for (std::size_t likely = 0; likely <= names.Size() + 1; ++likely) {
    EXPECT_EQ(names.Find("NOMBRE", likely), 1u) << likely;
    EXPECT_EQ(names.Find("nombre", likely), 1u) << likely;
    EXPECT_EQ(names.Find("CLAVECURSOS", likely), 2u) << likely;
    EXPECT_EQ(names.Find("GRUPO", likely), names.Size()) << likely;
  }
}

TEST(FieldNames, OfTwoNamesThatDifferOnlyInLetterCaseTheFirstIsFound) {
  const FieldNames names({"Codigo", "CODIGO", "codigo"});
  // The first of the duplicates that differ only in case is found for every spelling and every
  // hint, even a hint that points at a later duplicate.
  for (const char* spelled : {"Codigo", "CODIGO", "codigo", "cOdIgO"}) {
    EXPECT_EQ(names.Find(spelled), 0u) << spelled;
    for (std::size_t likely = 0; likely < names.Size(); ++likely) {
      EXPECT_EQ(names.Find(spelled, likely), 0u) << spelled << " at " << likely;
    }
  }
}

}  // namespace
}  // namespace tv::worktables

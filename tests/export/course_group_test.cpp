// The course and group tables: levels from the level table, group codes in their stored
// form, and each group's values from its course row.
#include "export_fixture.h"

namespace tv::testing_support {
namespace {

// Records are a key and a name. The CURSOST expectations show that CURSO takes the first character
// of the name ("1º ESO" → "1", "Curso libre" → "C"), and that the key " 6010 " is read as 6010
// despite its outer blanks.
const Block kCourses{"CURSOS_DEL_CENTRO",
                     {
                         {"6001", "1º ESO"},          // in the level table
                         {"6002", "2 Bachillerato"},  // empty level there: "Niv"
                         {"6003", "x"},               // empty study there: empty ESTUD
                         {"6009", "Curso libre"},     // not there: "Niv" and its own name
                         {" 6010 ", ""},              // an empty name: empty CURSO
                         {"6011"},                    // a single field: skipped
                     }};

// Records are a key, a name and a course key. 9104 and 9105 share "3A", and 9106's "3a" clashes
// with both because group codes ignore case, so it becomes "3a2". Both Bachillerato names store as
// "1 Bachil A", so the second is numbered "1 BachilA1".
const Block kGroups{"UNIDADES",
                    {
                        {"9101", "1 ESO A", "6001"},
                        {"9102", "1 Bachillerato Ciencias A", "6003"},
                        {"9103", "1 Bachillerato Sociales A", "6003"},
                        {"9104", "3A", "6002"},
                        {"9105", "3A", "6002"},
                        {"9106", "3a", "6009"},
                        {"9107", "B", "9999"},  // no such course
                        {"9108", "Sin curso"},  // no course key at all
                        {"9109"},               // a single field: skipped
                    }};

class CourseGroupTest : public ExportTest {
 protected:
  // Replaces the default level table with rows for an empty level, an empty study and a second row
  // for key 6001. The CURSOST expectations show that this second row is never used.
  void SetUp() override {
    ExportTest::SetUp();
    WriteLevelTable({{6001, "ESO", "Secundaria"},
                     {6002, "", "Sin nivel"},
                     {6003, "BACH", ""},
                     {6001, "OTRO", "Second row of a key: not used"}});
  }
};

TEST_F(CourseGroupTest, CoursesTakeLevelAndStudyFromTheLevelTable) {
  ASSERT_EQ(Export({kCourses, kGroups, OneFrame(), OneSlot()}).outcome, RunOutcome::kFinished);
  // Rows follow the file's order, and the single-field record 6011 produces no row.
  EXPECT_EQ(ReadRows("CURSOST", {"ABREV", "TURNO", "NIVEL", "CURSO", "CLAVE", "ESTUD"}),
            Cp1252({
                {"", "", "ESO", "1", "6001", "Secundaria"},
                {"", "", "Niv", "2", "6002", "Sin nivel"},
                {"", "", "BACH", "x", "6003", ""},
                {"", "", "Niv", "C", "6009", "Curso libre"},
                {"", "", "Niv", "", "6010", ""},
            }));
}

TEST_F(CourseGroupTest, GroupsTakeTheirCourseRowAndAUniqueCode) {
  ASSERT_EQ(Export({kCourses, kGroups, OneFrame(), OneSlot()}).outcome, RunOutcome::kFinished);
  // GRUPO is the last character of the group name ("Sin curso" → "o"). A group whose course key
  // matches no course, or that has no course key, gets empty NIVEL and CURSO and a DESCRIP of
  // blanks before that letter. For course 6003, whose study is empty, DESCRIP is built from its
  // level, course and letter: " BACH x A".
  EXPECT_EQ(ReadRows("GRUPOST", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "DESCRIP", "MARCO",
                                 "CLAVE", "CLAVECURSO"}),
            Cp1252({
                {"1 ESO A", "", "ESO", "1", "A", "Secundaria", "0", "9101", "6001"},
                {"1 Bachil A", "", "BACH", "x", "A", " BACH x A", "0", "9102", "6003"},
                {"1 BachilA1", "", "BACH", "x", "A", " BACH x A", "0", "9103", "6003"},
                {"3A", "", "Niv", "2", "A", "Sin nivel", "0", "9104", "6002"},
                {"3A1", "", "Niv", "2", "A", "Sin nivel", "0", "9105", "6002"},
                {"3a2", "", "Niv", "C", "a", "Curso libre", "0", "9106", "6009"},
                {"B", "", "", "", "B", "   B", "0", "9107", "9999"},
                {"Sin curso", "", "", "", "o", "   o", "0", "9108", ""},
            }));
}

TEST_F(CourseGroupTest, ALevelTableWithNamesCutToTenIsReadToo) {
  // The second call overwrites NIVELEX.DBF with shortened field names. Only courses are exported,
  // and the first row proves that level and study were still found.
  WriteLevelTable({{6001, "ESO", "Secundaria"}}, "X_OFERTAMA", "NIVEL_ABRE");
  ASSERT_EQ(Export({kCourses, OneFrame(), OneSlot()}).outcome, RunOutcome::kFinished);
  EXPECT_EQ(ReadRows("CURSOST", {"NIVEL", "ESTUD"})[0],
            (std::vector<std::string>{"ESO", "Secundaria"}));
}

TEST_F(CourseGroupTest, CourseKeysMustBeWholeNumbersOf32Bits) {
  // Each key makes record 2 fail: letters, a value beyond 32 bits, an empty text, and an inner
  // blank, which is refused where the outer blanks of " 6010 " are not.
  for (const std::string key : {"12a", "99999999999", "", "6 001"}) {
    // ui_ outlives each run, so errors are cleared for the size check to count only this run.
    ui_.errors.clear();
    const Block courses{"CURSOS_DEL_CENTRO", {{"6001", "1º ESO"}, {key, "Malo"}}};
    EXPECT_EQ(Export({courses, OneFrame(), OneSlot()}).outcome, RunOutcome::kFailed) << key;
    ASSERT_EQ(ui_.errors.size(), 1u);
    EXPECT_EQ(ui_.errors[0], "'" + key + "' no es un valor entero v\xE1lido" +
                                 " (bloque CURSOS_DEL_CENTRO, registro 2)");
  }
}

// As in the MATEMATICA trace, one long name yields the name plus 109 stored numbered codes, so
// record 111 finds none and the run fails naming that group.
TEST_F(CourseGroupTest, TooManyGroupsOfOneLongNameEndTheRunNamingTheGroup) {
  Block groups{"UNIDADES", {}};
  for (int i = 0; i < 111; ++i) groups.records.push_back({"1", "1 Bachillerato A", "6001"});
  EXPECT_EQ(Export({kCourses, groups, OneFrame(), OneSlot()}).outcome, RunOutcome::kFailed);
  ASSERT_EQ(ui_.errors.size(), 1u);
  EXPECT_NE(ui_.errors[0].find("'1 Bachillerato A'"), std::string::npos) << ui_.errors[0];
  EXPECT_NE(ui_.errors[0].find("bloque UNIDADES, registro 111"), std::string::npos);
}

}  // namespace
}  // namespace tv::testing_support

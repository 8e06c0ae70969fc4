/*
 * Builds the course table from the CURSOS_DEL_CENTRO block and then the group table from the
 * UNIDADES block. Each group's level, course and description come from its course. The course rows
 * are written first, then read back from the table as stored, and each unit finds its course there
 * by key. Courses take their level and study from the level table in the program folder. Group
 * codes are made unique through a CodeList that ignores letter case.
 */
#include "export/course_and_group_tables.h"

#include <unordered_map>

#include "export/block_rows.h"
#include "export/level_table.h"
#include "util/text.h"
#include "util/whole_number.h"

namespace tv {

namespace {

namespace course_table = worktables::course_table;
namespace group_table = worktables::group_table;

// One course row as read back from the table; a default-constructed one is the empty row given to
// a unit whose course key is unknown.
struct CourseRow {
  std::string level;
  std::string course;
  std::string study;
};

// Writes the course rows and closes the table.
void WriteCourses(ExportContext& context, worktables::TableWriter& courses) {
  const LevelTable levels = LevelTable::Load(context.program_folder);
  const BlockWalk walk{.block = "CURSOS_DEL_CENTRO", .key_field = 0, .name_field = 1};
  WriteBlockRows(context, courses, "CURSOST", walk, [&](const StepRecord& record) -> std::size_t {
    const std::string key = record.Text(0);
    int number = 0;
    try {
      // A key that is not a whole number stops the run, with the block and the record number added
      // to the message.
      number = ParseInteger(key);
    } catch (const RunError& error) {
      throw RunError(error.message() + RecordPlace("CURSOS_DEL_CENTRO", record.index));
    }
    const std::string name = record.Text(1);
    std::string study = name;
    std::string level = "Niv";
    // A key with no row in the level table is noted, and the course keeps 'Niv' as its level and
    // its own name as its study.
    if (const LevelRow* row = levels.Find(number)) {
      level = row->level;
      study = row->study;
    } else {
      context.Note(EntryKind::kUnknownCourseKey, record.info,
                   "El curso pasa a Velorim con el nivel 'Niv' y su propio nombre como estudio.",
                   "CURSOST.NIVEL", "Niv",
                   "NIVELEX.DBF: ninguna fila con X_OFERTAMATRIG " + key +
                       "; CURSOST.NIVEL 'Niv', CURSOST.ESTUD el nombre del curso");
    }
    // A level-table row with an empty level also becomes 'Niv', but without a note.
    if (level.empty()) level = "Niv";
    courses.Append();
    courses.SetText(course_table::kClave, key);
    courses.SetText(course_table::kNivel, level);
    courses.SetText(course_table::kCurso, LeftPart(name, 1));
    courses.SetText(course_table::kEstud, study);
    courses.Post();
    // Each record adds exactly one row to the count.
    return 1;
  });
}

// The course rows as the table stores them, by CLAVE; the first row of a key wins.
std::unordered_map<std::string, CourseRow> ReadCourses(worktables::Table& courses) {
  std::unordered_map<std::string, CourseRow> by_key;
  const std::size_t key = courses.FieldIndex(course_table::kClave);
  const std::size_t level = courses.FieldIndex(course_table::kNivel);
  const std::size_t course = courses.FieldIndex(course_table::kCurso);
  const std::size_t study = courses.FieldIndex(course_table::kEstud);
  for (courses.First(); !courses.Eof(); courses.Next()) {
    // try_emplace keeps the first row of a repeated CLAVE and ignores the later ones.
    by_key.try_emplace(
        courses.GetText(key),
        CourseRow{courses.GetText(level), courses.GetText(course), courses.GetText(study)});
  }
  return by_key;
}

// Writes the group rows and closes the table.
void WriteGroups(ExportContext& context, const std::unordered_map<std::string, CourseRow>& courses,
                 worktables::TableWriter& groups) {
  // Codes are compared without trailing blanks and ignoring case, so 'a1' and 'A1 ' collide.
  CodeList used(CodeList::Case::kIgnored);
  const CourseRow none;
  const BlockWalk walk{.block = "UNIDADES", .key_field = 0, .name_field = 1};
  WriteBlockRows(context, groups, "GRUPOST", walk, [&](const StepRecord& record) -> std::size_t {
    const std::string key = record.Text(0);
    const std::string name = record.Text(1);
    const std::string course_key = record.Text(2);
    const auto found = courses.find(course_key);
    if (found == courses.end()) {
      context.Note(EntryKind::kGroupWithoutCourse, record.info,
                   "Ning\xFAn curso tiene la clave '" + course_key +
                       "': la unidad pasa a Velorim sin nivel ni curso.",
                   "GRUPOST.CLAVECURSO", course_key,
                   "GRUPOST.CLAVECURSO '" + course_key +
                       "' no est\xE1 en CURSOST.CLAVE: NIVEL y CURSO vac\xEDos");
    }
    const CourseRow& course = found == courses.end() ? none : found->second;
    const std::string letter = RightPart(name, 1);
    const std::string first_try = StoredCode(name);
    // The stored name is tried first, then numbered forms of the whole name. For example,
    // 'BACHILLER1AB' is first tried as 'BACHILLEAB'; if that is taken, candidate 1 is
    // 'BACHILLER1AB1', stored as 'BACHILLEB1'.
    const auto code = used.GiveOut(first_try, name);
    if (!code) throw NoFreeCode("la unidad", name, "", std::nullopt, record.info);
    NoteIfNumbered(context, record.info, first_try, *code, "GRUPOST.ABREV", "la unidad");
    groups.Append();
    groups.SetText(group_table::kAbrev, *code);
    groups.SetText(group_table::kTurno, "");
    groups.SetText(group_table::kNivel, course.level);
    groups.SetText(group_table::kCurso, course.course);
    groups.SetText(group_table::kGrupo, letter);
    // Without a study, the description is the level, course and letter, each preceded by a blank:
    // level '1', course 'B', letter 'A' gives ' 1 B A'.
    groups.SetText(group_table::kDescrip,
                   !course.study.empty() ? course.study
                                         : " " + course.level + " " + course.course + " " + letter);
    groups.SetText(group_table::kMarco, "0");
    groups.SetText(group_table::kClave, key);
    groups.SetText(group_table::kClaveCurso, course_key);
    groups.Post();
    return 1;
  });
}

}  // namespace

void BuildCourseAndGroupTables(ExportContext& context) {
  worktables::TableWriter courses = context.tables.RecreateWorkTable(course_table::kTable);
  worktables::TableWriter groups = context.tables.RecreateWorkTable(group_table::kTable);
  courses.Open();
  WriteCourses(context, courses);
  // The course table must be complete before it is reopened, so that units look up the texts as
  // stored (cut to the field width if too long), not as written.
  worktables::Table written = context.tables.OpenWorkTable(course_table::kTable.name);
  const auto by_key = ReadCourses(written);
  written.Close();
  groups.Open();
  WriteGroups(context, by_key, groups);
}

}  // namespace tv

/*
 * Builds the teaching load table by matching each MATERIAS record to a subject code through its
 * name and to the groups of its course key. Each match writes one load row per group. The group
 * and subject tables, written by earlier steps, are each read once into a map before the walk;
 * each is opened exclusively and closed again. A record whose name has no subject code, or whose
 * course has no group, writes nothing and is noted instead. Every row gets the same fixed hours
 * and sessions.
 */
#include "export/teaching_load_table.h"

#include <unordered_map>

#include "export/block_rows.h"
#include "util/text.h"

namespace tv {

namespace {

namespace teaching_load_table = worktables::teaching_load_table;
namespace subject_table = worktables::subject_table;
namespace group_table = worktables::group_table;

// Every load takes 240 minutes a week: 4 hours, one session of an hour each.
constexpr int kWeeklyMinutes = 240;
// Minutes are rounded up to whole hours: (240 + 59) / 60 = 299 / 60 = 4.
constexpr int kHours = (kWeeklyMinutes + 59) / 60;

// Subject names are compared upper-cased (a to z only) and trimmed.
// (Upper-casing touches no blank, so the name is trimmed first and copied once.)
std::string NameKey(std::string_view name) {
  // Example: in "  Abc " the first non-blank is at 2 and the last at 4, so three characters are
  // taken from 2, giving "ABC". A name of blanks only gives the empty key.
  const std::size_t begin = name.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return UpperAscii(name.substr(begin, name.find_last_not_of(' ') + 1 - begin));
}

// COD of the first subject-table row of each name.
std::unordered_map<std::string, std::string> ReadSubjectCodes(ExportContext& context) {
  std::unordered_map<std::string, std::string> codes;
  worktables::Table table =
      context.tables.OpenWorkTable(subject_table::kTable.name, worktables::OpenMode::kExclusive);
  const std::size_t name = table.FieldIndex(subject_table::kNombre);
  const std::size_t code = table.FieldIndex(subject_table::kCod);
  for (table.First(); !table.Eof(); table.Next()) {
    // try_emplace keeps the first row of a name, so a later row with the same key never changes
    // its code.
    codes.try_emplace(NameKey(table.GetText(name)), table.GetText(code));
  }
  table.Close();
  return codes;
}

struct GroupRow {
  std::string code;
  std::string level;
  std::string course;
  std::string letter;
};

// The group rows of each course key, in table order.
std::unordered_map<std::string, std::vector<GroupRow>> ReadGroups(ExportContext& context) {
  std::unordered_map<std::string, std::vector<GroupRow>> groups;
  worktables::Table table =
      context.tables.OpenWorkTable(group_table::kTable.name, worktables::OpenMode::kExclusive);
  const std::size_t course_key = table.FieldIndex(group_table::kClaveCurso);
  const std::size_t code = table.FieldIndex(group_table::kAbrev);
  const std::size_t level = table.FieldIndex(group_table::kNivel);
  const std::size_t course = table.FieldIndex(group_table::kCurso);
  const std::size_t letter = table.FieldIndex(group_table::kGrupo);
  for (table.First(); !table.Eof(); table.Next()) {
    // operator[] starts an empty list the first time a course key is seen, and push_back keeps the
    // table's order within that list.
    groups[table.GetText(course_key)].push_back(GroupRow{
        table.GetText(code), table.GetText(level), table.GetText(course), table.GetText(letter)});
  }
  table.Close();
  return groups;
}

}  // namespace

void BuildTeachingLoadTable(ExportContext& context) {
  worktables::TableWriter loads = context.tables.RecreateWorkTable(teaching_load_table::kTable);
  loads.Open();
  const auto groups = ReadGroups(context);
  const auto codes = ReadSubjectCodes(context);
  // One '1' per hour, so "1111" for four hours.
  const std::string sessions(kHours, '1');
  // The subject step has noted the records it skips for too few fields.
  const BlockWalk walk{.block = "MATERIAS", .key_field = 1, .name_field = 2, .note_skipped = false};
  // The positions of the fields, looked up once for the many rows.
  const std::size_t casig = loads.FieldIndex(teaching_load_table::kCAsig),
                    cgrup = loads.FieldIndex(teaching_load_table::kCGrup),
                    caula = loads.FieldIndex(teaching_load_table::kCAula),
                    turno = loads.FieldIndex(teaching_load_table::kTurno),
                    nivel = loads.FieldIndex(teaching_load_table::kNivel),
                    curso = loads.FieldIndex(teaching_load_table::kCurso),
                    grupo = loads.FieldIndex(teaching_load_table::kGrupo),
                    horas = loads.FieldIndex(teaching_load_table::kHoras),
                    sesiones = loads.FieldIndex(teaching_load_table::kSesiones),
                    clave = loads.FieldIndex(teaching_load_table::kClave),
                    clavecurso = loads.FieldIndex(teaching_load_table::kClaveCurso),
                    ctarea = loads.FieldIndex(teaching_load_table::kCTarea);
  WriteBlockRows(context, loads, "ASIGT", walk, [&](const StepRecord& record) -> std::size_t {
    const std::string course_key = record.Text(0);
    const std::string& subject_key = record.info.key;  // field 1
    const std::string& name = record.info.name;        // field 2
    // The name as the subject table stores it, in 80 characters.
    const auto code = codes.find(NameKey(std::string_view(name).substr(0, 80)));
    // A name that is found but has an empty code is treated like a missing one: no loads are
    // written, and a note is made.
    if (code == codes.end() || code->second.empty()) {
      context.Note(EntryKind::kLoadWithoutSubject, record.info,
                   code == codes.end()
                       ? "Ninguna materia escrita para Velorim tiene este nombre: no tendr\xE1 "
                         "horas de clase."
                       : "La materia escrita con este nombre no tiene c\xF3"
                         "digo: no tendr\xE1 horas de clase.",
                   "ASIGNOMT.NOMBRE", name,
                   code == codes.end()
                       ? "ASIGNOMT: ninguna fila con NOMBRE '" + name + "'; ninguna fila en ASIGT"
                       : "ASIGNOMT: la fila con NOMBRE '" + name +
                             "' tiene COD vac\xEDo; ninguna fila en ASIGT");
      return 0;
    }
    // The course key is used exactly as the record gives it, with no trimming or case folding, and
    // must equal a group's CLAVECURSO text.
    const auto of_course = groups.find(course_key);
    if (of_course == groups.end()) {
      context.Note(
          EntryKind::kLoadWithoutGroups, record.info,
          "Ninguna unidad es del curso '" + course_key +
              "': la materia no tendr\xE1 horas de clase.",
          "GRUPOST.CLAVECURSO", course_key,
          "GRUPOST: ninguna fila con CLAVECURSO '" + course_key + "'; ninguna fila en ASIGT");
      return 0;
    }
    for (const GroupRow& group : of_course->second) {
      loads.Append();
      loads.SetText(casig, code->second);
      loads.SetText(cgrup, group.code);
      loads.SetText(caula, "");
      loads.SetText(turno, "");
      loads.SetText(nivel, group.level);
      loads.SetText(curso, group.course);
      loads.SetText(grupo, group.letter);
      // HORAS holds the hour count as a number, and SESIONES holds the same count as a string of
      // ones.
      loads.SetFloat(horas, kHours);
      loads.SetText(sesiones, sessions);
      loads.SetText(clave, subject_key);
      loads.SetText(clavecurso, course_key);
      loads.SetText(ctarea, "1");
      loads.Post();
    }
    // The count returned is one row for each group of the course, all written in the loop above.
    return of_course->second.size();
  });
}

}  // namespace tv

/*
 * Works out which of a solution's codes would be written differently under an earlier and a
 * current set of code tables. TableMeanings reads every row of each table once and keys a Meaning
 * by the codes the solution uses: compared joins the values that would be written, and shown says
 * the same for people. Comparison walks each teacher code with lessons and every lesson of it,
 * works out each distinct code's change once through per-field memo maps, and counts the lessons
 * that each changed code affects. The list is then sorted by those counts.
 */
#include "import/solution_usage.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "import/first_match_index.h"
#include "util/text.h"
#include "worktables/table_layouts.h"

namespace tv {

namespace {

namespace group_table = worktables::group_table;
namespace room_table = worktables::room_table;
namespace slot_table = worktables::slot_table;
namespace subject_table = worktables::subject_table;
namespace teacher_table = worktables::teacher_table;
namespace teaching_load_table = worktables::teaching_load_table;

// What a code means in one set of tables: the values the import would write for it, and
// the same in the user's words.
struct Meaning {
  // Two meanings match only when compared is identical, so a change in any joined value, such as a
  // room name or a slot's end time, counts as a change.
  std::string compared;
  std::string shown;
};

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The meanings of the codes in one set of tables; the first row of a code wins, as in the
// import's own lookups, except for teachers: every teacher row of a code gets its lessons.
struct TableMeanings {
  std::unordered_map<std::string, Meaning> teachers;  // by ABREV
  FirstMatchIndex<Meaning> groups;                    // by ABREV
  FirstMatchIndex<Meaning> loads;                     // by CASIG and CGRUP
  FirstMatchIndex<std::string> activities;            // CODTAREA by COD
  FirstMatchIndex<Meaning> rooms;                     // by ABREV
  FirstMatchIndex<Meaning> slots;                     // by DIHO and MARCO

  explicit TableMeanings(const CodeTables& tables) {
    {
      worktables::Table& t = tables.teachers;
      const std::size_t abrev = t.FieldIndex(teacher_table::kAbrev),
                        key = t.FieldIndex(teacher_table::kXEmpleado),
                        post = t.FieldIndex(teacher_table::kFTomaPos),
                        name = t.FieldIndex(teacher_table::kNombre);
      for (t.First(); !t.Eof(); t.Next()) {
        // All teacher rows sharing an ABREV are joined into one meaning, one employee, post and
        // newline line per row in table order, so adding, dropping or reordering such rows changes
        // it.
        Meaning& meaning = teachers[t.GetText(abrev)];
        const std::string employee = t.GetText(key);
        // compared always holds at least a tab and a newline once a row is added, so the separator
        // goes only before the second and later names.
        if (!meaning.compared.empty()) meaning.shown += " y ";
        meaning.compared += employee + "\t" + t.GetText(post) + "\n";
        meaning.shown += "profesor " + Quoted(employee) + " (" + t.GetText(name) + ")";
      }
    }
    {
      worktables::Table& t = tables.groups;
      const std::size_t abrev = t.FieldIndex(group_table::kAbrev),
                        key = t.FieldIndex(group_table::kClave);
      for (t.First(); !t.Eof(); t.Next()) {
        const std::string group = t.GetText(key);
        groups.Add(t.GetText(abrev), {group, "unidad " + Quoted(group)});
      }
    }
    {
      worktables::Table& t = tables.loads;
      const std::size_t casig = t.FieldIndex(teaching_load_table::kCAsig),
                        cgrup = t.FieldIndex(teaching_load_table::kCGrup),
                        clave = t.FieldIndex(teaching_load_table::kClave),
                        curso = t.FieldIndex(teaching_load_table::kClaveCurso);
      for (t.First(); !t.Eof(); t.Next()) {
        const std::string subject = t.GetText(clave), course = t.GetText(curso);
        loads.Add(PairKey(t.GetText(casig), t.GetText(cgrup)),
                  {subject + "\t" + course,
                   "materia " + Quoted(subject) + " del curso " + Quoted(course)});
      }
    }
    {
      worktables::Table& t = tables.subjects;
      const std::size_t cod = t.FieldIndex(subject_table::kCod),
                        codtarea = t.FieldIndex(subject_table::kCodTarea);
      for (t.First(); !t.Eof(); t.Next()) activities.Add(t.GetText(cod), t.GetText(codtarea));
    }
    {
      worktables::Table& t = tables.rooms;
      const std::size_t abrev = t.FieldIndex(room_table::kAbrev),
                        name = t.FieldIndex(room_table::kNombre);
      for (t.First(); !t.Eof(); t.Next()) {
        const std::string room = t.GetText(name);
        rooms.Add(t.GetText(abrev), {room, "dependencia " + Quoted(room)});
      }
    }
    {
      worktables::Table& t = tables.slots;
      const std::size_t diho = t.FieldIndex(slot_table::kDiho),
                        marco = t.FieldIndex(slot_table::kMarco),
                        dia = t.FieldIndex(slot_table::kDia),
                        coddiho = t.FieldIndex(slot_table::kCodDiho),
                        desde = t.FieldIndex(slot_table::kHoraDesde),
                        hasta = t.FieldIndex(slot_table::kHoraHasta),
                        marcoxml = t.FieldIndex(slot_table::kMarcoXml);
      for (t.First(); !t.Eof(); t.Next()) {
        const std::string day = t.GetText(dia), code = t.GetText(coddiho), from = t.GetText(desde),
                          to = t.GetText(hasta), frame = t.GetText(marcoxml);
        // Slots are keyed by DIHO and MARCO together; Count builds the matching key from a
        // lesson's DIA, HORA and frame.
        slots.Add(PairKey(t.GetText(diho), t.GetText(marco)),
                  {day + "\t" + code + "\t" + from + "\t" + to + "\t" + frame,
                   "d\xED"
                   "a " +
                       day + ", tramo " + Quoted(code) + " de " + from + " a " + to +
                       " del Marco Horario " + Quoted(frame)});
      }
    }
  }
};

std::optional<Meaning> Found(const Meaning* meaning) {
  return meaning ? std::optional<Meaning>(*meaning) : std::nullopt;
}

// The changes of a solution's codes, each code looked at once.
class Comparison {
 public:
  Comparison(const SolutionRows& solution, const TableMeanings& then, const TableMeanings& now)
      : solution_(solution), then_(then), now_(now) {}

  UsageChanges Run() {
    // TeacherCodes gives only codes with placed lessons, so a code whose rows are all unplaced is
    // not looked at.
    for (const std::string& teacher : solution_.TeacherCodes()) {
      const auto then_teacher = Teacher(then_, teacher);
      const auto now_teacher = Teacher(now_, teacher);
      // Lessons of a code no teacher has, then or now, are written by neither.
      if (!then_teacher && !now_teacher) continue;
      const int teacher_change =
          Change(ChangedCode::Kind::kTeacher, "PROF", teacher, then_teacher, now_teacher, "PROFT");
      for (const SolutionRow& row : solution_.LessonsOf(teacher)) Count(row, teacher_change);
    }
    // The sort is stable, so codes that affect equally many lessons stay in the order they were
    // first met.
    std::stable_sort(
        changes_.codes.begin(), changes_.codes.end(),
        [](const ChangedCode& a, const ChangedCode& b) { return a.lessons > b.lessons; });
    return std::move(changes_);
  }

 private:
  static std::optional<Meaning> Teacher(const TableMeanings& tables, const std::string& code) {
    const auto found = tables.teachers.find(code);
    return found == tables.teachers.end() ? std::nullopt : std::optional<Meaning>(found->second);
  }

  // The index of the changed code in changes_.codes, or -1 when it means the same.
  int Change(ChangedCode::Kind kind, const char* field, const std::string& code,
             const std::optional<Meaning>& then, const std::optional<Meaning>& now,
             const char* table) {
    // A code is unchanged when it is absent from both sets, or present in both with identical
    // compared text. A code found on only one side counts as changed, and its missing side is
    // shown as nothing, naming the table.
    if (then.has_value() == now.has_value() && (!then || then->compared == now->compared))
      return -1;
    const std::string missing = "nada (no est\xE1 en " + std::string(table) + ")";
    changes_.codes.push_back(
        {kind, field, code, then ? then->shown : missing, now ? now->shown : missing, 0});
    return static_cast<int>(changes_.codes.size() - 1);
  }

  // The change of a code looked up in `memo` by `key`, or worked out by `meaning` once.
  template <typename MeaningOf>
  int Memo(std::unordered_map<std::string, int>& memo, const std::string& key,
           ChangedCode::Kind kind, const char* field, const std::string& code, const char* table,
           MeaningOf meaning) {
    // try_emplace looks up and reserves the key in one step, so the meanings are worked out only
    // the first time a key is seen. Each distinct key yields at most one ChangedCode, and a cached
    // -1 keeps an unchanged code from being looked up again.
    const auto [at, added] = memo.try_emplace(key, -1);
    if (added) at->second = Change(kind, field, code, meaning(then_), meaning(now_), table);
    return at->second;
  }

  void Count(const SolutionRow& row, int teacher_change) {
    ++changes_.lessons;
    bool changed = false;
    // note adds the lesson to the changed code's total and to the category counter, and marks the
    // lesson as changed; an index of -1 does nothing.
    auto note = [&](int change, std::size_t& counter) {
      if (change < 0) return;
      ++changes_.codes[static_cast<std::size_t>(change)].lessons;
      ++counter;
      changed = true;
    };
    note(teacher_change, changes_.other_teacher);

    const std::string& room = solution_.Text(row.room);
    // A blank AULA means no room was given, so it is not compared, while a blank CODGRUPO is still
    // looked up like any group.
    if (!AllTrim(room).empty()) {
      note(Memo(rooms_, room, ChangedCode::Kind::kRoom, "AULA", room, "AULAT",
                [&](const TableMeanings& t) { return Found(t.rooms.Find(room)); }),
           changes_.other_room);
    }

    const std::string& group = solution_.Text(row.group);
    note(Memo(groups_, group, ChangedCode::Kind::kGroup, "CODGRUPO", group, "GRUPOST",
              [&](const TableMeanings& t) { return Found(t.groups.Find(group)); }),
         changes_.other_group);

    // The subject: its teaching load with the group, and the subject's own activity when
    // the lesson has none of its own.
    const std::string& subject = solution_.Text(row.subject);
    const bool own_activity = AllTrim(solution_.Text(row.task)).empty();
    // The flag is part of the key because the meaning differs. A lesson with its own TAREA is
    // judged only by its load; one without is also judged by the subject's activity. Example:
    // subject MAT, group 1A and a blank TAREA key as the pair of MAT and 1A, then a tab and 1.
    const std::string load_key = PairKey(subject, group) + (own_activity ? "\t1" : "\t0");
    note(Memo(loads_, load_key, ChangedCode::Kind::kSubject, "ASIG/CODGRUPO", subject + "/" + group,
              "ASIGT",
              [&](const TableMeanings& t) -> std::optional<Meaning> {
                std::optional<Meaning> load = Found(t.loads.Find(PairKey(subject, group)));
                if (!own_activity) return load;
                const std::string* activity = t.activities.Find(subject);
                // Without a load the meaning is still present, saying there is no load, so the
                // subject is then compared by its activity rather than counted as missing. A blank
                // activity code is shown as 1.
                Meaning meaning = load.value_or(Meaning{"", "ninguna carga lectiva"});
                const std::string code = activity ? *activity : "";
                meaning.compared += "\t" + code;
                meaning.shown += ", actividad " + Quoted(AllTrim(code).empty() ? "1" : code);
                return meaning;
              }),
         changes_.other_subject);

    const std::string& day = solution_.Text(row.day);
    const std::string& frame = solution_.Text(row.frame);
    // The day text and the hour are joined without a separator to match DIHO: DIA 3, HORA 4 and
    // frame A look up the pair of 34 and A.
    const std::string slot_key = PairKey(day + std::to_string(row.hour), frame);
    note(Memo(slots_, slot_key, ChangedCode::Kind::kSlot, "DIA/HORA/MARCO",
              day + "/" + std::to_string(row.hour) + "/" + frame, "DIASHORAST",
              [&](const TableMeanings& t) { return Found(t.slots.Find(slot_key)); }),
         changes_.lost_slot);

    // A lesson counts once as changed, however many of its codes changed.
    if (changed) ++changes_.changed_lessons;
  }

  const SolutionRows& solution_;
  const TableMeanings& then_;
  const TableMeanings& now_;
  UsageChanges changes_;
  std::unordered_map<std::string, int> rooms_, groups_, loads_, slots_;
};

}  // namespace

UsageChanges CompareSolutionUsage(const SolutionRows& solution, const CodeTables& then,
                                  const CodeTables& now) {
  const TableMeanings then_meanings(then);
  const TableMeanings now_meanings(now);
  return Comparison(solution, then_meanings, now_meanings).Run();
}

// kSlot, and any value outside the listed kinds, falls through to the slot's noun after the
// switch.
const char* ChangedCodeWhat(ChangedCode::Kind kind) {
  switch (kind) {
    case ChangedCode::Kind::kTeacher:
      return "profesor";
    case ChangedCode::Kind::kRoom:
      return "dependencia";
    case ChangedCode::Kind::kGroup:
      return "unidad";
    case ChangedCode::Kind::kSubject:
      return "materia";
    case ChangedCode::Kind::kSlot:
      break;
  }
  return "tramo horario";
}

}  // namespace tv

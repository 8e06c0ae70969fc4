#include "import/schedule_assembly.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "import/clock_minutes.h"
#include "import/first_match_index.h"
#include "import/solution_rows.h"
#include "util/flat_index.h"
#include "util/run_error.h"
#include "util/text.h"

namespace tv {
namespace {

struct LoadKeys {
  std::string subject_key;  // CLAVE
  std::string course_key;   // CLAVECURSO
};

// A slot row with its times already turned into minutes. A time that is no clock text
// keeps its error, raised only when a lesson takes the slot.
struct SlotRow {
  std::string day;        // DIA
  std::string slot_code;  // CODDIHO
  std::string start_minutes;
  std::string end_minutes;
  std::string error;
};

std::string Minutes(const std::string& clock, const char* field, const std::string& slot_key,
                    const std::string& frame, std::string& error) {
  try {
    return ClockToMinutes(clock);
  } catch (const RunError& e) {
    if (error.empty()) {
      error = e.message() + " (DIASHORAST, campo " + field + " '" + clock + "' del tramo DIHO " +
              slot_key + ", MARCO " + frame + ")";
    }
    return {};
  }
}

// The first teaching load of each subject and group pair that a lesson names, by the
// pair's text ids in the solution (subject id in the high half).
struct LoadIndex {
  FlatIndex index;  // into keys, by the pair
  std::vector<LoadKeys> keys;

  const LoadKeys* Find(std::uint64_t pair) const {
    const auto at = index.Find(pair, [](std::uint32_t) { return true; });
    return at ? &keys[*at] : nullptr;
  }
  void Add(std::uint64_t pair, LoadKeys load) {
    if (Find(pair) != nullptr) return;
    index.Add(pair, static_cast<std::uint32_t>(keys.size()));
    keys.push_back(std::move(load));
  }
};

std::uint64_t LoadPair(std::uint32_t subject, std::uint32_t group) {
  return (std::uint64_t{subject} << 32) | group;
}

struct Lookups {
  LoadIndex loads;                      // by CASIG and CGRUP
  FirstMatchIndex<std::string> tasks;   // CODTAREA by COD
  FirstMatchIndex<SlotRow> slots;       // by DIHO and MARCO
  FirstMatchIndex<std::string> groups;  // CLAVE by ABREV
};

// Every row of every lookup table is read; of the teaching loads only those of a subject
// and group pair that a lesson names are kept.
Lookups BuildLookups(const ScheduleTables& tables, const SolutionRows& solution) {
  Lookups lookups;
  {
    worktables::Table& t = tables.loads;
    const std::size_t casig = t.FieldIndex("CASIG"), cgrup = t.FieldIndex("CGRUP"),
                      clave = t.FieldIndex("CLAVE"), curso = t.FieldIndex("CLAVECURSO");
    for (t.First(); !t.Eof(); t.Next()) {
      const std::string subject = t.GetText(casig);
      const std::string group = t.GetText(cgrup);
      LoadKeys keys{t.GetText(clave), t.GetText(curso)};
      const auto subject_id = solution.SubjectId(subject);
      const auto group_id = subject_id ? solution.GroupId(group) : std::nullopt;
      if (group_id) lookups.loads.Add(LoadPair(*subject_id, *group_id), std::move(keys));
    }
  }
  {
    worktables::Table& t = tables.subjects;
    const std::size_t cod = t.FieldIndex("COD"), codtarea = t.FieldIndex("CODTAREA");
    for (t.First(); !t.Eof(); t.Next()) lookups.tasks.Add(t.GetText(cod), t.GetText(codtarea));
  }
  {
    worktables::Table& t = tables.slots;
    const std::size_t diho = t.FieldIndex("DIHO"), marco = t.FieldIndex("MARCO"),
                      dia = t.FieldIndex("DIA"), coddiho = t.FieldIndex("CODDIHO"),
                      desde = t.FieldIndex("HORADESDE"), hasta = t.FieldIndex("HORAHASTA");
    for (t.First(); !t.Eof(); t.Next()) {
      const std::string slot_key = t.GetText(diho);
      const std::string frame = t.GetText(marco);
      std::string key = PairKey(slot_key, frame);
      if (lookups.slots.Find(key) != nullptr) continue;
      SlotRow row{t.GetText(dia), t.GetText(coddiho), {}, {}, {}};
      row.start_minutes = Minutes(t.GetText(desde), "HORADESDE", slot_key, frame, row.error);
      row.end_minutes = Minutes(t.GetText(hasta), "HORAHASTA", slot_key, frame, row.error);
      lookups.slots.Add(std::move(key), std::move(row));
    }
  }
  {
    worktables::Table& t = tables.groups;
    const std::size_t abrev = t.FieldIndex("ABREV"), clave = t.FieldIndex("CLAVE");
    for (t.First(); !t.Eof(); t.Next()) lookups.groups.Add(t.GetText(abrev), t.GetText(clave));
  }
  return lookups;
}

// The teacher whose lessons are being written, as the report names it.
struct TeacherInfo {
  std::size_t ordinal = 0;  // row of PROFT, from 1
  std::string key;          // X_EMPLEADO
  std::string name;         // NOMBRE
  std::string code;         // ABREV
};

// A lesson written with a key it could not map back: `value` of `field` was looked up in
// `table` and not found, so `left_empty` stays empty (or takes its default).
void NoteUnmapped(ScheduleSummary& summary, const TeacherInfo& teacher, const std::string& day,
                  int hour, const char* table, const char* field, const std::string& value,
                  const char* left_empty) {
  summary.entries.push_back(ReportEntry{
      EntryKind::kUnmappedKey, table, teacher.ordinal, teacher.key, teacher.name, field, value,
      "la lecci\xF3n del d\xED"
      "a " +
          day + ", hora " + std::to_string(hour) + " del profesor '" + teacher.code +
          "': " + field + " '" + value + "' no est\xE1 en " + table + "; " + left_empty});
}

// The subject's own activity code, for a lesson whose TAREA is blank: "1" when the
// subject has none, or a blank one.
struct ActivityOfSubject {
  bool found = false;  // the subject is in ASIGNOMT
  std::string_view code;
};

// The lookups of the lessons by the solution's text ids: each text, or each day, hour and
// frame, is looked up once, the first time a lesson names it, and its answer kept.
class LessonLookups {
 public:
  LessonLookups(const Lookups& lookups, const SolutionRows& solution)
      : lookups_(lookups),
        solution_(solution),
        blank_(solution.TextCount(), kNotYet),
        activity_of_(solution.TextCount()),
        group_key_of_(solution.TextCount()) {}

  const LoadKeys* Load(const SolutionRow& row) const {
    return lookups_.loads.Find(LoadPair(row.subject, row.group));
  }

  // Whether a text is empty once its blanks are trimmed.
  bool IsBlank(std::uint32_t id) {
    if (blank_[id] == kNotYet) blank_[id] = AllTrim(solution_.Text(id)).empty() ? 1 : 0;
    return blank_[id] == 1;
  }

  const ActivityOfSubject& ActivityOf(std::uint32_t subject) {
    std::optional<ActivityOfSubject>& activity = activity_of_[subject];
    if (!activity) {
      const std::string* task = lookups_.tasks.Find(solution_.Text(subject));
      const bool none = task == nullptr || AllTrim(*task).empty();
      activity = ActivityOfSubject{task != nullptr, none ? kNoActivity : std::string_view(*task)};
    }
    return *activity;
  }

  // The slot row of the lesson's day and hour (DIHO, the day's text followed by the hour)
  // in its frame, or null.
  const SlotRow* Slot(const SolutionRow& row) {
    const auto [it, added] = slot_of_.try_emplace(SlotOf{row.day, row.frame, row.hour}, nullptr);
    if (added) {
      const std::string slot_key = solution_.Text(row.day) + std::to_string(row.hour);
      it->second = lookups_.slots.Find(PairKey(slot_key, solution_.Text(row.frame)));
    }
    return it->second;
  }

  // The group's CLAVE, or null.
  const std::string* GroupKey(std::uint32_t group) {
    std::optional<const std::string*>& key = group_key_of_[group];
    if (!key) key = lookups_.groups.Find(solution_.Text(group));
    return *key;
  }

 private:
  static constexpr std::int8_t kNotYet = -1;
  static constexpr std::string_view kNoActivity = "1";
  struct SlotOf {
    std::uint32_t day, frame;
    std::int32_t hour;
    bool operator==(const SlotOf&) const = default;
  };
  struct SlotOfHash {
    std::size_t operator()(const SlotOf& key) const {
      return std::hash<std::uint64_t>()(((std::uint64_t{key.day} << 32) | key.frame) * 31 +
                                        static_cast<std::uint32_t>(key.hour));
    }
  };

  const Lookups& lookups_;
  const SolutionRows& solution_;
  std::vector<std::int8_t> blank_;
  std::vector<std::optional<ActivityOfSubject>> activity_of_;
  std::vector<std::optional<const std::string*>> group_key_of_;
  std::unordered_map<SlotOf, const SlotRow*, SlotOfHash> slot_of_;
};

// The entry of the lessons of a code that no teacher has.
ReportEntry UnknownTeacherEntry(const std::string& code, std::size_t count) {
  return ReportEntry{EntryKind::kUnknownTeacherRows,
                     "SOLUC",
                     0,
                     code,
                     {},
                     "PROF",
                     std::to_string(count),
                     std::to_string(count) + (count == 1 ? " lecci\xF3n" : " lecciones") +
                         " de SOLUC con PROF '" + code +
                         "', que ning\xFAn profesor de PROFT tiene: no se escriben"};
}

}  // namespace

ScheduleSummary AssembleSchedule(const ScheduleTables& tables, const PeriodDates& dates,
                                 OutputDocument& output) {
  worktables::Table& teachers = tables.teachers;
  const std::size_t x_empleado = teachers.FieldIndex("X_EMPLEADO"),
                    f_tomapos = teachers.FieldIndex("F_TOMAPOS"),
                    abrev = teachers.FieldIndex("ABREV"), nombre = teachers.FieldIndex("NOMBRE");
  // The teachers' codes first: the solution's rows of other codes are only counted.
  std::unordered_set<std::string> teacher_codes;
  for (teachers.First(); !teachers.Eof(); teachers.Next()) {
    teacher_codes.insert(teachers.GetText(abrev));
  }
  const SolutionRows solution = SolutionRows::Read(
      tables.solution, [&](const std::string& code) { return teacher_codes.contains(code); });
  const Lookups lookups = BuildLookups(tables, solution);
  LessonLookups lesson_lookups(lookups, solution);
  const std::string empty;
  const std::string empty_time = ClockToMinutes("");

  ScheduleSummary summary;
  TeacherInfo teacher;
  for (teachers.First(); !teachers.Eof(); teachers.Next()) {
    const std::string code = teachers.GetText(abrev);
    solution.CheckReadable(code);
    const auto lessons = solution.LessonsOf(code);
    teacher = {teacher.ordinal + 1, teachers.GetText(x_empleado), teachers.GetText(nombre), code};
    TeacherGroup& group =
        output.AddTeacher(lessons.size(), teacher.key, teachers.GetText(f_tomapos));
    ++summary.teachers;
    if (const std::size_t unplaced = solution.UnplacedOf(code)) {
      summary.unplaced += unplaced;
      summary.entries.push_back(
          ReportEntry{EntryKind::kUnplacedRow, "SOLUC", teacher.ordinal, teacher.key, teacher.name,
                      "PROF", code,
                      std::to_string(unplaced) + (unplaced == 1 ? " fila" : " filas") +
                          " de SOLUC con DIA 0: Velorim no las coloc\xF3 y no se escriben"});
    }
    if (lessons.empty()) {
      summary.entries.push_back(ReportEntry{EntryKind::kTeacherWithoutLessons, "PROFT",
                                            teacher.ordinal, teacher.key, teacher.name, "ABREV",
                                            code, "el profesor no tiene lecciones en SOLUC"});
    }

    // A solver writes the sessions of one teaching load one after another: a lesson with
    // the subject and group of the lesson before takes that lesson's teaching load again
    // instead of looking it up (the same texts give the same rows).
    const SolutionRow* before = nullptr;
    const LoadKeys* load = nullptr;
    for (const SolutionRow& row : lessons) {
      const bool same_load =
          before != nullptr && before->subject == row.subject && before->group == row.group;
      before = &row;
      LessonFields fields;

      const std::string& day = solution.Text(row.day);
      if (!same_load) load = lesson_lookups.Load(row);
      if (load == nullptr) {
        ++summary.without_load;
        NoteUnmapped(summary, teacher, day, row.hour, "ASIGT", "CASIG/CGRUP",
                     solution.Text(row.subject) + "/" + solution.Text(row.group),
                     "X_MATERIAOMG y X_OFERTAMATRIG quedan vac\xEDos");
      }
      fields.subject_key = load ? std::string_view(load->subject_key) : empty;
      fields.course_key = load ? std::string_view(load->course_key) : empty;

      // The solution's activity code; a blank one is the subject's own, and a lesson
      // without any is activity "1".
      if (!lesson_lookups.IsBlank(row.task)) {
        fields.activity_code = solution.Text(row.task);
      } else {
        const ActivityOfSubject& activity = lesson_lookups.ActivityOf(row.subject);
        if (!activity.found) {
          NoteUnmapped(summary, teacher, day, row.hour, "ASIGNOMT", "COD",
                       solution.Text(row.subject), "X_ACTIVIDAD es \"1\"");
        }
        fields.activity_code = activity.code;
      }

      const SlotRow* slot = lesson_lookups.Slot(row);
      if (slot == nullptr) {
        ++summary.without_slot;
        NoteUnmapped(summary, teacher, day, row.hour, "DIASHORAST", "DIHO/MARCO",
                     day + std::to_string(row.hour) + "/" + solution.Text(row.frame),
                     "N_DIASEMANA y X_TRAMO quedan vac\xEDos, N_HORINI y N_HORFIN 0");
        fields.day = fields.slot_code = empty;
        fields.start_minutes = fields.end_minutes = empty_time;
      } else {
        if (!slot->error.empty()) throw RunError(slot->error);
        fields.day = slot->day;
        fields.slot_code = slot->slot_code;
        fields.start_minutes = slot->start_minutes;
        fields.end_minutes = slot->end_minutes;
      }

      fields.room = lesson_lookups.IsBlank(row.room) ? empty : solution.Text(row.room);

      const std::string* group_key = lesson_lookups.GroupKey(row.group);
      if (group_key == nullptr) {
        ++summary.without_group;
        NoteUnmapped(summary, teacher, day, row.hour, "GRUPOST", "ABREV", solution.Text(row.group),
                     "X_UNIDAD queda vac\xEDo");
      }
      fields.group_key = group_key ? *group_key : empty;

      fields.start_date = dates.start;
      fields.end_date = dates.end;
      group.AddLesson(fields);
      ++summary.lessons;
    }
  }

  // One entry a code, in the order of the codes; there may be millions of them, so the
  // entries are made only as the report is written.
  const std::shared_ptr<const CodeCounts> unknown = solution.UnknownTeacherLessons();
  summary.unknown_teacher = unknown->Total();
  if (unknown->Size() > 0) {
    summary.entry_series.push_back(
        {EntryKind::kUnknownTeacherRows, unknown->Size(), [unknown](std::size_t i) {
           return UnknownTeacherEntry(std::string(unknown->Code(i)), unknown->Count(i));
         }});
  }
  return summary;
}

}  // namespace tv

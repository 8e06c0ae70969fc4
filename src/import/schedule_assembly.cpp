#include "import/schedule_assembly.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "import/clock_minutes.h"
#include "import/first_match_index.h"
#include "import/lesson_notes.h"
#include "import/solution_rows.h"
#include "util/flat_index.h"
#include "util/run_error.h"
#include "util/text.h"
#include "util/whole_number.h"
#include "worktables/table_layouts.h"

namespace tv {
namespace {

namespace group_table = worktables::group_table;
namespace room_table = worktables::room_table;
namespace slot_table = worktables::slot_table;
namespace subject_table = worktables::subject_table;
namespace teacher_table = worktables::teacher_table;
namespace teaching_load_table = worktables::teaching_load_table;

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
  // Where the report shows it: its row of the week and its day, 1 to 7 (0: none).
  std::uint16_t period = Timetable::kNoPeriod;
  std::uint8_t day_number = 0;
  std::string when;  // "lunes, 08:00-08:55"
};

// A row of ASIGNOMT, by COD.
struct SubjectRow {
  std::string task;  // CODTAREA
  std::string name;  // NOMBRE
  bool activity = false;
};

// A row of GRUPOST, by ABREV.
struct GroupRow {
  std::string key;  // CLAVE
  std::uint32_t index = 0;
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

// A whole number of a work table's field, or nothing.
std::optional<int> WholeOrNothing(const std::string& text) {
  try {
    return ParseInteger(AllTrim(text));
  } catch (const RunError&) {
    return std::nullopt;
  }
}

// The position of a field the report reads, if the table has it: tables edited by hand
// may lack a field that no key depends on.
std::optional<std::size_t> OptionalField(const worktables::Table& table, std::string_view name) {
  for (std::size_t i = 0; i < table.Fields().size(); ++i) {
    if (EqualIgnoringAsciiCase(table.Fields()[i].name, name)) return table.FieldIndex(name);
  }
  return std::nullopt;
}

std::string TextOr(const worktables::Table& table, std::optional<std::size_t> field) {
  return field ? table.GetText(*field) : std::string();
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
  LoadIndex loads;                           // by CASIG and CGRUP
  FirstMatchIndex<SubjectRow> subjects;      // by COD
  FirstMatchIndex<SlotRow> slots;            // by DIHO and MARCO
  FirstMatchIndex<GroupRow> groups;          // by ABREV
  FirstMatchIndex<std::uint32_t> rooms;      // into room_rows, by ABREV
  std::vector<Timetable::Place> group_rows;  // GRUPOST, in table order
  std::vector<Timetable::Place> room_rows;   // AULAT, in table order
  std::vector<Timetable::Period> periods;    // the rows of the week, in time order
};

// The rows of the week: each frame and hour of the slot rows once, in time order. Gives
// each slot row of a day of the week its row.
void NumberPeriods(Lookups& lookups, std::vector<std::pair<SlotRow, Timetable::Period>>& rows) {
  std::vector<const Timetable::Period*> ordered;
  std::set<std::pair<std::string, int>> seen;
  for (const auto& [row, period] : rows) {
    if (row.day_number != 0 && seen.emplace(period.frame, period.hour).second) {
      ordered.push_back(&period);
    }
  }
  // The clock texts are "hh:mm", which sort as their times.
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) {
    return std::tie(a->start, a->end, a->frame, a->hour) <
           std::tie(b->start, b->end, b->frame, b->hour);
  });
  if (ordered.size() >= Timetable::kNoPeriod) ordered.resize(Timetable::kNoPeriod - 1);
  std::map<std::pair<std::string, int>, std::uint16_t> number;
  for (const Timetable::Period* period : ordered) {
    number.emplace(std::pair{period->frame, period->hour},
                   static_cast<std::uint16_t>(lookups.periods.size()));
    lookups.periods.push_back(*period);
  }
  for (auto& [row, period] : rows) {
    const auto found = number.find({period.frame, period.hour});
    if (row.day_number != 0 && found != number.end()) row.period = found->second;
  }
}

// Every row of every lookup table is read; of the teaching loads only those of a subject
// and group pair that a lesson names are kept.
Lookups BuildLookups(const ScheduleTables& tables, const SolutionRows& solution) {
  Lookups lookups;
  {
    worktables::Table& t = tables.loads;
    const std::size_t casig = t.FieldIndex(teaching_load_table::kCAsig),
                      cgrup = t.FieldIndex(teaching_load_table::kCGrup),
                      clave = t.FieldIndex(teaching_load_table::kClave),
                      curso = t.FieldIndex(teaching_load_table::kClaveCurso);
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
    const std::size_t cod = t.FieldIndex(subject_table::kCod),
                      codtarea = t.FieldIndex(subject_table::kCodTarea);
    const auto nombre = OptionalField(t, subject_table::kNombre),
               estarea = OptionalField(t, subject_table::kEsTarea);
    for (t.First(); !t.Eof(); t.Next()) {
      lookups.subjects.Add(t.GetText(cod), SubjectRow{t.GetText(codtarea), TextOr(t, nombre),
                                                      TextOr(t, estarea) == "T"});
    }
  }
  {
    worktables::Table& t = tables.slots;
    const std::size_t diho = t.FieldIndex(slot_table::kDiho),
                      marco = t.FieldIndex(slot_table::kMarco),
                      dia = t.FieldIndex(slot_table::kDia),
                      coddiho = t.FieldIndex(slot_table::kCodDiho),
                      desde = t.FieldIndex(slot_table::kHoraDesde),
                      hasta = t.FieldIndex(slot_table::kHoraHasta);
    const auto hora = OptionalField(t, slot_table::kHora),
               textohor = OptionalField(t, slot_table::kTextoHor);
    // The first row of each DIHO and MARCO, with its row of the week.
    std::vector<std::pair<SlotRow, Timetable::Period>> rows;
    std::vector<std::string> keys;
    FirstMatchIndex<bool> seen;
    for (t.First(); !t.Eof(); t.Next()) {
      const std::string slot_key = t.GetText(diho);
      const std::string frame = t.GetText(marco);
      std::string key = PairKey(slot_key, frame);
      if (!seen.Add(key, true)) continue;
      SlotRow row;
      row.day = t.GetText(dia);
      row.slot_code = t.GetText(coddiho);
      const std::string start = t.GetText(desde), end = t.GetText(hasta);
      row.start_minutes = Minutes(start, "HORADESDE", slot_key, frame, row.error);
      row.end_minutes = Minutes(end, "HORAHASTA", slot_key, frame, row.error);
      row.when = DayName(row.day) + ", " + start + "-" + end;
      const std::optional<int> day = WholeOrNothing(row.day);
      const std::optional<int> hour = WholeOrNothing(TextOr(t, hora));
      if (day && *day >= 1 && *day <= 7 && hour) row.day_number = static_cast<std::uint8_t>(*day);
      rows.emplace_back(std::move(row), Timetable::Period{frame, hour.value_or(0),
                                                          TextOr(t, textohor), start, end});
      keys.push_back(std::move(key));
    }
    NumberPeriods(lookups, rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      lookups.slots.Add(std::move(keys[i]), std::move(rows[i].first));
    }
  }
  {
    worktables::Table& t = tables.groups;
    const std::size_t abrev = t.FieldIndex(group_table::kAbrev),
                      clave = t.FieldIndex(group_table::kClave);
    const auto descrip = OptionalField(t, group_table::kDescrip);
    for (t.First(); !t.Eof(); t.Next()) {
      const auto index = static_cast<std::uint32_t>(lookups.group_rows.size());
      Timetable::Place group{t.GetText(abrev), AllTrim(TextOr(t, descrip)), t.GetText(clave), true};
      lookups.groups.Add(group.code, GroupRow{group.key, index});
      lookups.group_rows.push_back(std::move(group));
    }
  }
  {
    worktables::Table& t = tables.rooms;
    const std::size_t abrev = t.FieldIndex(room_table::kAbrev);
    const auto nombre = OptionalField(t, room_table::kNombre);
    for (t.First(); !t.Eof(); t.Next()) {
      const auto index = static_cast<std::uint32_t>(lookups.room_rows.size());
      Timetable::Place room{t.GetText(abrev), TextOr(t, nombre), {}, true};
      lookups.rooms.Add(room.code, index);
      lookups.room_rows.push_back(std::move(room));
    }
  }
  return lookups;
}

// The subject's own activity code, for a lesson whose TAREA is blank: "1" when the
// subject has none, or a blank one.
struct ActivityOfSubject {
  const SubjectRow* row = nullptr;  // the subject's row of ASIGNOMT, if any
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
        group_of_(solution.TextCount()),
        room_of_(solution.TextCount()) {}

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
      const SubjectRow* row = lookups_.subjects.Find(solution_.Text(subject));
      const bool none = row == nullptr || AllTrim(row->task).empty();
      activity = ActivityOfSubject{row, none ? kNoActivity : std::string_view(row->task)};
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

  // The group's row, or null.
  const GroupRow* Group(std::uint32_t group) {
    std::optional<const GroupRow*>& row = group_of_[group];
    if (!row) row = lookups_.groups.Find(solution_.Text(group));
    return *row;
  }

  // The room's row of AULAT, or null.
  const std::uint32_t* Room(std::uint32_t room) {
    std::optional<const std::uint32_t*>& row = room_of_[room];
    if (!row) row = lookups_.rooms.Find(solution_.Text(room));
    return *row;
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
  std::vector<std::optional<const GroupRow*>> group_of_;
  std::vector<std::optional<const std::uint32_t*>> room_of_;
  std::unordered_map<SlotOf, const SlotRow*, SlotOfHash> slot_of_;
};

// The timetable the report shows, filled as the lessons are written: subjects, and the
// group and room codes no row has, are added the first time a lesson names them.
class TimetableBuilder {
 public:
  TimetableBuilder(Lookups& lookups, const SolutionRows& solution, const PeriodDates& dates)
      : timetable_(std::make_shared<Timetable>()),
        solution_(solution),
        subject_of_(solution.TextCount(), Timetable::kNone),
        unknown_group_of_(solution.TextCount(), Timetable::kNone),
        unknown_room_of_(solution.TextCount(), Timetable::kNone) {
    timetable_->groups = std::move(lookups.group_rows);
    timetable_->rooms = std::move(lookups.room_rows);
    timetable_->periods = lookups.periods;
    timetable_->start_date = dates.start;
    timetable_->end_date = dates.end;
  }

  void AddTeacher(const TeacherInfo& teacher) {
    timetable_->teachers.push_back({teacher.code, teacher.key, teacher.name});
  }

  std::uint32_t Subject(std::uint32_t id, const SubjectRow* row) {
    std::uint32_t& index = subject_of_[id];
    if (index == Timetable::kNone) {
      index = static_cast<std::uint32_t>(timetable_->subjects.size());
      timetable_->subjects.push_back({solution_.Text(id), row ? row->name : std::string(),
                                      row != nullptr, row != nullptr && row->activity});
    }
    return index;
  }

  // A group or room of the lesson: its row, or the code no row has (kNone when blank).
  std::uint32_t Group(std::uint32_t id, const GroupRow* row, bool blank) {
    if (row) return row->index;
    return blank ? Timetable::kNone : Unknown(id, unknown_group_of_, timetable_->groups);
  }
  std::uint32_t Room(std::uint32_t id, const std::uint32_t* row, bool blank) {
    if (row) return *row;
    return blank ? Timetable::kNone : Unknown(id, unknown_room_of_, timetable_->rooms);
  }

  void AddLesson(const Timetable::Lesson& lesson, const std::string& when) {
    if (lesson.flags & Timetable::kLostSlot) {
      timetable_->unslotted.emplace_back(static_cast<std::uint32_t>(timetable_->lessons.size()),
                                         when);
    }
    timetable_->lessons.push_back(lesson);
  }
  void AddUnplaced(const Timetable::Unplaced& row) { timetable_->unplaced.push_back(row); }

  std::shared_ptr<Timetable> Take() { return std::move(timetable_); }

 private:
  std::uint32_t Unknown(std::uint32_t id, std::vector<std::uint32_t>& of,
                        std::vector<Timetable::Place>& places) {
    if (of[id] == Timetable::kNone) {
      of[id] = static_cast<std::uint32_t>(places.size());
      places.push_back({solution_.Text(id), {}, {}, false});
    }
    return of[id];
  }

  std::shared_ptr<Timetable> timetable_;
  const SolutionRows& solution_;
  std::vector<std::uint32_t> subject_of_;  // by the solution's text id
  std::vector<std::uint32_t> unknown_group_of_;
  std::vector<std::uint32_t> unknown_room_of_;
};

}  // namespace

ScheduleSummary AssembleSchedule(const ScheduleTables& tables, const PeriodDates& dates,
                                 OutputDocument& output, bool keep_timetable) {
  worktables::Table& teachers = tables.teachers;
  const std::size_t x_empleado = teachers.FieldIndex(teacher_table::kXEmpleado),
                    f_tomapos = teachers.FieldIndex(teacher_table::kFTomaPos),
                    abrev = teachers.FieldIndex(teacher_table::kAbrev),
                    nombre = teachers.FieldIndex(teacher_table::kNombre);
  // The teachers' codes first: the solution's rows of other codes are only counted.
  std::unordered_set<std::string> teacher_codes;
  for (teachers.First(); !teachers.Eof(); teachers.Next()) {
    teacher_codes.insert(teachers.GetText(abrev));
  }
  const SolutionRows solution = SolutionRows::Read(
      tables.solution, [&](const std::string& code) { return teacher_codes.contains(code); });
  Lookups lookups = BuildLookups(tables, solution);
  LessonLookups lesson_lookups(lookups, solution);
  std::optional<TimetableBuilder> timetable;
  if (keep_timetable) timetable.emplace(lookups, solution, dates);
  const std::string empty;
  const std::string empty_time = ClockToMinutes("");

  ScheduleSummary summary;
  TeacherInfo teacher;
  for (teachers.First(); !teachers.Eof(); teachers.Next()) {
    const std::string code = teachers.GetText(abrev);
    solution.CheckReadable(code);
    const auto lessons = solution.LessonsOf(code);
    teacher = {teacher.ordinal + 1, teachers.GetText(x_empleado), teachers.GetText(nombre), code};
    const auto teacher_index = static_cast<std::uint32_t>(teacher.ordinal - 1);
    TeacherGroup& group =
        output.AddTeacher(lessons.size(), teacher.key, teachers.GetText(f_tomapos));
    ++summary.teachers;
    if (timetable) timetable->AddTeacher(teacher);
    TeacherNotes notes(teacher, summary.entries);
    if (const auto unplaced = solution.UnplacedOf(code); !unplaced.empty()) {
      summary.unplaced += unplaced.size();
      std::string what, rows;
      for (const SolutionRow& row : unplaced) {
        const std::string& group_code = solution.Text(row.group);
        const std::string& subject_code = solution.Text(row.subject);
        const ActivityOfSubject& subject = lesson_lookups.ActivityOf(row.subject);
        const std::string& subject_name =
            subject.row && !subject.row->name.empty() ? subject.row->name : subject_code;
        what += Joined({what.empty() ? "" : "; ", subject_name,
                        lesson_lookups.IsBlank(row.group) ? "" : " con ", group_code});
        rows += (rows.empty() ? "" : ", ") + std::to_string(row.row);
        if (timetable) {
          timetable->AddUnplaced({teacher_index, row.row,
                                  timetable->Subject(row.subject, subject.row),
                                  timetable->Group(row.group, lesson_lookups.Group(row.group),
                                                   lesson_lookups.IsBlank(row.group))});
        }
      }
      notes.Unplaced(unplaced.size(), what, rows);
    }
    if (lessons.empty()) notes.NoLessons();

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
      std::uint8_t flags = 0;

      const std::string& day = solution.Text(row.day);
      const ActivityOfSubject& subject = lesson_lookups.ActivityOf(row.subject);
      const bool activity = subject.row != nullptr && subject.row->activity;
      if (activity) flags |= Timetable::kActivity;
      if (!same_load) load = lesson_lookups.Load(row);
      if (load == nullptr && !activity) flags |= Timetable::kLostSubject;
      fields.subject_key = load ? std::string_view(load->subject_key) : empty;
      fields.course_key = load ? std::string_view(load->course_key) : empty;

      // The solution's activity code; a blank one is the subject's own, and a lesson
      // without any is activity "1".
      fields.activity_code = lesson_lookups.IsBlank(row.task)
                                 ? subject.code
                                 : std::string_view(solution.Text(row.task));

      const SlotRow* slot = lesson_lookups.Slot(row);
      if (slot == nullptr) {
        flags |= Timetable::kLostSlot;
        fields.day = fields.slot_code = empty;
        fields.start_minutes = fields.end_minutes = empty_time;
      } else {
        if (!slot->error.empty()) throw RunError(slot->error);
        fields.day = slot->day;
        fields.slot_code = slot->slot_code;
        fields.start_minutes = slot->start_minutes;
        fields.end_minutes = slot->end_minutes;
      }

      const bool no_room = lesson_lookups.IsBlank(row.room);
      fields.room = no_room ? empty : solution.Text(row.room);
      const std::uint32_t* room = no_room ? nullptr : lesson_lookups.Room(row.room);
      if (no_room) flags |= Timetable::kNoRoom;
      if (!no_room && room == nullptr) flags |= Timetable::kUnknownRoom;

      const GroupRow* group_row = lesson_lookups.Group(row.group);
      const bool no_group = lesson_lookups.IsBlank(row.group);
      if (group_row == nullptr && !(activity && no_group)) flags |= Timetable::kLostGroup;
      fields.group_key = group_row ? std::string_view(group_row->key) : empty;

      fields.start_date = dates.start;
      fields.end_date = dates.end;
      group.AddLesson(fields);
      ++summary.lessons;

      summary.activity_lessons += activity ? 1 : 0;
      summary.without_load += (flags & Timetable::kLostSubject) ? 1 : 0;
      summary.without_slot += (flags & Timetable::kLostSlot) ? 1 : 0;
      summary.without_group += (flags & Timetable::kLostGroup) ? 1 : 0;
      summary.without_room += no_room ? 1 : 0;
      // When Velorim placed a lesson whose day and hour match no slot row.
      const std::string lost_when = slot ? std::string()
                                         : "d\xED"
                                           "a " +
                                               day + ", hora " + std::to_string(row.hour);
      if (flags & (Timetable::kLostKey | Timetable::kActivity | Timetable::kNoRoom)) {
        const std::string& subject_code = solution.Text(row.subject);
        LessonWords words;
        words.row = row.row;
        words.subject =
            subject.row && !subject.row->name.empty() ? subject.row->name : subject_code;
        words.group = no_group ? std::string_view() : solution.Text(row.group);
        words.when = slot ? slot->when : lost_when;
        words.flags = flags;
        words.subject_code = subject_code;
        words.group_code = solution.Text(row.group);
        words.room_code = solution.Text(row.room);
        words.day = day;
        words.frame = solution.Text(row.frame);
        words.hour = row.hour;
        notes.Lesson(words, subject_code);
      }
      if (timetable) {
        Timetable::Lesson lesson{};
        lesson.teacher = teacher_index;
        lesson.row = row.row;
        lesson.subject = timetable->Subject(row.subject, subject.row);
        lesson.group = timetable->Group(row.group, group_row, no_group);
        lesson.room = timetable->Room(row.room, room, no_room);
        lesson.period = slot ? slot->period : Timetable::kNoPeriod;
        lesson.day = slot ? slot->day_number : 0;
        lesson.flags = flags;
        timetable->AddLesson(lesson, lost_when);
      }
    }
    notes.Finish();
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
  if (timetable) summary.timetable = timetable->Take();
  return summary;
}

}  // namespace tv

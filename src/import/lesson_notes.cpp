/*
 * Turns the lessons of one teacher, and of teachers missing from the teacher list, into report
 * entries whose Spanish texts say what will reach Ortelia. TeacherNotes::Lesson is called once per
 * lesson. Each lesson with a lost key becomes its own kUnmappedKey entry at once. Activity lessons
 * and lessons without a room are only tallied in activities_, without_room_ and
 * without_room_list_. Finish turns those tallies into entries, so they come after the per-lesson
 * ones. Unplaced and NoLessons add their teacher-level entries directly.
 */
#include "import/lesson_notes.h"

#include "util/text.h"
#include "util/timetable.h"

namespace tv {

namespace {

std::string Quoted(std::string_view text) { return Joined({"'", text, "'"}); }

// "1 lección", "3 lecciones".
std::string Lessons(std::size_t count) {
  // Only a count of exactly 1 takes the singular, so 0 reads "0 lecciones".
  return std::to_string(count) + (count == 1 ? " lecci\xF3n" : " lecciones");
}

// "a", "a y b", "a, b y c".
std::string Listed(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Only the separator before the last part is " y "; the others are ", ". With one part no
    // separator is written, and an empty vector gives an empty text.
    if (i > 0) text += i + 1 == parts.size() ? " y " : ", ";
    text += parts[i];
  }
  return text;
}

// "Matemáticas con 1º ESO A", or the subject alone.
std::string What(const LessonWords& lesson) {
  return lesson.group.empty() ? std::string(lesson.subject)
                              : Joined({lesson.subject, " con ", lesson.group});
}

}  // namespace

std::string DayName(const std::string& day) {
  // Only a one-character day is passed to WeekdayName, as its digit value. A longer day, or one
  // WeekdayName returns null for, becomes "día " plus the text: "12" gives "día 12".
  const char* name = day.size() == 1 ? WeekdayName(day[0] - '0') : nullptr;
  return name ? std::string(name)
              : "d\xED"
                "a " +
                    day;
}

void TeacherNotes::Lesson(const LessonWords& lesson, std::string_view activity_code) {
  using T = Timetable;
  if (lesson.flags & T::kActivity) {
    Activity* activity = nullptr;
    // Each code is pushed only when no entry matches it, so at most one entry can match and the
    // scan finds that one.
    for (Activity& a : activities_) {
      if (a.code == activity_code) activity = &a;
    }
    if (activity == nullptr) {
      activities_.push_back({std::string(activity_code), std::string(lesson.subject), 0});
      // The pointer is taken right after push_back and used before any other insertion, so it
      // cannot dangle.
      activity = &activities_.back();
    }
    ++activity->count;
  }
  if (lesson.flags & T::kNoRoom) {
    ++without_room_;
    // Each lesson adds "when (what)" to the list, with "; " between lessons, for the single entry
    // Finish writes.
    without_room_list_ +=
        Joined({without_room_list_.empty() ? "" : "; ", lesson.when, " (", What(lesson), ")"});
  }
  // A lesson with no bit of kLostKey set gets no entry of its own here.
  if ((lesson.flags & T::kLostKey) == 0) return;

  std::vector<std::string> lost, detail, fields, values;
  if (lesson.flags & T::kLostSlot) {
    lost.emplace_back(
        "sin d\xED"
        "a ni tramo horario");
    // The slot key is the day text followed by the hour's digits: day "3" and hour 2 give "32".
    const std::string slot_key = std::string(lesson.day) + std::to_string(lesson.hour);
    detail.push_back(Joined({"DIASHORAST: ninguna fila con DIHO ", Quoted(slot_key), " y MARCO ",
                             Quoted(lesson.frame),
                             " (N_DIASEMANA y X_TRAMO vac\xEDos, N_HORINI y N_HORFIN 0)"}));
    fields.emplace_back("DIA/HORA/MARCO");
    values.push_back(Joined({lesson.day, "/", std::to_string(lesson.hour), "/", lesson.frame}));
  }
  if (lesson.flags & T::kLostSubject) {
    lost.emplace_back("sin materia ni curso");
    detail.push_back(
        Joined({"ASIGT: ninguna fila con CASIG ", Quoted(lesson.subject_code), " y CGRUP ",
                Quoted(lesson.group_code), " (X_MATERIAOMG y X_OFERTAMATRIG vac\xEDos)"}));
    fields.emplace_back("ASIG/CODGRUPO");
    values.push_back(Joined({lesson.subject_code, "/", lesson.group_code}));
  }
  if (lesson.flags & T::kLostGroup) {
    lost.emplace_back("sin unidad");
    detail.push_back(Joined(
        {"GRUPOST: ninguna fila con ABREV ", Quoted(lesson.group_code), " (X_UNIDAD vac\xEDo)"}));
    fields.emplace_back("CODGRUPO");
    values.emplace_back(lesson.group_code);
  }
  if (lesson.flags & T::kUnknownRoom) {
    lost.push_back("con una dependencia que no est\xE1 en la lista de dependencias (" +
                   Quoted(lesson.room_code) + ")");
    detail.push_back(Joined({"AULAT: ninguna fila con ABREV ", Quoted(lesson.room_code),
                             " (X_DEPENDENCIA se escribe igual)"}));
    fields.emplace_back("AULA");
    values.emplace_back(lesson.room_code);
  }
  std::string detail_text;
  for (const std::string& part : detail) detail_text += (detail_text.empty() ? "" : "; ") + part;
  std::string field_text, value_text;
  // Fields and values are pushed in pairs by each branch above, so index i pairs a field with its
  // value. For example, "DIA/HORA/MARCO, AULA" pairs with "3/2/M, A1".
  for (std::size_t i = 0; i < fields.size(); ++i) {
    field_text += (i ? ", " : "") + fields[i];
    value_text += (i ? ", " : "") + values[i];
  }
  // One entry per lesson gathers every lost key. Listed joins them into the summary sentence, and
  // detail_text names the table row each one lacked.
  ReportEntry entry{EntryKind::kUnmappedKey,
                    "SOLUC",
                    lesson.row,
                    {},
                    teacher_.name,
                    std::move(field_text),
                    std::move(value_text),
                    Joined({"La lecci\xF3n de ", What(lesson), " del ", lesson.when,
                            " llegar\xE1 a Ortelia ", Listed(lost), "."})};
  entry.detail = std::move(detail_text);
  entries_.push_back(std::move(entry));
}

// Count picks singular or plural in both texts. The rows text is written into the detail as given.
void TeacherNotes::Unplaced(std::size_t count, const std::string& what, const std::string& rows) {
  ReportEntry entry{
      EntryKind::kUnplacedRow,
      "PROFT",
      teacher_.ordinal,
      teacher_.key,
      teacher_.name,
      "DIA",
      "0",
      Joined({"Velorim dej\xF3 sin colocar ", std::to_string(count),
              count == 1 ? " sesi\xF3n de este profesor" : " sesiones de este profesor", " (", what,
              ")", count == 1 ? ": no llega a Ortelia." : ": no llegan a Ortelia."})};
  entry.detail =
      Joined({"SOLUC: ", std::to_string(count), count == 1 ? " fila" : " filas", " con PROF ",
              Quoted(teacher_.code), " y DIA 0 (", count == 1 ? "fila " : "filas ", rows, ")"});
  entry.count = count;
  entries_.push_back(std::move(entry));
}

void TeacherNotes::NoLessons() {
  ReportEntry entry{EntryKind::kTeacherWithoutLessons,
                    "PROFT",
                    teacher_.ordinal,
                    teacher_.key,
                    teacher_.name,
                    "ABREV",
                    teacher_.code,
                    "El profesor no tiene ninguna lecci\xF3n en el horario de Velorim: Ortelia lo "
                    "recibe sin horario."};
  entry.detail = "SOLUC: ninguna fila con PROF " + Quoted(teacher_.code);
  entries_.push_back(std::move(entry));
}

// Activities are reported in the order they first appeared, one entry each. A single without-room
// entry follows only when at least one such lesson was counted.
void TeacherNotes::Finish() {
  for (const Activity& activity : activities_) {
    ReportEntry entry{EntryKind::kActivityLessons,
                      "PROFT",
                      teacher_.ordinal,
                      teacher_.key,
                      teacher_.name,
                      "ASIG",
                      activity.code,
                      Joined({Lessons(activity.count), " de la actividad ", activity.name, "."})};
    entry.detail = "SOLUC.ASIG " + Quoted(activity.code) +
                   " es una actividad de ASIGNOMT (ESTAREA): sin fila en ASIGT ni unidad";
    entry.count = activity.count;
    entries_.push_back(std::move(entry));
  }
  if (without_room_ > 0) {
    ReportEntry entry{EntryKind::kLessonsWithoutRoom,
                      "PROFT",
                      teacher_.ordinal,
                      teacher_.key,
                      teacher_.name,
                      "AULA",
                      {},
                      Joined({"Velorim no dio dependencia a ", Lessons(without_room_),
                              " de este profesor: ", without_room_list_, "."})};
    entry.detail = "SOLUC.AULA en blanco: X_DEPENDENCIA vac\xEDo";
    entry.count = without_room_;
    entries_.push_back(std::move(entry));
  }
}

// The lesson count doubles as the entry's value. Row 0 and an empty teacher name mark a teacher
// absent from PROFT, identified only by code.
ReportEntry UnknownTeacherEntry(const std::string& code, std::size_t lessons) {
  ReportEntry entry{EntryKind::kUnknownTeacherRows,
                    "SOLUC",
                    0,
                    code,
                    {},
                    "PROF",
                    std::to_string(lessons),
                    Joined({"Velorim tiene ", Lessons(lessons),
                            " de un profesor con el c\xF3"
                            "digo ",
                            Quoted(code), ", que no est\xE1 en la lista de profesores",
                            lessons == 1 ? ": no llega a Ortelia." : ": no llegan a Ortelia."})};
  entry.detail = "SOLUC.PROF " + Quoted(code) + " no est\xE1 en PROFT.ABREV";
  return entry;
}

}  // namespace tv

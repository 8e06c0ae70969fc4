// What the import tells its user about one teacher's lessons, in the report's words: each
// lesson that reaches Ortelia without one of its keys (one entry a lesson, whatever it
// lost), the lessons of activities and those without a room (one entry each per teacher,
// with their number), the sessions Velorim did not place, a teacher without lessons, and
// the lessons of teacher codes that no teacher has. Texts are code page 1252.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "util/report_entry.h"

namespace tv {

// The teacher whose lessons are being written, as the report names it.
struct TeacherInfo {
  std::size_t ordinal = 0;  // row of PROFT, from 1
  std::string key;          // X_EMPLEADO
  std::string name;         // NOMBRE
  std::string code;         // ABREV
};

// One lesson as the report speaks of it.
struct LessonWords {
  std::uint32_t row = 0;     // the row of SOLUC, from 1
  std::string_view subject;  // the subject's or activity's name, or its code
  std::string_view group;    // the group's code, empty when it has none
  std::string when;          // "lunes, 08:00-08:55", or "día 3, hora 5"
  std::uint8_t flags = 0;    // Timetable::Flag bits
  // The codes the lesson names, for the technical detail.
  std::string_view subject_code, group_code, room_code, day, frame;
  int hour = 0;
};

// The sentences of one teacher's lessons; Finish adds the entries grouped per teacher.
class TeacherNotes {
 public:
  TeacherNotes(const TeacherInfo& teacher, std::vector<ReportEntry>& entries)
      : teacher_(teacher), entries_(entries) {}

  // Notes what a lesson lost (its entry, when it lost a key), that it is an activity's
  // (`activity` naming the activity by its code) and that it has no room.
  void Lesson(const LessonWords& lesson, std::string_view activity_code);
  // The rows of the teacher's code that Velorim did not place, with what they are.
  void Unplaced(std::size_t count, const std::string& what, const std::string& rows);
  // The teacher has no lesson at all.
  void NoLessons();
  // Adds the entries of the activities and of the lessons without room.
  void Finish();

 private:
  struct Activity {
    std::string code;
    std::string name;
    std::size_t count = 0;
  };
  const TeacherInfo& teacher_;
  std::vector<ReportEntry>& entries_;
  std::vector<Activity> activities_;  // in the order they first come
  std::size_t without_room_ = 0;
  std::string without_room_list_;
};

// The entry of the lessons of a teacher code that no teacher of PROFT has.
ReportEntry UnknownTeacherEntry(const std::string& code, std::size_t lessons);

// The day of the week of a day number: "lunes" for 1 to "domingo" for 7; "día N" for
// any other.
std::string DayName(const std::string& day);

}  // namespace tv

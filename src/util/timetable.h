// The timetable an import hands to Ortelia, as its report shows it: every lesson written to
// the result file, teacher by teacher in the order of the result, with where it stands in
// the week and the teacher, subject or activity, group and room it names; the rows of the
// week (the chosen frames' time slots); and what each lesson lost on its way back. Kept
// compact, a few numbers a lesson, since a big school has hundreds of thousands of lessons;
// the texts are stored once each. Texts are code page 1252.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tv {

// The day of the week of a day number, as Velorim numbers them: "lunes" for 1 to "domingo"
// for 7; nullptr for any other. Code page 1252.
inline const char* WeekdayName(int day) {
  static const char* const kNames[] = {"lunes",
                                       "martes",
                                       "mi\xE9rcoles",
                                       "jueves",
                                       "viernes",
                                       ("s\xE1"
                                        "bado"),
                                       "domingo"};
  return day >= 1 && day <= 7 ? kNames[day - 1] : nullptr;
}

struct Timetable {
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  // A teacher group of the result, in its order (a row of PROFT).
  struct Teacher {
    std::string code;  // ABREV
    std::string key;   // X_EMPLEADO
    std::string name;  // NOMBRE
  };
  // A subject or an activity, by its code in the solution (ASIG).
  struct Subject {
    std::string code;
    std::string name;       // NOMBRE of its first row in ASIGNOMT; empty when it has none
    bool known = false;     // ASIGNOMT has the code
    bool activity = false;  // that row is an activity's (ESTAREA)
  };
  // A group or a room: the rows of GRUPOST or AULAT in table order (`known`), then the codes
  // of the solution that no row has.
  struct Place {
    std::string code;  // ABREV, or the solution's code
    std::string name;  // a group's DESCRIP, a room's NOMBRE
    std::string key;   // a group's CLAVE
    bool known = false;
  };
  // A row of the week: a time slot of a chosen frame, the same on every day.
  struct Period {
    std::string frame;  // MARCO
    int hour = 0;       // HORA
    std::string text;   // TEXTOHOR
    std::string start;  // HORADESDE
    std::string end;    // HORAHASTA
  };

  // What a lesson reaches Ortelia without, or with: bits of Lesson::flags.
  enum Flag : std::uint8_t {
    kLostSlot = 1,     // its day and hour match no slot row: no day, slot or times
    kLostSubject = 2,  // a subject's lesson without teaching load: no subject or course key
    kLostGroup = 4,    // its group code is no group's (an activity's blank group is none)
    kUnknownRoom = 8,  // its room code is no room of AULAT (written all the same)
    kNoRoom = 16,      // Velorim gave it no room
    kActivity = 32,    // an activity's lesson
  };
  // The flags that make a lesson one that lost a key.
  static constexpr std::uint8_t kLostKey = kLostSlot | kLostSubject | kLostGroup | kUnknownRoom;

  struct Lesson {
    std::uint32_t teacher;   // into teachers
    std::uint32_t row;       // the row of SOLUC, from 1
    std::uint32_t subject;   // into subjects
    std::uint32_t group;     // into groups, or kNone (blank)
    std::uint32_t room;      // into rooms, or kNone (blank)
    std::uint16_t period;    // into periods, or kNoPeriod
    std::uint8_t day;        // 1 (Monday) to 7; 0 when it has no slot row
    std::uint8_t flags = 0;  // Flag bits
  };
  static constexpr std::uint16_t kNoPeriod = 0xFFFF;

  // A row of SOLUC of a teacher's code that Velorim did not place (DIA 0).
  struct Unplaced {
    std::uint32_t teacher;  // into teachers: every teacher of that code
    std::uint32_t row;      // the row of SOLUC, from 1
    std::uint32_t subject;  // into subjects
    std::uint32_t group;    // into groups, or kNone
  };

  std::vector<Teacher> teachers;
  std::vector<Subject> subjects;
  std::vector<Place> groups;
  std::vector<Place> rooms;
  std::vector<Period> periods;  // in time order: by start, then end, then frame and hour
  // Every lesson of the result: those of each teacher together, in the result's order.
  std::vector<Lesson> lessons;
  // The rows Velorim did not place, teacher by teacher.
  std::vector<Unplaced> unplaced;
  // When the lessons whose day and hour match no slot row were placed, as Velorim says
  // ("día 3, hora 5"), by their place in lessons.
  std::vector<std::pair<std::uint32_t, std::string>> unslotted;
  std::string start_date, end_date;  // FECINI and FECFIN, the same for every lesson
};

}  // namespace tv

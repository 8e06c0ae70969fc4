// What a solution uses of the work tables (every distinct teacher, subject, group, room,
// slot and frame code of SOLUC), and whether each still means the same in other tables: the
// comparison of the tables a solution was solved against with the tables an import would map
// it with. A code means what the import would write for it: a teacher code its teachers'
// keys, a group code its group key, a subject and group its teaching load's keys (and, for a
// lesson without an activity code, the subject's activity), a room code its room's name, a
// day, hour and frame number its slot row.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "import/solution_rows.h"
#include "worktables/table.h"

namespace tv {

// The open tables a solution's codes are looked up in.
struct CodeTables {
  worktables::Table& teachers;  // PROFT
  worktables::Table& groups;    // GRUPOST
  worktables::Table& loads;     // ASIGT
  worktables::Table& subjects;  // ASIGNOMT
  worktables::Table& rooms;     // AULAT
  worktables::Table& slots;     // DIASHORAST
};

// A code of the solution whose meaning changed, in the user's words (code page 1252).
struct ChangedCode {
  enum class Kind { kTeacher, kRoom, kGroup, kSubject, kSlot };
  Kind kind = Kind::kTeacher;
  std::string field;  // the SOLUC field or fields: "PROF", "ASIG/CODGRUPO", "DIA/HORA/MARCO"...
  std::string code;   // its value in SOLUC: "GMJ", "MAT/1A", "1/3/0"
  std::string then;   // what it meant in the tables it was solved against
  std::string now;    // what it means in the tables of now
  std::size_t lessons = 0;  // lessons of the solution that use it

  bool operator==(const ChangedCode&) const = default;
};

struct UsageChanges {
  std::size_t lessons = 0;          // lessons of the solution (rows with a day)
  std::size_t changed_lessons = 0;  // lessons with at least one change below
  std::size_t other_teacher = 0;    // lessons that would go to another teacher (or to none)
  std::size_t other_room = 0;
  std::size_t other_group = 0;
  std::size_t other_subject = 0;
  std::size_t lost_slot = 0;       // lessons whose slot would be another one, or none
  std::vector<ChangedCode> codes;  // every changed code, those of most lessons first

  bool Unchanged() const { return changed_lessons == 0; }
};

// Compares what `solution` uses between the tables it was solved against (`then`) and the
// tables of now. Reads every row of the tables; throws RunError when one cannot be read.
UsageChanges CompareSolutionUsage(const SolutionRows& solution, const CodeTables& then,
                                  const CodeTables& now);

// What ChangedCode::Kind counts, for messages: "profesor", "dependencia"...
const char* ChangedCodeWhat(ChangedCode::Kind kind);

}  // namespace tv

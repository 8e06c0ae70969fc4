// One thing a run decided that a person would want to know: a record it left out, a code
// it numbered, a text it cut, a lesson that lost a key... Each entry names the data block
// or table, the record (its position, key and name), what happened in a sentence a school
// secretary understands (`reason`), and apart from it the technical detail: the table,
// field and code concerned (`detail`). What a report says of each kind (its severity, its
// label, the sentence that explains its situation once for all its entries) is the
// report's own vocabulary (report/entry_kinds.h). Texts are code page 1252, like every
// text of the core.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace tv {

// In the order a summary lists them, within each severity: the most urgent first.
enum class EntryKind {
  kFolderNotLocked,     // the work folder could not be locked: read without its lock
  kCodeChangedMeaning,  // a code that now names a different key than at the last export
  // The export.
  kSkippedRecord,       // a block record that wrote no row, and why
  kRepeatedSubject,     // a subject whose name is in the subject table already: one row
  kNumberedCode,        // a code made unique by a number: which name got which code
  kCutText,             // a text longer than its field, stored cut to the field's width
  kUnknownCourseKey,    // a course key the level table lacks ("Niv")
  kGroupWithoutCourse,  // a group whose course key matches no course
  kLoadWithoutSubject,  // a subject record whose name matches no subject row: no loads
  kLoadWithoutGroups,   // a subject record whose course has no group: no loads
  kFrameNotChosen,      // a time frame of the file that the timetable does not use
  kSlotLeftOut,         // a time slot of a frame that was not chosen
  kFrameWithoutSlots,   // a chosen time frame that has no time slot: no hours in the timetable
  kOddSlotTime,         // a slot that ends before it starts, or runs past midnight
  // What changed since the last export.
  kFirstExport,         // there were no tables to compare with
  kOldTableUnreadable,  // a table being replaced could not be read for the comparison
  kKeyAdded,            // a key the replaced table did not have
  kKeyRemoved,          // a key of the replaced table that is gone
  // The import.
  kSolutionCodeChanged,       // a code of SOLUC that means something else than when solved
  kTablesChangedSinceExport,  // tables another program changed after they were put in place
  kOtherYear,                 // the exchange file's year code is not that of the tables
  kSolutionOfEarlierTables,   // SOLUC was solved against earlier tables that mean the same
  kTablesOfBackupSet,         // the tables were read from a backup set
  kTablesWithoutRecord,       // tables without a generation record: nothing to check
  kEarlierResultKept,         // the result file replaced was kept, and where
  kUnplacedRow,               // a solution row with day 0: no lesson
  kUnmappedKey,               // a lesson written with a key it could not map back
  kUnknownTeacherRows,        // solution rows of a code that no teacher has
  kTeacherWithoutLessons,
  kUncountedSolutionRows,  // solution rows beyond the count in its header: not read
  kNoLessons,              // the solution gave no lesson at all: a result without timetable
  kActivityLessons,        // lessons of an activity: no teaching load and no group, as meant
  kLessonsWithoutRoom,     // lessons Velorim gave no room
};

struct ReportEntry {
  ReportEntry() = default;
  ReportEntry(EntryKind kind, std::string block, std::size_t record, std::string key,
              std::string name, std::string field, std::string value, std::string reason,
              std::string detail = {})
      : kind(kind),
        block(std::move(block)),
        record(record),
        key(std::move(key)),
        name(std::move(name)),
        field(std::move(field)),
        value(std::move(value)),
        reason(std::move(reason)),
        detail(std::move(detail)) {}

  EntryKind kind = EntryKind::kSkippedRecord;
  std::string block;       // the data block, or the table, the entry is about
  std::size_t record = 0;  // position of the block record or table row, from 1; 0: none
  std::string key;         // the record's key
  std::string name;        // the record's name
  std::string field;       // the field concerned, if any
  std::string value;       // the value concerned (a numbered code, a cut text, ...)
  std::string reason;      // what happened, a sentence in the user's words
  std::string detail;      // the technical detail: tables, fields and codes
  std::string before;      // what a code named before (a code that now names another key)
  std::size_t count = 1;   // how many things the entry stands for (lessons, rows)

  bool operator==(const ReportEntry&) const = default;
};

// Entries of one kind that a run keeps in a compact form because there may be millions of
// them: `count` entries, the i-th made by `entry(i)` only as the report is written. Each
// stands for one thing (its own `count` is 1) and tells its own situation, naming its key
// in its reason: a report counts a series without making its entries, and never puts one
// of them on a line with another entry.
struct EntrySeries {
  EntryKind kind = EntryKind::kSkippedRecord;
  std::size_t count = 0;
  std::function<ReportEntry(std::size_t)> entry;
};

}  // namespace tv

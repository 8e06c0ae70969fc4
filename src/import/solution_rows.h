// Velorim's solution (SOLUC) read once, in table order, its lessons grouped by teacher
// code. A teacher's rows are those whose PROF equals the teacher code exactly, letter
// case included, in table order; rows whose DIA reads as the whole number 0 are no
// lessons and are left out. A lesson is a compact record of numbers: each text is stored
// once and named by its number, so the memory grows with the lessons by a few bytes each
// and with the different texts, never with a string per row. The lessons of codes that no
// teacher has are only counted, per code, in fewer bytes than a lesson.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "util/flat_index.h"
#include "worktables/table.h"

namespace tv {

// One solved lesson; the texts are ids into the owning SolutionRows.
struct SolutionRow {
  std::uint32_t subject;  // ASIG
  std::uint32_t group;    // CODGRUPO
  std::uint32_t task;     // TAREA
  std::uint32_t room;     // AULA
  std::uint32_t day;      // DIA, as its text
  std::uint32_t frame;    // first character of MARCO (empty when MARCO is)
  std::int32_t hour;      // HORA, as a whole number
  std::uint32_t row;      // the row's place in the table, from 1
};

// Lessons counted per teacher code, in the order of the codes' bytes: how many lessons of
// SOLUC have each code. Millions of codes take a few bytes each besides their texts.
class CodeCounts {
 public:
  std::size_t Size() const { return counts_.size(); }
  std::string_view Code(std::size_t i) const {
    return std::string_view(texts_).substr(counts_[i].offset, counts_[i].length);
  }
  std::size_t Count(std::size_t i) const { return counts_[i].count; }
  // The lessons of all codes.
  std::size_t Total() const { return total_; }

 private:
  friend class SolutionRows;
  // Counts one more lesson of `code`.
  void Add(std::string_view code);
  // Puts the codes in order, each once.
  void Sort();

  struct CodeCount {
    std::uint64_t offset;  // of the code in texts_
    std::uint32_t length;
    std::uint32_t count;
  };
  std::string texts_;
  std::vector<CodeCount> counts_;
  std::size_t total_ = 0;
};

class SolutionRows {
 public:
  // Where the rows of one teacher code lie among all rows.
  struct Range {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
  };

  // Reads every row of the open solution table; `is_teacher` says of a code whether it is a
  // teacher's (without it, every code is). A DIA that is not a whole number, or the HORA of
  // a lesson that is not, is kept as the error of the row's teacher code. The lessons of
  // other codes are counted.
  static SolutionRows Read(worktables::Table& solution,
                           const std::function<bool(const std::string&)>& is_teacher = {});

  // Throws RunError, naming the table, the row and the field, when a row of this teacher
  // code has a DIA, or a lesson of it a HORA, that is not a whole number.
  void CheckReadable(const std::string& teacher_code) const;

  // The lessons of one teacher code, in table order (empty for an unknown code).
  std::span<const SolutionRow> LessonsOf(const std::string& teacher_code) const;
  const std::string& Text(std::uint32_t id) const { return texts_[id]; }
  // The number of texts: every id is below it.
  std::size_t TextCount() const { return texts_.size(); }
  // The id of an ASIG or a CODGRUPO text of a lesson, if a lesson has it.
  std::optional<std::uint32_t> SubjectId(const std::string& text) const {
    return IdOf(kSubject, text);
  }
  std::optional<std::uint32_t> GroupId(const std::string& text) const { return IdOf(kGroup, text); }

  // The lessons of the codes that no teacher has (rows whose DIA is 0, or whose DIA or HORA
  // is no whole number, are none).
  std::shared_ptr<const CodeCounts> UnknownTeacherLessons() const { return unknown_; }
  // The teacher codes that have lessons.
  std::vector<std::string> TeacherCodes() const;
  // The rows of a teacher code whose DIA is 0: Velorim did not place them. Only their
  // subject, group and row are read.
  std::span<const SolutionRow> UnplacedOf(const std::string& teacher_code) const;

 private:
  // The fields whose texts are kept; each has its own ids, so that the lookups of a
  // field with few different texts (days, frames) stay in a small table.
  enum TextField { kTeacher, kDay, kFrame, kSubject, kGroup, kTask, kRoom, kTextFields };

  // The id of a text of a field, given to it the first time it is seen.
  std::uint32_t Intern(TextField field, std::string text);
  std::optional<std::uint32_t> IdOf(TextField field, std::string_view text) const;
  std::optional<std::uint32_t> FindId(TextField field, std::uint64_t hash,
                                      std::string_view text) const;

  std::vector<std::string> texts_;
  FlatIndex ids_[kTextFields];  // text ids by the texts' hashes
  // Every lesson, those of each teacher code together and in table order.
  std::vector<SolutionRow> lessons_;
  // Where the lessons of a teacher code lie in lessons_, by the code's text id.
  std::vector<Range> lessons_of_text_;
  // The rows not placed the same way.
  std::vector<SolutionRow> unplaced_;
  std::vector<Range> unplaced_of_text_;
  std::unordered_map<std::string, std::string> error_of_teacher_;  // the first one
  std::shared_ptr<CodeCounts> unknown_ = std::make_shared<CodeCounts>();
};

}  // namespace tv

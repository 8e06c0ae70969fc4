/*
 * Reads the solution table in one pass into compact lesson records, then groups them by teacher
 * code. Read passes every kept text field through Intern, which gives each distinct text of a
 * field one id in the shared texts_ vector and finds it again through that field's hash index.
 * Rows whose code is not a teacher's are only tallied in CodeCounts, which Sort then orders and
 * merges. GroupByTeacher runs only after all rows are read, so LessonsOf, UnplacedOf and
 * TeacherCodes work on a fully built object, and CheckReadable replays the parse errors that Read
 * stored per teacher code.
 */
#include "import/solution_rows.h"

#include <algorithm>

#include "util/run_error.h"
#include "util/text.h"
#include "util/whole_number.h"
#include "worktables/table_layouts.h"

namespace tv {
namespace {

namespace solution_table = worktables::solution_table;

// A numeric field read as a whole number: an empty field reads as 0.
int ReadWhole(const std::string& text, const char* field, std::size_t row) {
  const std::string trimmed = AllTrim(text);
  if (trimmed.empty()) return 0;
  try {
    return ParseInteger(trimmed);
  } catch (const RunError& error) {
    throw RunError(error.message() + " (SOLUC, registro " + std::to_string(row) + ", campo " +
                   field + ")");
  }
}

// Puts the rows of each teacher code together, in table order within each (a counting
// sort); `of_text` says where the rows of each text id lie.
void GroupByTeacher(const std::vector<SolutionRow>& in_table_order,
                    const std::vector<std::uint32_t>& teacher_of, std::size_t text_count,
                    std::vector<SolutionRow>& grouped, std::vector<SolutionRows::Range>& of_text) {
  // A counting sort in three passes. In the first, each range's end counts the rows of its teacher
  // id. The vector is sized by every text id, because ids are shared across fields; ids of other
  // fields simply stay empty.
  of_text.assign(text_count, SolutionRows::Range{});
  for (const std::uint32_t teacher : teacher_of) ++of_text[teacher].end;
  std::uint32_t begin = 0;
  // Prefix sums turn the counts into start offsets, with end reset to begin to serve as a write
  // cursor. Example: teacher ids [2,0,2] give counts {1,0,2}, then ranges {0,0}, {1,1}, {1,1}.
  for (SolutionRows::Range& range : of_text) {
    const std::uint32_t count = range.end;
    range.begin = range.end = begin;
    begin += count;
  }
  grouped.resize(in_table_order.size());
  // Each row goes to its teacher's cursor, which then advances, so rows keep table order within a
  // teacher and end finishes one past the last. In the example the rows land at 1, 0 and 2, and id
  // 2 ends as {1,3}.
  for (std::size_t i = 0; i < in_table_order.size(); ++i) {
    grouped[of_text[teacher_of[i]].end++] = in_table_order[i];
  }
}

}  // namespace

void CodeCounts::Add(std::string_view code) {
  ++total_;
  // A solver writes a code's lessons one after another: a run of them is counted in one.
  if (!counts_.empty() && Code(counts_.size() - 1) == code) {
    ++counts_.back().count;
    return;
  }
  // A new run appends the code's bytes to texts_ and records where they lie. A code that comes
  // back after other codes gets a second entry, which Sort merges.
  counts_.push_back({texts_.size(), static_cast<std::uint32_t>(code.size()), 1});
  texts_ += code;
}

void CodeCounts::Sort() {
  std::stable_sort(counts_.begin(), counts_.end(), [&](const CodeCount& a, const CodeCount& b) {
    return std::string_view(texts_).substr(a.offset, a.length) <
           std::string_view(texts_).substr(b.offset, b.length);
  });
  // Each code once, with the counts of its runs together.
  std::size_t kept = 0;
  // Example: runs A:2, B:1, A:3 sort stably to A:2, A:3, B:1, and this loop merges them to A:5,
  // B:1.
  for (std::size_t i = 0; i < counts_.size(); ++i) {
    if (kept > 0 && Code(kept - 1) == Code(i)) {
      counts_[kept - 1].count += counts_[i].count;
    } else {
      counts_[kept++] = counts_[i];
    }
  }
  counts_.resize(kept);
  counts_.shrink_to_fit();
}

// Ids are positions in the one texts_ vector, so they are unique across fields. Each field
// searches only its own index, so the same text in two fields gets two ids.
std::uint32_t SolutionRows::Intern(TextField field, std::string text) {
  const std::uint64_t hash = std::hash<std::string_view>()(text);
  if (const auto id = FindId(field, hash, text)) return *id;
  const auto id = static_cast<std::uint32_t>(texts_.size());
  texts_.push_back(std::move(text));
  ids_[field].Add(hash, id);
  return id;
}

std::optional<std::uint32_t> SolutionRows::FindId(TextField field, std::uint64_t hash,
                                                  std::string_view text) const {
  return ids_[field].Find(hash, [&](std::uint32_t id) { return texts_[id] == text; });
}

std::optional<std::uint32_t> SolutionRows::IdOf(TextField field, std::string_view text) const {
  return FindId(field, std::hash<std::string_view>()(text), text);
}

SolutionRows SolutionRows::Read(worktables::Table& solution,
                                const std::function<bool(const std::string&)>& is_teacher) {
  SolutionRows rows;
  const std::size_t prof = solution.FieldIndex(solution_table::kProf);
  const std::size_t dia = solution.FieldIndex(solution_table::kDia);
  const std::size_t hora = solution.FieldIndex(solution_table::kHora);
  const std::size_t marco = solution.FieldIndex(solution_table::kMarco);
  const std::size_t asig = solution.FieldIndex(solution_table::kAsig);
  const std::size_t codgrupo = solution.FieldIndex(solution_table::kCodGrupo);
  const std::size_t tarea = solution.FieldIndex(solution_table::kTarea);
  const std::size_t aula = solution.FieldIndex(solution_table::kAula);

  // A solver writes a teacher's sessions one after another, so a field often holds the
  // text of the row before: that text's id is taken again without looking it up.
  struct LastText {
    explicit LastText(TextField of) : field(of) {}
    TextField field;
    std::string text;
    std::uint32_t id = 0;
    bool set = false;
  };
  auto id_of = [&rows](LastText& last, std::string text) {
    if (!last.set || text != last.text) {
      last.id = rows.Intern(last.field, text);
      last.text = std::move(text);
      last.set = true;
    }
    return last.id;
  };
  LastText last_prof{kTeacher}, last_day{kDay}, last_frame{kFrame}, last_subject{kSubject},
      last_group{kGroup}, last_task{kTask}, last_room{kRoom};

  // The lessons, and the rows not placed, in table order with their teacher codes; then
  // each grouped by teacher code.
  std::vector<SolutionRow> in_table_order, unplaced;
  std::vector<std::uint32_t> teacher_of, unplaced_teacher_of;
  in_table_order.reserve(solution.RecordCount());
  teacher_of.reserve(solution.RecordCount());
  std::uint32_t row_number = 0;
  // Whether the code of the row before is a teacher's.
  std::string last_code;
  bool last_is_teacher = false;
  for (solution.First(); !solution.Eof(); solution.Next()) {
    ++row_number;
    std::string code = solution.GetText(prof);
    // is_teacher is asked only when the code differs from the previous row's, so a run of one code
    // costs one call.
    if (row_number == 1 || code != last_code) {
      last_is_teacher = !is_teacher || is_teacher(code);
      last_code = code;
    }
    std::string day = solution.GetText(dia);
    SolutionRow row{};
    row.row = row_number;
    bool placed = true;
    try {
      // A blank or 0 DIA marks a row not placed, and its HORA is never read, so a bad HORA on such
      // a row raises no error.
      placed = ReadWhole(day, "DIA", row_number) != 0;
      if (placed) row.hour = ReadWhole(solution.GetText(hora), "HORA", row_number);
    } catch (const RunError& error) {
      // Any parse error skips the row. Only a teacher's code keeps it, and try_emplace keeps the
      // first error per code. Rows of other codes with bad numbers are neither kept nor counted.
      if (last_is_teacher) rows.error_of_teacher_.try_emplace(code, error.message());
      continue;
    }
    if (!last_is_teacher) {
      // A row not placed is no lesson.
      if (placed) rows.unknown_->Add(code);
      continue;
    }
    // Subject and group are read for placed and unplaced rows alike. Unplaced rows keep 0 in day,
    // frame, task, room and hour from the value-initialized row.
    row.subject = id_of(last_subject, solution.GetText(asig));
    row.group = id_of(last_group, solution.GetText(codgrupo));
    if (!placed) {
      unplaced_teacher_of.push_back(id_of(last_prof, std::move(code)));
      unplaced.push_back(row);
      continue;
    }
    row.day = id_of(last_day, std::move(day));
    row.frame = id_of(last_frame, LeftPart(solution.GetText(marco), 1));
    row.task = id_of(last_task, solution.GetText(tarea));
    row.room = id_of(last_room, solution.GetText(aula));
    teacher_of.push_back(id_of(last_prof, std::move(code)));
    in_table_order.push_back(row);
  }
  // Grouping waits until every text is interned: both range vectors are sized by the final text
  // count, so every teacher id indexes them.
  rows.unknown_->Sort();
  GroupByTeacher(in_table_order, teacher_of, rows.texts_.size(), rows.lessons_,
                 rows.lessons_of_text_);
  GroupByTeacher(unplaced, unplaced_teacher_of, rows.texts_.size(), rows.unplaced_,
                 rows.unplaced_of_text_);
  return rows;
}

void SolutionRows::CheckReadable(const std::string& teacher_code) const {
  const auto found = error_of_teacher_.find(teacher_code);
  if (found != error_of_teacher_.end()) throw RunError(found->second);
}

std::span<const SolutionRow> SolutionRows::LessonsOf(const std::string& teacher_code) const {
  const auto id = IdOf(kTeacher, teacher_code);
  if (!id) return {};
  const Range range = lessons_of_text_[*id];
  return std::span<const SolutionRow>(lessons_).subspan(range.begin, range.end - range.begin);
}

std::span<const SolutionRow> SolutionRows::UnplacedOf(const std::string& teacher_code) const {
  const auto id = IdOf(kTeacher, teacher_code);
  if (!id || *id >= unplaced_of_text_.size()) return {};
  const Range range = unplaced_of_text_[*id];
  return std::span<const SolutionRow>(unplaced_).subspan(range.begin, range.end - range.begin);
}

std::vector<std::string> SolutionRows::TeacherCodes() const {
  std::vector<std::string> codes;
  // Walks every text id, and those of other fields have empty ranges. Codes come out in the order
  // their ids were given, and codes with only unplaced rows are left out.
  for (std::size_t id = 0; id < lessons_of_text_.size(); ++id) {
    if (lessons_of_text_[id].end > lessons_of_text_[id].begin) codes.push_back(texts_[id]);
  }
  return codes;
}

}  // namespace tv

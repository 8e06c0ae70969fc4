/*
 * Keeps the result file that an import is about to replace, as a copy in a side folder whose name
 * carries a time mark, and removes the older copies. KeptMark recognises earlier copies of the
 * same result: the result's stem and a dot, then a run of digits and hyphens that IsSetName
 * accepts, then the same extension. KeepEarlierResult gathers those marks and asks NextMarkName
 * for a new mark from the current time mark and the marks already taken. It then links or copies
 * the file, sorts all copies newest first by AgeOfSetName, and deletes those past kKeptResults.
 */
#include "import/earlier_results.h"

#include <algorithm>
#include <string>
#include <vector>

#include "util/env.h"
#include "worktables/backup_sets.h"

namespace tv {

namespace fs = std::filesystem;

namespace {

using Native = fs::path::string_type;

// The time mark of a kept result's name (as the system spells names), when `name` is one of
// the kept results of `result_name`.
std::optional<std::string> KeptMark(const Native& name, const fs::path& result_name) {
  const Native stem = result_name.stem().native() + Native(1, '.');
  const Native extension = result_name.extension().native();
  // The name must be longer than stem plus extension, so that at least one mark character lies
  // between them; for result "R.xml", "R.1.xml" gets this far but "R..xml" does not.
  if (name.size() <= stem.size() + extension.size() || name.compare(0, stem.size(), stem) != 0 ||
      name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
    return std::nullopt;
  std::string mark;
  for (std::size_t i = stem.size(); i < name.size() - extension.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') {
      if (name[i] != '-') return std::nullopt;
    }
    mark += static_cast<char>(name[i]);
  }
  if (!worktables::IsSetName(mark)) return std::nullopt;
  return mark;
}

}  // namespace

std::optional<fs::path> KeepEarlierResult(const fs::path& result) {
  if (env::KindOfFile(result) != env::FileKind::kRegularFile) return std::nullopt;
  const fs::path folder = result.parent_path() / kEarlierResultsFolder;
  env::MakeFolder(folder);
  std::vector<std::pair<std::string, fs::path>> kept;  // by their marks
  for (const fs::path& file : env::FolderFiles(folder)) {
    if (auto mark = KeptMark(file.filename().native(), result.filename())) {
      kept.emplace_back(std::move(*mark), file);
    }
  }
  std::vector<std::string> marks;
  for (const auto& [mark, file] : kept) marks.push_back(mark);
  const std::string mark = worktables::NextMarkName(worktables::TimeMark(), marks);
  fs::path name = result.stem();
  name += "." + mark;
  name += result.extension();
  env::LinkOrCopyFile(result, folder / name);
  kept.emplace_back(mark, folder / name);

  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
    return worktables::AgeOfSetName(a.first) > worktables::AgeOfSetName(b.first);
  });
  // After the sort index 0 is the newest, so every index from kKeptResults on is an older copy.
  for (std::size_t i = kKeptResults; i < kept.size(); ++i) env::RemoveFile(kept[i].second);
  return folder / name;
}

}  // namespace tv

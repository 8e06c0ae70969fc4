// A backup set's description (copia.txt) and the set's folder name on any bytes: the first
// line names the folder inside CopiasTransVelor, the rest is its copia.txt, beside two
// tables. A description that reads is written back to the same description; the listing of
// the backup folder never fails, and calls the set complete only when its files are the
// ones its description lists.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "util/run_error.h"
#include "worktables/backup_sets.h"

namespace {

namespace fs = std::filesystem;
using tv::worktables::SetDescription;

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "backup set: %s\n", what);
    std::abort();
  }
}

bool Same(const SetDescription& a, const SetDescription& b) {
  return a.made == b.made && a.run == b.run && a.read == b.read && a.files == b.files;
}

// A name the file system can hold as one folder of the backup folder.
bool UsableName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.size() < 200 &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lf = input.find('\n');
  const std::string name(input.substr(0, lf));
  const std::string_view text = lf == std::string_view::npos ? "" : input.substr(lf + 1);

  const std::optional<SetDescription> description = SetDescription::Parse(text);
  if (description) {
    const std::optional<SetDescription> again = SetDescription::Parse(description->Serialize());
    Check(again && Same(*again, *description), "a description read and written again differs");
  }

  static const fs::path work = tv::testing_support::ScratchFolder("backup-set");
  tv::testing_support::EmptyFolder(work);
  if (!UsableName(name)) return 0;
  const fs::path set = work / tv::worktables::kBackupFolderName / name;
  std::error_code ec;
  fs::create_directories(set, ec);
  if (ec) return 0;
  tv::testing_support::WriteBytes(set / tv::worktables::kSetDescriptionName, std::string(text));
  tv::testing_support::WriteBytes(set / "PROFT.DBF", "teachers");
  tv::testing_support::WriteBytes(set / "ASIGT.DBF", "loads");

  std::vector<tv::worktables::BackupSet> sets;
  try {
    sets = tv::worktables::ListBackupSets(work);
  } catch (const tv::RunError& error) {
    tv::testing_support::CheckPlainMessage(error.message());
    return 0;
  }
  Check(sets.size() == 1, "the backup folder lists another number of entries");
  const tv::worktables::BackupSet& found = sets.front();
  Check(found.name == name, "the set is listed under another name");
  if (found.state == tv::worktables::SetState::kComplete) {
    Check(description && Same(found.description, *description),
          "a complete set has another description");
    std::vector<std::string> listed = found.description.files;
    std::sort(listed.begin(), listed.end());
    Check(listed == std::vector<std::string>({"ASIGT.DBF", "PROFT.DBF"}),
          "a complete set lists other files than it holds");
  } else {
    Check(!found.problem.empty(), "a set that is not complete says no why");
    tv::testing_support::CheckPlainMessage(found.problem);
  }
  return 0;
}

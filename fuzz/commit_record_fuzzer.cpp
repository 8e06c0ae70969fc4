// The commit record (.transvelor-commit) on any bytes: read back, written again, and found by
// the next run in a work folder that a stopped export left (old tables, staged new ones, a
// begun backup set). A record that reads is written back to the same record; the next run
// either finishes the commit or stops with a message of ours; a damaged record changes
// nothing; nothing outside the work folder is ever touched, nor a file of it that the record
// does not name (Velorim's solution).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz_support.h"
#include "util/run_error.h"
#include "worktables/backup_sets.h"
#include "worktables/folder_commit.h"

namespace {

namespace fs = std::filesystem;
using tv::worktables::CommitRecord;

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "commit record: %s\n", what);
    std::abort();
  }
}

// A work folder as a stopped export of an earlier version leaves it (its staging folder had
// the name alone, without a number): the old tables, the staging folder with the
// new ones, and the backup set it had begun.
void LayOut(const fs::path& work) {
  const fs::path staging = work / tv::worktables::kStagingFolderPrefix;
  const fs::path set = work / tv::worktables::kBackupFolderName / "20261211-170332";
  fs::create_directories(staging);
  fs::create_directories(set);
  const std::pair<const char*, const char*> old_tables[] = {
      {"PROFT.DBF", "old teachers"}, {"ASIGT.DBF", "old loads"}, {"JORNADAS.DBF", "old frames"}};
  for (const auto& [name, bytes] : old_tables) {
    tv::testing_support::WriteBytes(work / name, bytes);
    tv::testing_support::WriteBytes(set / name,
                                    bytes);  // the second names the stopped run had made
  }
  tv::testing_support::WriteBytes(work / "SOLUC.DBF", "the solution");
  tv::testing_support::WriteBytes(staging / "PROFT.DBF", "new teachers");
  tv::testing_support::WriteBytes(staging / "ASIGT.DBF", "new loads");
  tv::testing_support::WriteBytes(staging / "PERIODOS.DBF", "new periods");
  tv::worktables::SetDescription description;
  description.made = "11/12/2026 17:03:32";
  description.run = "exportaci\xF3n";
  description.read = "centro.xml";
  description.files = {"ASIGT.DBF", "JORNADAS.DBF", "PROFT.DBF"};
  tv::testing_support::WriteBytes(set / tv::worktables::kSetDescriptionDraftName,
                                  description.Serialize());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<CommitRecord> record = CommitRecord::Parse(text);
  if (record) {
    const std::string again = record->Serialize();
    const std::optional<CommitRecord> reread = CommitRecord::Parse(again);
    Check(reread.has_value(), "a record written from one that read does not read");
    Check(*reread == *record, "a record read, written and read again is another record");
  }

  static const fs::path root = tv::testing_support::ScratchFolder("commit");
  tv::testing_support::EmptyFolder(root);
  const fs::path work = root / "QTEMP";
  LayOut(work);
  tv::testing_support::WriteBytes(root / "beside.txt", "outside the work folder");
  tv::testing_support::WriteBytes(work / tv::worktables::kCommitRecordName, std::string(text));
  const tv::testing_support::Files before = tv::testing_support::AllFiles(root);
  try {
    tv::worktables::CompleteInterruptedCommit(work);
    Check(record.has_value(), "a damaged record was acted on");
    Check(!fs::exists(work / tv::worktables::kCommitRecordName), "the record stayed");
    Check(!fs::exists(work / tv::worktables::kStagingFolderPrefix), "the staging folder stayed");
  } catch (const tv::RunError& error) {
    tv::testing_support::CheckPlainMessage(error.message());
    if (!record)
      Check(tv::testing_support::AllFiles(root) == before, "a damaged record changed the folder");
  }
  const tv::testing_support::Files after = tv::testing_support::AllFiles(root);
  Check(after.count("beside.txt") == 1, "a file outside the work folder went");
  for (const auto& [name, bytes] : after) {
    Check(name == "beside.txt" || name.rfind("QTEMP/", 0) == 0,
          "a file appeared outside the work folder");
  }
  bool names_solution = false;
  if (record) {
    for (const auto& move : record->moves) names_solution |= move.target == "SOLUC.DBF";
    for (const std::string& name : record->drops) names_solution |= name == "SOLUC.DBF";
  }
  if (!names_solution) {
    Check(after.count("QTEMP/SOLUC.DBF") == 1 && after.at("QTEMP/SOLUC.DBF") == "the solution",
          "a file the record does not name changed");
  }
  return 0;
}

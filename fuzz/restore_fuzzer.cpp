// The restore of a hand-edited backup set: its copia.txt on any bytes, the set holding a file
// for each name the description lists (so that it reads as complete whenever it reads), in a
// work folder that holds an export's tables, Velorim's solution and a file of the user's. A
// restore either puts back exactly the set's tables, keeping those it replaced in a new set,
// or stops with a message of ours and changes nothing; Velorim's solution, the user's file
// and the restored set are never touched.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "export/restore_run.h"
#include "fuzz_support.h"
#include "util/run_error.h"
#include "util/text.h"
#include "worktables/backup_sets.h"
#include "worktables/generation_record.h"
#include "worktables/work_folder_lock.h"

namespace {

namespace fs = std::filesystem;
using tv::worktables::SetDescription;

constexpr const char* kSetName = "20261211-170332";

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "restore: %s\n", what);
    std::abort();
  }
}

// The plain files of the work folder itself, by name.
tv::testing_support::Files TopFiles(const tv::testing_support::Files& all) {
  tv::testing_support::Files top;
  for (const auto& [name, bytes] : all) {
    if (name.size() > 6 && name.rfind("QTEMP/", 0) == 0 && name.find('/', 6) == std::string::npos)
      top[name.substr(6)] = bytes;
  }
  // The folder's lock file, which any run makes where there is none, is none of its files.
  top.erase(tv::worktables::kLockFileName);
  return top;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  static const fs::path root = tv::testing_support::ScratchFolder("restore");
  tv::testing_support::EmptyFolder(root);
  const fs::path work = root / "QTEMP";
  const fs::path set = work / tv::worktables::kBackupFolderName / kSetName;
  fs::create_directories(set);
  for (const char* table : {"PROFT.DBF", "ASIGT.DBF", "PERIODOS.DBF", "diashorast.dbf"}) {
    tv::testing_support::WriteBytes(work / table, std::string("now ") + table);
  }
  tv::testing_support::WriteBytes(work / "SOLUC.DBF", "the solution");
  tv::testing_support::WriteBytes(work / "notas.txt", "the user's notes");
  tv::testing_support::WriteBytes(root / "beside.txt", "outside the work folder");
  tv::testing_support::WriteBytes(set / tv::worktables::kSetDescriptionName, text);
  const std::optional<SetDescription> description = SetDescription::Parse(text);
  if (description) {
    for (const std::string& name : description->files) {
      std::error_code ec;
      if (name.size() < 200 && name.find('\0') == std::string::npos) {
        std::ofstream(set / name, std::ios::binary) << "restored " << name;
      }
    }
  }
  const tv::testing_support::Files before = tv::testing_support::AllFiles(root);

  bool restored = false;
  try {
    const tv::RestoreResult result = tv::RestoreBackupSet(work, "");
    restored = true;
    Check(result.restored == kSetName, "another set was restored");
  } catch (const tv::RunError& error) {
    tv::testing_support::CheckPlainMessage(error.message());
  }
  const tv::testing_support::Files after = tv::testing_support::AllFiles(root);
  Check(after.count("beside.txt") == 1, "a file outside the work folder went");
  for (const auto& [name, bytes] : after) {
    Check(name == "beside.txt" || name.rfind("QTEMP/", 0) == 0,
          "a file appeared outside the work folder");
  }
  for (const auto& [name, bytes] : before) {
    if (name.rfind("QTEMP/" + std::string(tv::worktables::kBackupFolderName) + "/" + kSetName, 0) ==
            0 ||
        name == "QTEMP/SOLUC.DBF" || name == "QTEMP/notas.txt") {
      Check(after.count(name) == 1 && after.at(name) == bytes,
            "the solution, the user's file or the restored set changed");
    }
  }
  const tv::testing_support::Files now = TopFiles(after);
  if (!restored) {
    Check(now == TopFiles(before), "a refused restore changed the work folder");
    return 0;
  }
  Check(description.has_value(), "a set whose description does not read was restored");
  // The generation record in place after a restore is the restore's own, whatever the set held.
  const auto is_record = [](const std::string& name) {
    return tv::EqualIgnoringAsciiCase(name, tv::worktables::kGenerationRecordName);
  };
  for (const std::string& name : description->files) {
    if (is_record(name)) continue;
    bool found = false;
    for (const auto& [file, bytes] : now) {
      found |= tv::EqualIgnoringAsciiCase(file, name) && bytes == "restored " + name;
    }
    Check(found, "a table of the set is not in the work folder");
  }
  for (const auto& [file, bytes] : now) {
    if (file != "SOLUC.DBF" && file != "notas.txt" && !is_record(file) &&
        bytes.rfind("restored ", 0) != 0) {
      std::fprintf(stderr, "restore: %s\n", file.c_str());
      Check(false, "a table the set does not hold stayed in the work folder");
    }
  }
  return 0;
}

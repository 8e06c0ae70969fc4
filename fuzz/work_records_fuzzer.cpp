// The work folder's own small records on any bytes: the generation record
// (.transvelor-generation), the record of the result an import is writing (.transvelor-import)
// and the text a run leaves in the folder's lock file (.transvelor-lock). The first byte picks
// the record, the rest is its text:
//   0  the generation record as the bytes spell it, beside the tables of a small school: read
//      back, written again, and found by an import;
//   1  the same, but a record that reads has the id, the files, the generation replaced and
//      the solution stamp of the folder's own record, with the solution stamp made that of
//      the solution in the folder: the import walks back through the generations and the
//      backup sets, and what the record says of the export that built the tables is fuzzed;
//   2  the import's record, found by the next run of the folder;
//   3  the lock file's text, shown by a run that finds the folder held.
// A record that reads is written back to the same record; every run either finishes or stops
// with a message of ours; the import changes nothing in the work folder; the next run clears
// nothing but the temporary files beside the result a record names.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "import/import_run.h"
#include "util/run_error.h"
#include "worktables/generation_record.h"
#include "worktables/output_record.h"
#include "worktables/work_folder_lock.h"

#ifndef TV_SOURCE_DIR
#error "TV_SOURCE_DIR names the source folder (for the small school)"
#endif

namespace {

namespace fs = std::filesystem;
using tv::worktables::GenerationRecord;

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "work records: %s\n", what);
    std::abort();
  }
}

// The small school exported twice (so that the work folder has a generation record and a
// backup set with the generation before it), with a solution of its tables.
struct School : tv::testing_support::ExportedSchool {
  GenerationRecord record;  // the work folder's own, after the second export
};

const School& TheSchool() {
  static const School school = [] {
    School s{tv::testing_support::ExportedSmallSchool("work-records", 2), {}};
    fs::copy_file(fs::path(TV_SOURCE_DIR) / "fuzz" / "seeds" / "import" / "soluc.dbf",
                  s.run.work_folder / "SOLUC.DBF");
    const tv::worktables::FoundRecord found =
        tv::worktables::ReadGenerationRecord(s.run.work_folder);
    if (found.state != tv::worktables::FoundRecord::State::kFound) {
      std::fprintf(stderr, "the export of the small school left no generation record\n");
      std::abort();
    }
    s.record = found.record;
    return s;
  }();
  return school;
}

// Everything in the work folder but the lock file, which every run rewrites.
tv::testing_support::Files WorkFiles(const fs::path& work) {
  tv::testing_support::Files files = tv::testing_support::AllFiles(work);
  files.erase(tv::worktables::kLockFileName);
  return files;
}

void GenerationRecordAtImport(std::string_view text, bool stamp_solution) {
  const School& school = TheSchool();
  std::string stored(text);
  const std::optional<GenerationRecord> record = GenerationRecord::Parse(text);
  if (record) {
    const std::optional<GenerationRecord> again = GenerationRecord::Parse(record->Serialize());
    Check(again && *again == *record, "a generation record read and written again differs");
    if (stamp_solution) {
      GenerationRecord stamped = *record;
      stamped.id = school.record.id;
      stamped.previous = school.record.previous;
      stamped.files = school.record.files;
      stamped.solution = tv::worktables::StampSolution(school.run.work_folder);
      stored = stamped.Serialize();
    }
  } else if (stamp_solution) {
    return;
  }
  const fs::path work = school.run.work_folder;
  const std::string kept =
      tv::testing_support::AllFiles(work)[tv::worktables::kGenerationRecordName];
  tv::testing_support::WriteBytes(work / tv::worktables::kGenerationRecordName, stored);

  const tv::worktables::FoundRecord found = tv::worktables::ReadGenerationRecord(work);
  if (found.state == tv::worktables::FoundRecord::State::kDamaged) {
    tv::testing_support::CheckPlainMessage(found.problem);
  } else {
    Check(found.state == tv::worktables::FoundRecord::State::kFound,
          "a record in its place is taken for none");
    Check(GenerationRecord::Parse(stored) == found.record, "the record found is another");
  }

  const tv::testing_support::Files before = WorkFiles(work);
  tv::testing_support::FuzzUi ui(school.input);
  fs::path selected;
  const tv::RunReport report = tv::RunImportWith(school.run, ui, selected, {});
  if (!report.output_file.empty()) fs::remove(report.output_file);
  Check(WorkFiles(work) == before, "the import changed the work folder");
  tv::testing_support::WriteBytes(work / tv::worktables::kGenerationRecordName, kept);
}

void OutputRecordAtNextRun(std::string_view text) {
  const std::optional<fs::path> output = tv::worktables::ParseOutputRecord(text);
  if (output) {
    Check(
        tv::worktables::ParseOutputRecord(tv::worktables::SerializeOutputRecord(*output)) == output,
        "an import's record read and written again differs");
  }
  static const fs::path root = tv::testing_support::ScratchFolder("output-record");
  tv::testing_support::EmptyFolder(root);
  const fs::path work = root / "QTEMP";
  const fs::path results = root / "resultados";
  fs::create_directories(work);
  fs::create_directories(results);
  // A record naming a result elsewhere is taken to name one of that name in the results
  // folder: the next run must not clear files all over the machine the fuzzer runs on.
  std::string stored(text);
  std::string result_name;
  if (output) {
    const fs::path here = results / output->filename();
    // A name longer than a file system holds is read, and goes no further.
    if (output->filename().native().size() > 200) return;
    stored = tv::worktables::SerializeOutputRecord(here);
    result_name = here.filename().string();
    tv::testing_support::WriteBytes(here, "the result an earlier import wrote");
    std::string temporary = here.string();
    tv::testing_support::WriteBytes(fs::path(temporary + ".tmp1a2b3c"),
                                    "what a stopped import left");
  }
  tv::testing_support::WriteBytes(results / "ResultadoVelorotro.xml.tmp1a2b3c", "another result's");
  tv::testing_support::WriteBytes(results / "notas.txt", "the user's");
  tv::testing_support::WriteBytes(work / tv::worktables::kOutputRecordName, stored);

  try {
    tv::worktables::WorkFolderLock lock(work, "una importaci\xF3n",
                                        tv::worktables::FolderAccess::kReadsOnly);
    Check(lock.Held(), "a folder no other run holds is not locked");
  } catch (const tv::RunError& error) {
    tv::testing_support::CheckPlainMessage(error.message());
    return;
  }
  Check(!fs::exists(work / tv::worktables::kOutputRecordName), "the import's record stays");
  const tv::testing_support::Files left = tv::testing_support::AllFiles(results);
  Check(left.count("notas.txt") == 1 && (result_name == "ResultadoVelorotro.xml" ||
                                         left.count("ResultadoVelorotro.xml.tmp1a2b3c") == 1),
        "the next run cleared a file the record does not name");
  if (output) {
    Check(left.count(result_name) == 1, "the next run cleared the earlier result itself");
    Check(left.count(result_name + ".tmp1a2b3c") == 0, "what the stopped import left stays");
  }
}

void LockTextShownToSecondRun(std::string_view text) {
  const std::optional<tv::worktables::Holder> holder = tv::worktables::Holder::Parse(text);
  if (holder) {
    const std::optional<tv::worktables::Holder> again =
        tv::worktables::Holder::Parse(holder->Serialize());
    Check(again && again->run == holder->run && again->since == holder->since,
          "a holder's text read and written again differs");
  }
  static const fs::path work = tv::testing_support::ScratchFolder("lock-text");
  tv::testing_support::EmptyFolder(work);
  const fs::path lock_file = work / tv::worktables::kLockFileName;
  // Text left by a run that is over stops nobody.
  tv::testing_support::WriteBytes(lock_file, std::string(text));
  {
    tv::worktables::WorkFolderLock first(work, "una exportaci\xF3n",
                                         tv::worktables::FolderAccess::kChanges);
    Check(first.Held(), "text in a lock file no run holds stopped a run");
    // While it is held, the text says anything at all.
    tv::testing_support::WriteBytes(lock_file, std::string(text));
    try {
      tv::worktables::WorkFolderLock second(work, "una importaci\xF3n",
                                            tv::worktables::FolderAccess::kReadsOnly);
      Check(false, "a second run took a held folder");
    } catch (const tv::worktables::FolderInUse& refused) {
      tv::testing_support::CheckPlainMessage(refused.message());
      if (holder) {
        Check(refused.message().find(holder->run + ", desde " + holder->since) != std::string::npos,
              "a refused run does not say who holds the folder");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      GenerationRecordAtImport(text, false);
      break;
    case 1:
      GenerationRecordAtImport(text, true);
      break;
    case 2:
      OutputRecordAtNextRun(text);
      break;
    default:
      LockTextShownToSecondRun(text);
      break;
  }
  return 0;
}

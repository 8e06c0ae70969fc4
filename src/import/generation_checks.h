// What the import checks before it maps a solution, by the generation record of the tables it
// holds (worktables/generation_record.h):
// - the year: the exchange file chosen must have the year code of the file the tables were
//   exported from, unless the user says otherwise (--other-year, or yes to the question);
// - the solution's generation: a SOLUC.DBF that is still the file it was when the tables were
//   put in place was solved against an earlier generation, found by walking back through the
//   generations' records and the backup sets their commits made. When nothing the solution
//   uses means something else in the tables of now, the import goes on; when something does,
//   or that generation is no longer kept, it is refused, and the user may import with the
//   tables of that generation's set instead (--tables-of, or yes to the question).
// Tables without a record, and tables another program changed after they were put in place
// (their fingerprints no longer those of the record), are imported as before, with a note.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "import/import_run.h"
#include "import/solution_usage.h"
#include "util/busy_cursor.h"
#include "util/report_entry.h"
#include "util/user_interface.h"
#include "worktables/table.h"

namespace tv {

// What the import holds while it checks.
struct HeldTables {
  const std::filesystem::path& work_folder;
  // Where the tables are read from: the work folder, or the backup set --tables-of names.
  const std::filesystem::path& tables_folder;
  worktables::Table& solution;  // SOLUC, held
  const CodeTables& codes;      // the tables a lesson is mapped with, held
  // Every table the import reads besides the solution, held, and PERIODOS.DBF, read later.
  std::vector<const worktables::Table*> read;
  std::filesystem::path periods;
};

struct CheckOutcome {
  enum class Verdict {
    kGoOn,     // map the solution with the tables held
    kUseSet,   // map it with the tables of `set` instead (the user said so)
    kRefused,  // the run ends without writing anything, showing `message`
  };
  Verdict verdict = Verdict::kGoOn;
  std::string set;
  std::string message;  // why the run is refused, for the user once the folder is let go
  std::vector<ReportEntry> entries;  // what the checks found, for the run's report
};

// The checks, on the chosen exchange file `exchange_file` of year code `year_code`. A
// question stops the hourglass while it is asked. Throws RunError when a table cannot be
// read.
CheckOutcome CheckGenerations(const HeldTables& held, const std::filesystem::path& exchange_file,
                              const std::string& year_code, const ImportOptions& options,
                              UserInterface& ui, BusyCursor& busy);

// The folder of the backup set `set_name` of `work_folder`, whose tables an import reads.
// Throws RunError when there is no such complete set or its files are not those it kept.
std::filesystem::path TablesOfSet(const std::filesystem::path& work_folder,
                                  const std::string& set_name);

}  // namespace tv

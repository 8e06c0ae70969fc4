// The import run: turns Velorim's solution and the work tables of the last export into
// a new exchange file, "ResultadoVelor" + the input's name, beside the chosen file.
#pragma once

#include <filesystem>

#include "util/run_outcome.h"
#include "util/user_interface.h"

namespace tv {

// What the user said beforehand (the command line's options; the desktop programs ask
// instead when it matters), and what the run keeps for its report.
struct ImportOptions {
  // Import although the exchange file's year code is not that of the file the tables were
  // exported from.
  bool other_year = false;
  // Read the work tables from this backup set, not from the work folder (SOLUC still from
  // the work folder): the tables a solution was solved against, without restoring anything.
  std::string tables_of;
  // A finished run's report holds the timetable it wrote, for a report that shows it (it
  // takes a few dozen bytes a lesson).
  bool keep_timetable = false;
};

// `selected_file` as for RunExport. Errors are shown through `ui` and reported as
// kFailed; no output file is written then and an earlier one stays intact. A run the checks
// of the tables' generation refuse (the year, a solution solved against other tables) ends
// as kRefused and writes nothing either. The user is asked where an option would say yes.
RunReport RunImport(const RunFolders& folders, UserInterface& ui,
                    std::filesystem::path& selected_file);
// The same, with what the user said beforehand and what to keep for the report.
RunReport RunImportWith(const RunFolders& folders, UserInterface& ui,
                        std::filesystem::path& selected_file, const ImportOptions& options);

}  // namespace tv

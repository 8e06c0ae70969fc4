#include "import/import_run.h"

#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "exchange/block_reader.h"
#include "exchange/xml_document.h"
#include "exchange/xml_stream_writer.h"
#include "import/earlier_results.h"
#include "import/generation_checks.h"
#include "import/output_document.h"
#include "import/schedule_assembly.h"
#include "import/solution_table.h"
#include "util/busy_cursor.h"
#include "util/env.h"
#include "util/replacement_file.h"
#include "util/run_error.h"
#include "util/run_on_chosen_file.h"
#include "util/text.h"
#include "worktables/output_record.h"
#include "worktables/table.h"
#include "worktables/table_layouts.h"
#include "worktables/table_location.h"
#include "worktables/work_folder.h"
#include "worktables/work_folder_lock.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using worktables::OpenMode;
using worktables::Table;
using worktables::WorkFolder;

// The tables the import holds for exclusive use, in the order they are opened.
enum TableSlot { kSoluc, kGrupos, kCursos, kProf, kAulas, kNomAsg, kTramos, kAsig };
constexpr std::string_view kImportTables[] = {
    worktables::solution_table::kName,     worktables::group_table::kTable.name,
    worktables::course_table::kTable.name, worktables::teacher_table::kTable.name,
    worktables::room_table::kTable.name,   worktables::subject_table::kTable.name,
    worktables::slot_table::kTable.name,   worktables::teaching_load_table::kTable.name};

// Opens the eight tables in order: the solution from `work`, the others from `folder`. The
// vector closes those already open when a later one fails, and all of them when the run
// stops for any reason.
std::vector<Table> OpenImportTables(WorkFolder& work, WorkFolder& folder) {
  std::vector<Table> tables;
  tables.reserve(std::size(kImportTables));
  for (const std::string_view name : kImportTables) {
    try {
      WorkFolder& from = tables.size() == kSoluc ? work : folder;
      tables.push_back(from.OpenWorkTable(name, OpenMode::kExclusive));
      if (tables.size() == kSoluc + 1) CheckSolutionFields(tables[kSoluc]);
    } catch (const RunError& error) {
      // The system's refusal of the open names the file and says why already.
      const std::string prefix = "No se puede abrir ";
      if (error.message().rfind(prefix, 0) == 0) throw;
      throw RunError(prefix + "la tabla " + std::string(name) + ": " + error.message(),
                     error.fault());
    }
  }
  return tables;
}

// The year code: the first four characters of the text of the first child node of
// /SERVICIO/BLOQUE_DATOS. White space alone is no node, as between elements: an indented
// empty BLOQUE_DATOS has no year code, like an empty one.
std::string YearCodeOrFail(const std::optional<std::string>& year_code, const fs::path& file) {
  if (!year_code) {
    throw RunError("El archivo " + env::PathText(file) +
                   " no tiene el a\xF1o acad\xE9mico: falta el contenido de "
                   "/SERVICIO/BLOQUE_DATOS. No es un archivo de intercambio de Ortelia.");
  }
  return *year_code;
}

PeriodDates ReadPeriodDates(WorkFolder& folder) {
  Table periods = folder.OpenWorkTable(worktables::period_table::kTable.name);
  PeriodDates dates;
  periods.First();
  if (!periods.Eof()) {
    dates.start = periods.GetText(worktables::period_table::kFecIni);
    dates.end = periods.GetText(worktables::period_table::kFecFin);
  }
  return dates;
}

// The checks of the tables' generation on the tables held (generation_checks.h).
CheckOutcome CheckHeldTables(const fs::path& work_folder, const WorkFolder& folder,
                             std::vector<Table>& tables, const fs::path& file,
                             const std::string& year, const ImportOptions& options,
                             UserInterface& ui, BusyCursor& busy) {
  const CodeTables codes{tables[kProf],   tables[kGrupos], tables[kAsig],
                         tables[kNomAsg], tables[kAulas],  tables[kTramos]};
  std::vector<const Table*> read;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    if (i != kSoluc) read.push_back(&tables[i]);
  }
  const worktables::TableLocation period_table(folder.Path(),
                                               std::string(worktables::period_table::kTable.name));
  const fs::path periods = period_table.FindDataFile().value_or(period_table.DataPathForCreate());
  const HeldTables held{work_folder, folder.Path(), tables[kSoluc], codes, read, periods};
  return CheckGenerations(held, file, year, options, ui, busy);
}

// What the result cannot show of the solution: rows its header leaves out, and a solution
// that gave no lesson at all (no rows, every row deleted, none placed for a known teacher),
// which would send Ortelia a school without timetable.
std::vector<ReportEntry> SolutionWarnings(Table& solution, std::size_t lessons) {
  std::vector<ReportEntry> warnings;
  const std::string file = env::PathText(solution.DataFile());
  const std::uint64_t counted = solution.CountedRows();
  if (const std::uint64_t uncounted = solution.UncountedRows(); uncounted > 0) {
    warnings.push_back(ReportEntry{
        EntryKind::kUncountedSolutionRows,
        "SOLUC",
        0,
        {},
        {},
        {},
        std::to_string(uncounted),
        "tras los " + std::to_string(counted) + " registros que cuenta la cabecera de " + file +
            " hay " + std::to_string(uncounted) +
            " m\xE1s, que no se leen: la tabla parece cortada o a medio escribir; vuelva a "
            "resolver el horario en Velorim"});
  }
  if (lessons == 0) {
    const std::uint64_t rows = solution.RecordCount();
    const std::string why = counted == 0 ? " no tiene ninguna fila"
                            : rows == 0
                                ? ": sus " + std::to_string(counted) + " filas est\xE1n borradas"
                                : ": ninguna de sus " + std::to_string(rows) +
                                      " filas es una lecci\xF3n colocada de un profesor de PROFT";
    warnings.push_back(ReportEntry{EntryKind::kNoLessons,
                                   "SOLUC",
                                   0,
                                   {},
                                   {},
                                   {},
                                   "0",
                                   file + why + "; el resultado no tiene ninguna lecci\xF3n"});
  }
  return warnings;
}

fs::path OutputPath(const fs::path& input) {
  fs::path name = "ResultadoVelor";
  name += input.filename();
  return input.parent_path() / name;
}

// What the import did while it held the work folder.
struct Imported {
  bool periods_missing = false;  // refused: PERIODOS.DBF is not there
  CheckOutcome checked;          // what the checks of the tables' generation found
  fs::path output_file;
  ScheduleSummary summary;
  std::uint64_t uncounted = 0;        // SOLUC's rows after those its header counts
  std::optional<fs::path> earlier;    // where the result it replaced was kept
  std::string note;                   // why the folder was read without its lock, when it was
  std::vector<ReportEntry> warnings;  // what the result cannot show of the solution
};

// While it writes, the output is recorded in the work folder, so that whichever run opens
// the folder next clears what a stopped import left beside it.
class RecordedOutput {
 public:
  RecordedOutput(const worktables::WorkFolderLock& lock, const fs::path& output)
      : folder_(lock.Held() ? lock.Folder() : fs::path()) {
    // A folder read without its lock is not written to.
    if (!folder_.empty()) worktables::RecordOutput(folder_, output);
  }
  ~RecordedOutput() {
    if (!folder_.empty()) worktables::ForgetOutput(folder_);
  }
  RecordedOutput(const RecordedOutput&) = delete;
  RecordedOutput& operator=(const RecordedOutput&) = delete;

 private:
  fs::path folder_;
};

// The import from the moment it takes the work folder until it lets it go: the messages
// that end the run come after, so that no other run waits for a person to read them (the
// questions of the checks are asked while it holds the folder, as the run goes on after).
Imported ImportHoldingFolder(const RunFolders& folders, const fs::path& selected_file,
                             const ImportOptions& options, UserInterface& ui, BusyCursor& busy) {
  // An export or restore stopped half way is finished before any table is read.
  const worktables::WorkFolderLock lock(folders.work_folder, "una importaci\xF3n",
                                        worktables::FolderAccess::kReadsOnly);
  lock.RequireNoUnfinishedCommit();
  Imported imported;
  imported.note = lock.Note();
  WorkFolder work(folders.work_folder);
  // The tables are those of the work folder, or of the backup set --tables-of names.
  WorkFolder folder(options.tables_of.empty()
                        ? folders.work_folder
                        : TablesOfSet(folders.work_folder, options.tables_of));
  std::vector<Table> tables = OpenImportTables(work, folder);
  // What an interrupted import of this file left beside it goes, unless its writer is still
  // at work (an import from another work folder).
  imported.output_file = OutputPath(selected_file);
  ReplacementFile::ClearLeftovers(imported.output_file);
  // Of the chosen file, the result keeps only its nodes outside the root and the year
  // code; the file is checked whole but read in parts, so that a big one never stands
  // in memory as a whole tree.
  const ExchangeDocument input = ExchangeDocument::Load(selected_file, {});
  const std::string year = YearCodeOrFail(YearCode(input), selected_file);

  if (!folder.FileExists(worktables::period_table::kTable.DataFileName())) {
    imported.periods_missing = true;
    return imported;
  }
  imported.checked =
      CheckHeldTables(folders.work_folder, folder, tables, selected_file, year, options, ui, busy);
  if (imported.checked.verdict == CheckOutcome::Verdict::kRefused) return imported;
  if (imported.checked.verdict == CheckOutcome::Verdict::kUseSet) {
    tables.clear();
    folder = WorkFolder(TablesOfSet(folders.work_folder, imported.checked.set));
    tables = OpenImportTables(work, folder);
  }
  const PeriodDates dates = ReadPeriodDates(folder);

  const RecordedOutput recorded(lock, imported.output_file);
  xml::StreamWriter writer(imported.output_file, input.Prolog());
  OutputDocument output(writer, year, env::LocalDateTimeText(), tables[kProf].RecordCount());
  imported.summary =
      AssembleSchedule({tables[kSoluc], tables[kProf], tables[kAsig], tables[kNomAsg],
                        tables[kTramos], tables[kGrupos], tables[kAulas]},
                       dates, output, options.keep_timetable);
  output.Finish();
  // Rows after the ones SOLUC's header counts are not read, as no dBase reader reads
  // them; the summary says how many there are.
  imported.uncounted = tables[kSoluc].UncountedRows();
  imported.warnings = SolutionWarnings(tables[kSoluc], imported.summary.lessons);
  for (Table& table : tables) table.Close();
  tables.clear();
  // The result it replaces is kept, so that nothing is overwritten without a trace.
  imported.earlier = KeepEarlierResult(imported.output_file);
  try {
    writer.Commit();
  } catch (...) {
    // The earlier result stays in place: its kept copy goes again, as far as it can.
    try {
      if (imported.earlier) env::RemoveFile(*imported.earlier);
    } catch (const std::exception&) {
    }
    throw;
  }
  return imported;
}

// What the import did, into its report, and how it ended.
RunEnd Report(const RunFolders& folders, Imported& imported, RunReport& report) {
  if (imported.periods_missing) {
    return {RunOutcome::kRefused,
            "ATENCI\xD3N - PERIODOS.DBF No encontrado - Importe de nuevo XML de ORTELIA."};
  }
  if (!imported.note.empty()) {
    ReportEntry unlocked;
    unlocked.kind = EntryKind::kFolderNotLocked;
    unlocked.block = env::PathText(folders.work_folder);
    unlocked.reason = imported.note;
    report.entries.push_back(std::move(unlocked));
  }
  for (ReportEntry& entry : imported.checked.entries) report.entries.push_back(std::move(entry));
  if (imported.checked.verdict == CheckOutcome::Verdict::kRefused) {
    return {RunOutcome::kRefused, imported.checked.message};
  }
  const ScheduleSummary& summary = imported.summary;
  report.output_file = imported.output_file;
  report.counts = {
      {"profesores", summary.teachers},
      {"lecciones", summary.lessons},
      {"lecciones de actividades", summary.activity_lessons},
      {"lecciones sin tramo horario", summary.without_slot},
      {"lecciones sin carga lectiva", summary.without_load},
      {"lecciones sin grupo", summary.without_group},
      {"lecciones sin dependencia", summary.without_room},
      {"lecciones de profesores desconocidos", summary.unknown_teacher},
      {"filas sin colocar (DIA 0)", summary.unplaced},
  };
  if (imported.uncounted > 0) {
    report.counts.emplace_back(
        "registros de SOLUC tras los que cuenta su cabecera (no le\xED"
        "dos)",
        static_cast<std::size_t>(imported.uncounted));
  }
  for (ReportEntry& entry : imported.summary.entries) report.entries.push_back(std::move(entry));
  for (ReportEntry& entry : imported.warnings) report.entries.push_back(std::move(entry));
  report.timetable = std::move(imported.summary.timetable);
  if (imported.earlier) {
    report.entries.push_back(
        ReportEntry{EntryKind::kEarlierResultKept,
                    {},
                    0,
                    {},
                    {},
                    {},
                    env::PathText(*imported.earlier),
                    "El resultado anterior " + env::PathText(imported.output_file) +
                        " se ha guardado en " + env::PathText(*imported.earlier)});
  }
  report.entry_series = std::move(imported.summary.entry_series);
  return {RunOutcome::kFinished, "Proceso finalizado"};
}

}  // namespace

RunReport RunImport(const RunFolders& folders, UserInterface& ui, fs::path& selected_file) {
  return RunImportWith(folders, ui, selected_file, {});
}

RunReport RunImportWith(const RunFolders& folders, UserInterface& ui, fs::path& selected_file,
                        const ImportOptions& options) {
  return RunOnChosenFileShown<ShownMessages>(
      ui, selected_file, "importar",
      [&folders, &options](UserInterface& shown, const fs::path& file, BusyCursor& busy,
                           RunReport& report) {
        Imported imported = ImportHoldingFolder(folders, file, options, shown, busy);
        return Report(folders, imported, report);
      });
}

}  // namespace tv

#include "export/export_run.h"

#include "exchange/block_reader.h"
#include "export/changes_since_last_export.h"
#include "export/course_and_group_tables.h"
#include "export/export_context.h"
#include "export/level_table.h"
#include "export/room_table.h"
#include "export/staged_generation.h"
#include "export/staging_folder.h"
#include "export/subject_table.h"
#include "export/teacher_table.h"
#include "export/teaching_load_table.h"
#include "export/time_slot_tables.h"
#include "util/env.h"
#include "util/run_on_chosen_file.h"
#include "worktables/table_layouts.h"
#include "worktables/work_folder.h"
#include "worktables/work_folder_lock.h"

namespace tv {

namespace fs = std::filesystem;

namespace {

// Files of the work folder that a finished export leaves out: the index files of the
// tables it recreates without an index, and the frame table of older versions.
std::vector<std::string> ObsoleteFiles() {
  std::vector<std::string> files;
  for (const worktables::TableLayout* table : worktables::kExportTables) {
    if (!table->index && table->export_removes_old_index) files.push_back(table->IndexFileName());
  }
  files.emplace_back(worktables::kOldFrameTableFile);
  return files;
}

enum class Mode { kReplace, kDryRun };

// Builds the tables aside, compares them with the tables they replace and moves them in
// (a dry run leaves them aside, where they go with the staging folder). What the steps
// decided goes into `report` also when a later step fails; the rows per table only once
// the tables are complete.
void BuildAndCommit(const RunFolders& folders, const worktables::WorkFolderLock& lock,
                    ExportUserInterface& ui, const fs::path& file, Mode mode, RunReport& report) {
  const ExchangeDocument document = LoadExchangeFile(file);
  StagingFolder staging(lock);
  worktables::WorkFolder tables(staging.Path());
  ExportContext context(document, tables, folders.program_folder, ui);
  struct HandOver {
    ExportContext& context;
    RunReport& report;
    ~HandOver() { report.entries = std::move(context.entries); }
  } hand_over{context, report};
  BuildSubjectTable(context);
  AddActivities(context);
  BuildTeacherTable(context);
  BuildRoomTable(context);
  BuildCourseAndGroupTables(context);
  BuildTeachingLoadTable(context);
  BuildTimeSlotTables(context);
  for (ReportEntry& entry : CompareWithLastExport(folders.work_folder, staging.Path())) {
    context.entries.push_back(std::move(entry));
  }
  if (mode == Mode::kReplace) {
    worktables::SetDescription backup;
    backup.made = env::LocalDateTimeText();
    backup.run = "exportaci\xF3n";
    backup.read = worktables::RecordedPath(file);
    worktables::GenerationRecord generation;
    generation.run = worktables::GenerationRecord::kExport;
    generation.origin = ExportOrigin(file, YearCode(document).value_or(""), context.chosen_frames);
    backup.generation =
        StageGenerationRecord(folders.work_folder, staging.Path(), std::move(generation));
    staging.Commit(ObsoleteFiles(), std::move(backup));
  }
  report.counts = std::move(context.counts);
}

RunReport Run(const RunFolders& folders, ExportUserInterface& ui, fs::path& selected_file,
              Mode mode) {
  return RunOnChosenFileShown<ShownExportMessages>(
      ui, selected_file, "exportar",
      [&folders, mode](ExportUserInterface& shown, const fs::path& file, BusyCursor&,
                       RunReport& report) -> RunEnd {
        if (!LevelTable::Find(folders.program_folder)) {
          return {RunOutcome::kRefused, LevelTableMissing()};
        }
        {
          // The work folder is this run's from here to its end, before anything of it is
          // read; it is free again before the end of the run is shown.
          const worktables::WorkFolderLock lock(
              folders.work_folder,
              mode == Mode::kReplace ? "una exportaci\xF3n" : "una exportaci\xF3n de prueba",
              worktables::FolderAccess::kChanges);
          BuildAndCommit(folders, lock, shown, file, mode, report);
        }
        return {RunOutcome::kFinished,
                mode == Mode::kReplace ? "Proceso finalizado"
                                       : "Prueba finalizada: la carpeta de trabajo no ha cambiado"};
      });
}

}  // namespace

RunReport RunExport(const RunFolders& folders, ExportUserInterface& ui, fs::path& selected_file) {
  return Run(folders, ui, selected_file, Mode::kReplace);
}

RunReport RunExportDryRun(const RunFolders& folders, ExportUserInterface& ui,
                          fs::path& selected_file) {
  return Run(folders, ui, selected_file, Mode::kDryRun);
}

}  // namespace tv

// transvelor restore [SET] [--list] [--work-folder DIR]: the backup sets of the work folder,
// listed or put back.
#include <iostream>
#include <memory>
#include <string>

#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/help_texts.h"
#include "cli/run_status.h"
#include "cli/spanish_command_line.h"
#include "export/restore_run.h"
#include "util/cp1252.h"
#include "util/env.h"
#include "util/printable_text.h"
#include "util/run_error.h"
#include "worktables/backup_sets.h"
#include "worktables/folder_commit.h"
#include "worktables/generation_record.h"
#include "worktables/work_folder_lock.h"

namespace tv::cli {

namespace {

// Which tables a set holds, by the generation record kept with them: one line.
std::string TablesLine(const std::filesystem::path& set_folder) {
  worktables::FoundRecord found;
  try {
    // A record that cannot be read becomes the line itself, so one unreadable set does not stop
    // the listing.
    found = worktables::ReadGenerationRecord(set_folder);
  } catch (const RunError& error) {
    return PrintableText(Cp1252ToUtf8(error.message()), false);
  }
  // Only a found record goes on to describe its tables. A missing record or a damaged one yields
  // its own one-line text.
  switch (found.state) {
    case worktables::FoundRecord::State::kMissing:
      return "tablas sin registro de generaci\xC3\xB3n";
    case worktables::FoundRecord::State::kDamaged:
      return PrintableText(Cp1252ToUtf8(found.problem), false);
    case worktables::FoundRecord::State::kFound:
      break;
  }
  const worktables::GenerationRecord& record = found.record;
  std::string line = "tablas de ";
  // With an origin, the line tells the exchange file, export date, year code and frames, and names
  // the set it was restored from when the run was a restore. Without an origin, only that set is
  // named.
  if (record.origin) {
    const worktables::TablesOrigin& origin = *record.origin;
    line += "la exportaci\xC3\xB3n de " + PrintableText(origin.exchange_file, false) + " del " +
            Cp1252ToUtf8(origin.exported) + ", a\xC3\xB1o acad\xC3\xA9mico " +
            PrintableText(Cp1252ToUtf8(origin.year_code), false);
    std::string frames;
    for (const std::string& frame : origin.frames) {
      // Joins the frame codes with ", ": codes A and B give "A, B", and no codes give an empty
      // list.
      frames += (frames.empty() ? "" : ", ") + PrintableText(Cp1252ToUtf8(frame), false);
    }
    line += ", Marcos Horarios " + frames;
    if (record.run == worktables::GenerationRecord::kRestore) {
      line += " (restauradas de la copia " + record.restored_set + ")";
    }
  } else {
    line += "la copia " + record.restored_set + " (de origen desconocido)";
  }
  return line;
}

void ShowSets(const std::filesystem::path& work_folder, const SetListing& listing) {
  // The listing's note goes to standard error as a warning before any set. The sets themselves go
  // to standard output.
  if (!listing.note.empty()) std::cerr << "aviso: " << Cp1252ToUtf8(listing.note) << "\n";
  const auto& sets = listing.sets;
  const std::filesystem::path backups = work_folder / worktables::kBackupFolderName;
  // An empty listing still names the backup folder it looked in, so the user can see which work
  // folder was read.
  if (sets.empty()) {
    std::cout << "No hay copias de seguridad en " << Cp1252ToUtf8(env::PathText(backups)) << "\n";
    return;
  }
  for (const worktables::BackupSet& set : sets) {
    std::string line = PrintableText(set.name, false) + "  ";
    // A complete set gets a second, indented line describing its tables, read from its folder
    // under the backup folder. Damaged and foreign sets show only their problem.
    switch (set.state) {
      case worktables::SetState::kComplete:
        line += Cp1252ToUtf8(set.description.made + "  " + set.description.run + " de ") +
                PrintableText(set.description.read, false) + "  (" +
                std::to_string(set.description.files.size()) + " archivos)\n    " +
                TablesLine(backups / set.name);
        break;
      case worktables::SetState::kDamaged:
        line +=
            "DA\xC3\x91"
            "ADA: " +
            PrintableText(Cp1252ToUtf8(set.problem), false);
        break;
      case worktables::SetState::kForeign:
        line += "AJENA: " + PrintableText(Cp1252ToUtf8(set.problem), false);
        break;
    }
    std::cout << line << "\n";
  }
}

void ListSets(const std::filesystem::path& work_folder) {
  // Listing opens the work folder like any run: an interrupted one is finished first, and
  // the sets are read while the folder is locked.
  ListRestorableSets(work_folder,
                     [&](const SetListing& listing) { ShowSets(work_folder, listing); });
}

}  // namespace

void AddRestoreCommand(CLI::App& app) {
  auto* command = AddCommand(app, "restore", "restaurar", help::kRestore);
  // Replaces the application's footer because restore has its own exit statuses: it never returns
  // 3 or 5.
  command->footer(help::kRestoreExitStatus);
  struct Options {
    std::string set;
    bool list = false;
    std::string work_folder;
  };
  auto options = std::make_shared<Options>();
  // The set is positional, so it may be left out, and options->set then stays empty. Whatever it
  // holds is passed to RestoreBackupSet as it is.
  AddSetOption(*command, help::kSetValue, options->set, help::kRestoreSet);
  command->add_flag("--list", options->list, help::kRestoreList);
  AddWorkFolderOption(*command, options->work_folder);
  command->callback([options] {
    const std::filesystem::path work_folder = WorkFolderOrDefault(options->work_folder);
    try {
      // --list takes precedence: any SET given with it is ignored, and nothing is restored.
      if (options->list) {
        ListSets(work_folder);
        return;
      }
      const RestoreResult result = RestoreBackupSet(work_folder, options->set);
      std::cout << "Restaurada la copia " << result.restored << "\n";
      // The replaced tables' set is named only when the restore kept one.
      if (!result.kept.empty()) {
        std::cout << "Las tablas sustituidas est\xC3\xA1n en la copia " << result.kept << "\n";
      }
    } catch (const worktables::FolderInUse& refused) {
      std::cerr << Cp1252ToUtf8(refused.message()) << "\n";
      throw CLI::RuntimeError(kStatusRefused);
    } catch (const RunError& error) {
      std::cerr << Cp1252ToUtf8(error.message()) << "\n";
      throw CLI::RuntimeError(kStatusError);
    }
  });
}

}  // namespace tv::cli

/*
 * Decides, before an import writes anything, whether SOLUC.DBF was solved against the tables now
 * held and whether the academic year of the chosen exchange file matches the year of the file
 * those tables came from. CheckGenerations runs one Checks object. If the options name a backup
 * set, Checks only notes that and checks the year. Otherwise it reads the work folder's generation
 * record, compares table fingerprints, checks the year and then the solution. An unchanged
 * solution sends FindEarlierGeneration back through the backup sets, and the usage changes found
 * there decide between asking the user and refusing.
 */
#include "import/generation_checks.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "util/env.h"
#include "util/file_fingerprint.h"
#include "util/run_error.h"
#include "worktables/backup_sets.h"
#include "worktables/generation_record.h"
#include "worktables/table_layouts.h"

namespace tv {

namespace fs = std::filesystem;
using worktables::BackupSet;
using worktables::FoundRecord;
using worktables::GenerationRecord;

namespace {

// How many changed codes a message shows; the report lists them all.
constexpr std::size_t kExamples = 5;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string FileText(const std::string& recorded) {
  return env::PathText(worktables::PathOfRecorded(recorded));
}

// Which tables a generation is, in the user's words: "las tablas de la exportación de X del
// 11/12/2026 16:48:00".
std::string Described(const GenerationRecord& record) {
  // A record with an origin came from an export; a record without one exists only through a
  // restore, so it is described by its set and the time it was made.
  std::string text;
  if (record.origin) {
    text = "las tablas de la exportaci\xF3n de " + FileText(record.origin->exchange_file) +
           " del " + record.origin->exported;
    // A restored export keeps its export origin and also says which set it came back from.
    if (record.run == GenerationRecord::kRestore) {
      text += " (restaurada de la copia " + record.restored_set + " el " + record.made + ")";
    }
  } else {
    text = "las tablas restauradas de la copia " + record.restored_set + " el " + record.made;
  }
  return text;
}

// An entry of the report; `reason` is said as a sentence.
ReportEntry Note(EntryKind kind, std::string reason, std::string block = {}, std::string field = {},
                 std::string value = {}) {
  // Only an ASCII lower-case first letter is raised, so a reason that starts with an accented
  // letter stays as it is; an empty reason becomes just ".".
  if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z')
    reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
  reason += '.';
  ReportEntry entry;
  entry.kind = kind;
  entry.block = std::move(block);
  entry.field = std::move(field);
  entry.value = std::move(value);
  entry.reason = std::move(reason);
  return entry;
}

// The tables held whose bytes are no longer those the record describes.
std::vector<std::string> ChangedTables(const HeldTables& held, const GenerationRecord& record) {
  std::vector<std::string> changed;
  // A table counts as changed when the record has no file of its name or its stored fingerprint
  // differs from the one taken now; so a table the record never listed is always reported.
  auto check = [&](const std::string& name, const FileFingerprint& now) {
    const worktables::PlacedFile* placed = record.FindFile(name);
    if (placed == nullptr || placed->fingerprint != now) changed.push_back(name);
  };
  for (const worktables::Table* table : held.read) {
    check(table->DataFile().filename().string(), table->DataFileFingerprint());
  }
  // The periods file is a plain path here, so its fingerprint is taken from disk rather than from
  // an open table.
  check(held.periods.filename().string(), FingerprintOfFile(held.periods));
  return changed;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  // The separator goes before every name but the first: {"A", "B"} gives "A, B", and an empty list
  // gives "".
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// The generation a solution was solved against, when it is not the one in place.
struct EarlierGeneration {
  enum class Kind {
    kKept,       // its tables are in `set` (`record`, when the set keeps one)
    kNotKept,    // the set that held its tables is gone
    kBeforeAll,  // the solution is older than every table this folder has had
    kDamaged,    // the set, or its record, cannot be trusted: `problem`
  };
  // The default kind is kNotKept, which is also what a walk that runs out of steps returns.
  Kind kind = Kind::kNotKept;
  std::string set;
  std::optional<GenerationRecord> record;
  std::string problem;
};

// Walks back from `current`: each generation's backup set (the one its commit made) holds
// the tables and the record of the generation before, whose own stamp of the solution says
// whether the solution was already there when it was put in place.
EarlierGeneration FindEarlierGeneration(const fs::path& work_folder,
                                        const GenerationRecord& current,
                                        const worktables::SolutionStamp& now) {
  // The sets are listed once; each step searches them for the set whose description names the id
  // reached so far.
  const std::vector<BackupSet> sets = worktables::ListBackupSets(work_folder);
  GenerationRecord at = current;
  // Each step goes one set further back; a loop of ids can go no further than every set.
  for (std::size_t step = 0; step <= sets.size(); ++step) {
    // An empty `previous` means the generation reached is the first one recorded, so no kept
    // tables are older than the solution.
    if (at.previous.empty()) return {EarlierGeneration::Kind::kBeforeAll, {}, {}, {}};
    const auto made = std::find_if(sets.begin(), sets.end(), [&](const BackupSet& set) {
      return set.description.generation == at.id;
    });
    // No set records this generation's commit, so the tables that came before it are gone.
    if (made == sets.end()) return {EarlierGeneration::Kind::kNotKept, {}, {}, {}};
    if (made->state != worktables::SetState::kComplete) {
      // A set that is not complete is reported with the problem the listing gave it.
      return {EarlierGeneration::Kind::kDamaged, made->name, {}, made->problem};
    }
    const fs::path folder = work_folder / worktables::kBackupFolderName / made->name;
    // The set made by the commit of `at` holds the record of the generation before `at`.
    FoundRecord before = worktables::ReadGenerationRecord(folder);
    switch (before.state) {
      case FoundRecord::State::kDamaged:
        return {EarlierGeneration::Kind::kDamaged, made->name, {}, before.problem};
      case FoundRecord::State::kMissing:
        // Tables from before generations were recorded: the oldest the solution can be
        // traced to.
        return {EarlierGeneration::Kind::kKept, made->name, {}, {}};
      case FoundRecord::State::kFound:
        break;
    }
    // The earlier generation stamped a different solution, so the current solution appeared while
    // that generation's tables were in place; those tables are the ones in this set.
    if (!before.record.solution.SameFileAs(now)) {
      return {EarlierGeneration::Kind::kKept, made->name, std::move(before.record), {}};
    }
    // The same stamp means the solution was already there before this generation as well, so the
    // walk goes on from it.
    at = std::move(before.record);
  }
  // Reached only after sets.size() + 1 steps, which a chain of ids that comes back to a set it
  // already visited can cause.
  return {EarlierGeneration::Kind::kNotKept, {}, {}, {}};
}

// The tables of a backup set, open for reading.
struct SetTables {
  explicit SetTables(const fs::path& folder)
      : teachers(folder, std::string(worktables::teacher_table::kTable.name)),
        groups(folder, std::string(worktables::group_table::kTable.name)),
        loads(folder, std::string(worktables::teaching_load_table::kTable.name)),
        subjects(folder, std::string(worktables::subject_table::kTable.name)),
        rooms(folder, std::string(worktables::room_table::kTable.name)),
        slots(folder, std::string(worktables::slot_table::kTable.name)) {
    // Every table is opened in the constructor, so Codes can be used as soon as the object exists.
    for (worktables::Table* table : {&teachers, &groups, &loads, &subjects, &rooms, &slots}) {
      table->Open();
    }
  }
  CodeTables Codes() { return {teachers, groups, loads, subjects, rooms, slots}; }
  worktables::Table teachers, groups, loads, subjects, rooms, slots;
};

std::string Lessons(std::size_t count) {
  // Only exactly one takes the singular: 0 gives "0 lecciones".
  return std::to_string(count) + (count == 1 ? " lecci\xF3n" : " lecciones");
}

// What would happen to the solution's lessons with the tables of now, for a message.
std::string ChangesText(const UsageChanges& changes) {
  std::string text = "Con las tablas de ahora, " + std::to_string(changes.changed_lessons) +
                     " de sus " + Lessons(changes.lessons) +
                     " cambiar\xED"
                     "an:";
  const struct {
    std::size_t count;
    const char* what;
  } counts[] = {
      {changes.other_teacher,
       "ir\xED"
       "an a otro profesor"},
      {changes.other_room,
       "ir\xED"
       "an a otra dependencia"},
      {changes.other_group,
       "ir\xED"
       "an a otra unidad"},
      {changes.other_subject,
       "ir\xED"
       "an a otra materia"},
      {changes.lost_slot,
       "perder\xED"
       "an su tramo horario"},
  };
  // Only kinds with a count above zero get a line.
  for (const auto& [count, what] : counts) {
    if (count > 0) text += "\n  " + Lessons(count) + " " + what;
  }
  text += "\nPor ejemplo:";
  // At most kExamples codes are listed; with 8 changed codes, 5 are shown and the closing line
  // says 3 more.
  for (std::size_t i = 0; i < changes.codes.size() && i < kExamples; ++i) {
    const ChangedCode& code = changes.codes[i];
    text += "\n  " + code.field + " " + Quoted(code.code) + ": era " + code.then + " y ahora es " +
            code.now + " (" + Lessons(code.lessons) + ")";
  }
  if (changes.codes.size() > kExamples) {
    text += "\n  (y " + std::to_string(changes.codes.size() - kExamples) +
            " c\xF3"
            "digos m\xE1s: v\xE9"
            "alos en el informe)";
  }
  return text;
}

std::vector<ReportEntry> ChangedCodeEntries(const UsageChanges& changes) {
  std::vector<ReportEntry> entries;
  // Every changed code becomes a report entry, unlike the message, which shows only the first
  // kExamples.
  for (const ChangedCode& code : changes.codes) {
    entries.push_back(Note(EntryKind::kSolutionCodeChanged,
                           "el c\xF3"
                           "digo de " +
                               std::string(ChangedCodeWhat(code.kind)) + " " + Quoted(code.code) +
                               " era " + code.then + " y ahora es " + code.now + " (" +
                               Lessons(code.lessons) + ")",
                           "SOLUC", code.field, code.code));
  }
  return entries;
}

class Checks {
 public:
  Checks(const HeldTables& held, const fs::path& exchange_file, const std::string& year_code,
         const ImportOptions& options, UserInterface& ui, BusyCursor& busy)
      : held_(held),
        exchange_file_(exchange_file),
        year_code_(year_code),
        options_(options),
        ui_(ui),
        busy_(busy) {}

  CheckOutcome Run() {
    // A named set replaces the work-folder checks: only the year is checked, and the solution is
    // not compared with anything.
    if (!options_.tables_of.empty()) {
      TablesOfSet();
    } else {
      CheckWorkFolder();
    }
    // The outcome is moved out, so a Checks object is run once, as CheckGenerations does.
    return std::move(outcome_);
  }

 private:
  void CheckWorkFolder() {
    const FoundRecord found = worktables::ReadGenerationRecord(held_.work_folder);
    switch (found.state) {
      case FoundRecord::State::kMissing:
        // Without a record there is nothing to compare with, so the import goes on with a note
        // rather than a refusal.
        outcome_.entries.push_back(
            Note(EntryKind::kTablesWithoutRecord,
                 "las tablas de la carpeta de trabajo no tienen registro de generaci\xF3n "
                 "(las hizo una versi\xF3n anterior u otro programa): no se ha comprobado con "
                 "qu\xE9 tablas se resolvi\xF3 SOLUC.DBF ni el a\xF1o acad\xE9mico"));
        return;
      case FoundRecord::State::kDamaged:
        Refuse("No se puede saber con qu\xE9 tablas se resolvi\xF3 SOLUC.DBF: " + found.problem +
               ". No se ha escrito "
               "nada. Vuelva a exportar y a resolver el horario en Velorim; o, si sabe "
               "que SOLUC.DBF se hizo con las tablas de la carpeta de trabajo, borre el "
               "registro y vuelva a importar.");
        return;
      case FoundRecord::State::kFound:
        break;
    }
    const GenerationRecord& record = found.record;
    // Once another program has changed the tables, the record no longer describes them; the checks
    // stop after the note, and neither the year nor the solution is checked.
    const std::vector<std::string> changed = ChangedTables(held_, record);
    if (!changed.empty()) {
      ReportEntry& entry = outcome_.entries.emplace_back(
          Note(EntryKind::kTablesChangedSinceExport,
               "otro programa ha cambiado " + Joined(changed) +
                   " despu\xE9s de que se pusieran en la carpeta de trabajo (" + Described(record) +
                   "): el registro de generaci\xF3n ya no las describe, y no se ha comprobado con "
                   "qu\xE9 "
                   "tablas se resolvi\xF3 SOLUC.DBF ni el a\xF1o acad\xE9mico"));
      entry.count = changed.size();  // the label counts the tables
      return;
    }
    // A refused year stops the checks before the solution is looked at.
    if (!CheckYear(record, "las tablas de la carpeta de trabajo")) return;
    CheckSolution(record);
  }

  void Refuse(const std::string& message) {
    // Refuse only sets the verdict and the message; each caller returns right after it.
    outcome_.verdict = CheckOutcome::Verdict::kRefused;
    outcome_.message = message;
  }

  // Asks the user, without the hourglass.
  bool Ask(const std::string& question) {
    busy_.Stop();
    const bool yes = ui_.AskYesNo(question);
    // On no the cursor stays stopped, because each caller refuses the run at that point.
    if (yes) busy_.Resume();
    return yes;
  }

  // The import of --tables-of: the tables of a backup set, checked when the set was found.
  void TablesOfSet() {
    const FoundRecord found = worktables::ReadGenerationRecord(held_.tables_folder);
    std::string what =
        "las tablas se han le\xED"
        "do de la copia de seguridad " +
        options_.tables_of + ", no de la carpeta de trabajo";
    // A set without a readable record is still noted, only without a description of its tables,
    // and its year is not checked.
    if (found.state == FoundRecord::State::kFound) what += ": " + Described(found.record);
    outcome_.entries.push_back(Note(EntryKind::kTablesOfBackupSet, what));
    if (found.state == FoundRecord::State::kFound) {
      CheckYear(found.record, "las tablas de la copia " + options_.tables_of);
    }
  }

  // The year code of the chosen file against that of the file the tables came from. False
  // when the run is refused.
  bool CheckYear(const GenerationRecord& record, const std::string& tables) {
    // Tables that came only from a restore carry no export year, so there is nothing to compare.
    if (!record.origin) return true;
    const std::string& exported = record.origin->year_code;
    if (exported == year_code_) return true;
    const std::string what =
        "El archivo " + env::PathText(exchange_file_) + " es del a\xF1o acad\xE9mico " +
        Quoted(year_code_) + ", pero " + tables + " se exportaron de un archivo del a\xF1o " +
        Quoted(exported) + " (" + FileText(record.origin->exchange_file) + ").";
    // With --other-year the mismatch is accepted without asking; otherwise the user decides.
    const bool yes =
        options_.other_year || Ask(what +
                                   "\n\n\xBF"
                                   "Escribir este horario con el a\xF1o acad\xE9mico " +
                                   Quoted(year_code_) + " de todos modos?");
    if (yes) {
      // An accepted mismatch is still noted, so the report shows the year was overridden.
      outcome_.entries.push_back(
          Note(EntryKind::kOtherYear,
               "el archivo es del a\xF1o acad\xE9mico " + Quoted(year_code_) + " y " + tables +
                   ", del " + Quoted(exported) + ": se ha importado as\xED porque se pidi\xF3",
               {}, "a\xF1o acad\xE9mico", year_code_));
      return true;
    }
    Refuse(what +
           " No se ha escrito nada. Elija el archivo del mismo a\xF1o; o, si de verdad quiere "
           "escribir el horario con el a\xF1o " +
           Quoted(year_code_) + ", importe con la opci\xF3n --other-year (transvelor import \"" +
           env::PathText(exchange_file_) + "\" --other-year).");
    return false;
  }

  void CheckSolution(const GenerationRecord& record) {
    // Changed since the tables were put in place: solved against them. A size of its own
    // says so without reading the whole file.
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(held_.solution.DataFile(), ec);
    // When the size cannot be read, the size test is skipped and the full stamp decides.
    if (!record.solution.present || (!ec && size != record.solution.size)) return;
    const worktables::SolutionStamp now = worktables::StampSolution(held_.solution);
    // From here on SOLUC.DBF is exactly as it was when the current tables were placed, so it was
    // solved against earlier ones.
    if (!record.solution.SameFileAs(now)) return;

    const std::string solution =
        "SOLUC.DBF no ha cambiado desde que se pusieron en la carpeta de trabajo " +
        Described(record) + " (el " + record.made + "): se resolvi\xF3 con unas tablas anteriores";
    const EarlierGeneration earlier = FindEarlierGeneration(held_.work_folder, record, now);
    const std::string solve_again =
        " No se ha escrito nada. Resuelva de nuevo el horario en Velorim con las tablas de "
        "ahora y vuelva a importar.";
    // Every kind except kKept refuses the run, each with its own reason and the advice to solve
    // again.
    switch (earlier.kind) {
      case EarlierGeneration::Kind::kBeforeAll:
        Refuse(solution +
               ", de antes de cualquier exportaci\xF3n en esta carpeta de trabajo, que "
               "no se guardan." +
               solve_again);
        return;
      case EarlierGeneration::Kind::kNotKept:
        Refuse(solution + ", que ya no se guardan (su copia de seguridad se ha borrado)." +
               solve_again);
        return;
      case EarlierGeneration::Kind::kDamaged:
        Refuse(solution + ", guardadas en la copia " + earlier.set +
               ", que no se puede usar: " + earlier.problem + "." + solve_again);
        return;
      case EarlierGeneration::Kind::kKept:
        break;
    }
    const fs::path set_folder = held_.work_folder / worktables::kBackupFolderName / earlier.set;
    const std::string then =
        (earlier.record ? Described(*earlier.record)
                        : std::string("unas tablas sin registro de generaci\xF3n")) +
        ", guardadas en la copia " + earlier.set;
    // A kept set is checked again for its content before its tables are opened.
    if (const std::string problem = SetProblem(earlier.set); !problem.empty()) {
      Refuse(solution + " (" + then + "), y esa copia no se puede usar: " + problem + "." +
             solve_again);
      return;
    }
    UsageChanges changes;
    {
      // The set's tables exist only inside this block.
      SetTables tables(set_folder);
      const SolutionRows rows = SolutionRows::Read(held_.solution);
      // Compares what the solution's rows meant with the set's codes against what they mean with
      // the codes now held.
      changes = CompareSolutionUsage(rows, tables.Codes(), held_.codes);
    }
    const std::string solved = "SOLUC.DBF se resolvi\xF3 con " + then +
                               ", no con las de la carpeta de trabajo (" + Described(record) + ")";
    // Nothing the solution uses has changed meaning, so the current tables are kept and only a
    // note is left.
    if (changes.Unchanged()) {
      outcome_.entries.push_back(
          Note(EntryKind::kSolutionOfEarlierTables,
               solved + "; nada de lo que usa ha cambiado de significado: se importa con las "
                        "tablas de la carpeta de trabajo"));
      return;
    }
    // The entries go in before the question, so they stay in the report whether the user accepts
    // or refuses.
    for (ReportEntry& entry : ChangedCodeEntries(changes))
      outcome_.entries.push_back(std::move(entry));
    const std::string what = solved + ". " + ChangesText(changes);
    if (Ask(what + "\n\n\xBFImportar con las tablas de la copia " + earlier.set +
            ", con las que se resolvi\xF3? (No se restaura nada.)")) {
      // kUseSet with the set's name tells the caller to read that set's tables; nothing is
      // restored.
      outcome_.verdict = CheckOutcome::Verdict::kUseSet;
      outcome_.set = earlier.set;
      outcome_.entries.push_back(Note(
          EntryKind::kTablesOfBackupSet,
          "las tablas se han le\xED"
          "do de la copia de seguridad " +
              earlier.set + ", con las que se resolvi\xF3 SOLUC.DBF, no de la carpeta de trabajo"));
      return;
    }
    // The refusal gives the command that imports with the set's tables, for a later run.
    Refuse(what +
           "\nNo se ha escrito nada. Para seguir, resuelva de nuevo el horario en Velorim con "
           "las tablas de ahora, o importe con las tablas con que se resolvi\xF3, sin restaurar "
           "nada: transvelor import \"" +
           env::PathText(exchange_file_) + "\" --tables-of " + earlier.set);
  }

  // Why the set `name` cannot be read as it was kept, or nothing.
  std::string SetProblem(const std::string& name) {
    // The set is looked up by name in a fresh listing; a name that is no longer listed gives "no
    // existe".
    for (const BackupSet& set : worktables::ListBackupSets(held_.work_folder)) {
      if (set.name == name) return worktables::ContentProblem(held_.work_folder, set);
    }
    return "no existe";
  }

  // All but the outcome are references, so the arguments must outlive the object; CheckGenerations
  // builds and runs it in one expression.
  const HeldTables& held_;
  const fs::path& exchange_file_;
  const std::string& year_code_;
  const ImportOptions& options_;
  UserInterface& ui_;
  BusyCursor& busy_;
  CheckOutcome outcome_;
};

}  // namespace

CheckOutcome CheckGenerations(const HeldTables& held, const fs::path& exchange_file,
                              const std::string& year_code, const ImportOptions& options,
                              UserInterface& ui, BusyCursor& busy) {
  // A temporary Checks is built and run once, and its outcome is returned.
  return Checks(held, exchange_file, year_code, options, ui, busy).Run();
}

// Gives the folder of the named set when its tables can be read, and throws otherwise.
fs::path TablesOfSet(const fs::path& work_folder, const std::string& set_name) {
  const fs::path backups = work_folder / worktables::kBackupFolderName;
  for (const BackupSet& set : worktables::ListBackupSets(work_folder)) {
    if (set.name != set_name) continue;
    // An incomplete set keeps the problem the listing gave it; only a complete set has its
    // contents checked.
    std::string problem = set.problem;
    if (set.state == worktables::SetState::kComplete) {
      problem = worktables::ContentProblem(work_folder, set);
    }
    if (!problem.empty()) {
      throw RunError("No se pueden leer las tablas de la copia de seguridad " +
                     env::PathText(backups / set.name) + ": " + problem);
    }
    return backups / set.name;
  }
  // Reached only when no listed set has the requested name.
  throw RunError("No existe la copia de seguridad " + set_name + " en " + env::PathText(backups));
}

}  // namespace tv

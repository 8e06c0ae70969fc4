/*
 * Builds a made-up timetable solution from the work tables of a folder and writes it out with
 * WriteSoluc. It reads teachers, rooms, groups with their frames, the weekday slots of each frame,
 * teaching loads and activity subjects. It then gives each load a teacher in turn, places each
 * session in a frame slot, and keeps one Occupancy per frame for teachers and one for groups so
 * that clashes are avoided where possible. The variant seeds the random generator, so the same
 * tables and variant always give the same rows.
 */
#include "sample_solver.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "soluc_writer.h"
#include "util/run_error.h"
#include "util/whole_number.h"
#include "worktables/table.h"
#include "worktables/table_layouts.h"
#include "worktables/work_folder.h"

namespace tv::sample {
namespace {

using worktables::Table;

struct Slot {
  int day;
  int hour;
};

struct Frame {
  std::string number;  // MARCO
  std::vector<Slot> slots;
};

struct Load {
  std::string subject;  // CASIG
  std::string group;    // CGRUP
  int sessions;
};

struct Activity {
  std::string code;  // COD
  std::string task;  // CODTAREA
};

struct Row {
  std::size_t teacher;
  Slot slot;
  std::string frame;
  std::string subject;
  std::string group;
  std::string task;
  std::string room;
};

std::vector<std::string> Column(Table& table, std::string_view field) {
  std::vector<std::string> values;
  const std::size_t index = table.FieldIndex(field);
  for (table.First(); !table.Eof(); table.Next()) values.push_back(table.GetText(index));
  return values;
}

// Counts the '1' characters of the sessions text, so "0110" gives 2; text with no '1' at all, even
// empty text, gives 4 sessions.
int SessionCount(const std::string& sessions) {
  const auto ones = std::count(sessions.begin(), sessions.end(), '1');
  return ones > 0 ? static_cast<int>(ones) : 4;
}

// Who is busy when: one bit per slot of a frame for each teacher and each group.
class Occupancy {
 public:
  explicit Occupancy(std::size_t slot_count) : slot_count_(slot_count) {}
  // Someone never taken is free in every slot, without allocating bits; slot must be below the
  // slot count of the frame.
  bool IsFree(std::size_t who, std::size_t slot) const {
    const auto found = busy_.find(who);
    return found == busy_.end() || !found->second[slot];
  }
  // The bit vector is created on the first Take for each person, sized to the frame's slot count.
  void Take(std::size_t who, std::size_t slot) {
    auto& bits = busy_[who];
    if (bits.empty()) bits.assign(slot_count_, false);
    bits[slot] = true;
  }

 private:
  std::size_t slot_count_;
  std::unordered_map<std::size_t, std::vector<bool>> busy_;
};

}  // namespace

SolverSummary SolveSample(const std::filesystem::path& work_folder, unsigned variant) {
  worktables::WorkFolder folder(work_folder);
  std::vector<std::string> teachers, rooms, group_codes, group_frames;
  std::vector<Load> loads;
  std::vector<Activity> activities;
  std::map<std::string, Frame> frames;
  {
    Table table = folder.OpenWorkTable(worktables::teacher_table::kTable.name);
    teachers = Column(table, worktables::teacher_table::kAbrev);
  }
  {
    Table table = folder.OpenWorkTable(worktables::room_table::kTable.name);
    rooms = Column(table, worktables::room_table::kAbrev);
  }
  {
    Table table = folder.OpenWorkTable(worktables::group_table::kTable.name);
    group_codes = Column(table, worktables::group_table::kAbrev);
    group_frames = Column(table, worktables::group_table::kMarco);
  }
  {
    Table table = folder.OpenWorkTable(worktables::slot_table::kTable.name);
    const std::size_t dia = table.FieldIndex(worktables::slot_table::kDia),
                      hora = table.FieldIndex(worktables::slot_table::kHora),
                      marco = table.FieldIndex(worktables::slot_table::kMarco);
    for (table.First(); !table.Eof(); table.Next()) {
      const int day = ParseInteger(table.GetText(dia));
      // A school week: the slots of Monday to Friday.
      if (day < 1 || day > 5) continue;
      // Frames are keyed by MARCO in a std::map, so they iterate in sorted key order;
      // frame_numbers and the "first frame" of the activities depend on that order. Slots keep the
      // table's order.
      Frame& frame = frames[table.GetText(marco)];
      frame.number = table.GetText(marco);
      frame.slots.push_back({day, ParseInteger(table.GetText(hora))});
    }
  }
  {
    Table table = folder.OpenWorkTable(worktables::teaching_load_table::kTable.name);
    const std::size_t casig = table.FieldIndex(worktables::teaching_load_table::kCAsig),
                      cgrup = table.FieldIndex(worktables::teaching_load_table::kCGrup),
                      sesiones = table.FieldIndex(worktables::teaching_load_table::kSesiones);
    for (table.First(); !table.Eof(); table.Next()) {
      loads.push_back(
          {table.GetText(casig), table.GetText(cgrup), SessionCount(table.GetText(sesiones))});
    }
  }
  {
    Table table = folder.OpenWorkTable(worktables::subject_table::kTable.name);
    const std::size_t cod = table.FieldIndex(worktables::subject_table::kCod),
                      codtarea = table.FieldIndex(worktables::subject_table::kCodTarea),
                      estarea = table.FieldIndex(worktables::subject_table::kEsTarea);
    for (table.First(); !table.Eof(); table.Next()) {
      if (table.GetText(estarea) == "T") {
        activities.push_back({table.GetText(cod), table.GetText(codtarea)});
      }
    }
  }
  // Checked here because teachers.size() is used as a modulus below, which would divide by zero on
  // an empty table.
  if (teachers.empty()) throw RunError("sample-solver: PROFT no tiene profesores");

  // The frame of each group.
  std::vector<std::string> frame_numbers;
  for (const auto& [number, frame] : frames) frame_numbers.push_back(number);
  std::unordered_map<std::string, std::string> frame_of_group;
  for (std::size_t g = 0; g < group_codes.size(); ++g) {
    std::string number = group_frames[g];
    // With exactly two frames, each odd-indexed group is moved to the other frame: for frames "1"
    // and "2", group 1 with MARCO "1" gets "2", and a MARCO matching neither gets "1". A duplicate
    // group code keeps its first frame.
    if (frame_numbers.size() == 2 && g % 2 == 1) {
      number = number == frame_numbers[0] ? frame_numbers[1] : frame_numbers[0];
    }
    frame_of_group.try_emplace(group_codes[g], number);
  }
  std::unordered_map<std::string, std::size_t> group_index;
  for (std::size_t g = 0; g < group_codes.size(); ++g) group_index.try_emplace(group_codes[g], g);

  // Every later choice comes from this one sequence, so adding, removing or reordering a random()
  // call changes all the rows after it.
  std::mt19937 random(variant);
  const std::size_t first_teacher = random() % teachers.size();
  std::map<std::string, Occupancy> teacher_busy, group_busy;
  for (const auto& [number, frame] : frames) {
    teacher_busy.emplace(number, Occupancy(frame.slots.size()));
    group_busy.emplace(number, Occupancy(frame.slots.size()));
  }

  SolverSummary summary;
  std::vector<Row> rows;
  std::size_t next_room = 0;
  auto room = [&]() -> std::string {
    // Roughly one call in 20 gives no room; otherwise rooms are handed out in order, wrapping
    // around.
    if (rooms.empty() || random() % 20 == 0) return {};
    return rooms[next_room++ % rooms.size()];
  };

  // Places one session: a free slot on a day the load does not use yet, else any free
  // slot, else any slot at all (a clash). Returns the slot index or nothing.
  auto place = [&](const Frame& frame, std::size_t teacher, std::size_t group, bool has_group,
                   std::vector<int>& days) -> std::ptrdiff_t {
    const std::size_t n = frame.slots.size();
    if (n == 0) return -1;
    Occupancy& teachers_busy = teacher_busy.at(frame.number);
    Occupancy& groups_busy = group_busy.at(frame.number);
    // The scan starts at a random slot and wraps. Pass 2 accepts the first slot it looks at, so -1
    // comes only from a frame with no slots.
    const std::size_t start = random() % n;
    for (int pass = 0; pass < 3; ++pass) {
      for (std::size_t k = 0; k < n; ++k) {
        const std::size_t s = (start + k) % n;
        const bool free =
            teachers_busy.IsFree(teacher, s) && (!has_group || groups_busy.IsFree(group, s));
        const bool new_day = std::find(days.begin(), days.end(), frame.slots[s].day) == days.end();
        if ((pass == 0 && free && new_day) || (pass == 1 && free) || pass == 2) {
          // A slot taken in pass 2 while busy counts as a clash, yet it is still marked taken and
          // its day recorded.
          if (!free) ++summary.clashes;
          teachers_busy.Take(teacher, s);
          if (has_group) groups_busy.Take(group, s);
          days.push_back(frame.slots[s].day);
          return static_cast<std::ptrdiff_t>(s);
        }
      }
    }
    return -1;
  };

  for (std::size_t l = 0; l < loads.size(); ++l) {
    const Load& load = loads[l];
    // Teachers rotate from a random offset: with 3 teachers and first_teacher 2, loads 0, 1, 2 go
    // to teachers 2, 0, 1.
    const std::size_t teacher = (first_teacher + l) % teachers.size();
    const auto frame_found = frame_of_group.find(load.group);
    const auto frame_it =
        frames.find(frame_found == frame_of_group.end() ? std::string() : frame_found->second);
    const auto group_found = group_index.find(load.group);
    // An unknown group falls back to index 0, but has_group is then false, so group occupancy is
    // neither checked nor taken.
    const std::size_t group = group_found == group_index.end() ? 0 : group_found->second;
    std::vector<int> days;
    for (int session = 0; session < load.sessions; ++session) {
      // room() draws from the generator before the leave-out draw, which fixes the order of draws.
      Row row{teacher, {0, 0}, {}, load.subject, load.group, {}, room()};
      // Now and then Velorim leaves a session unplaced.
      const bool leave_out = session == load.sessions - 1 && random() % 50 == 0;
      if (!leave_out && frame_it != frames.end()) {
        const auto s =
            place(frame_it->second, teacher, group, group_found != group_index.end(), days);
        if (s >= 0) {
          row.slot = frame_it->second.slots[static_cast<std::size_t>(s)];
          row.frame = frame_it->first;
        }
      }
      rows.push_back(std::move(row));
    }
  }

  // Activity rows: every third teacher takes one activity, in turn, in the first frame.
  if (!activities.empty() && !frames.empty()) {
    const Frame& frame = frames.begin()->second;
    // Teachers 0, 3, 6 and so on each take the next activity, cycling; only every other turn keeps
    // the task code. Their slots share the teacher occupancy of the lessons in that frame.
    for (std::size_t t = 0; t < teachers.size(); t += 3) {
      const Activity& activity = activities[(t / 3) % activities.size()];
      std::vector<int> days;
      // A fresh days list per activity means pass 0 never has a used day to avoid.
      const auto s = place(frame, t, 0, false, days);
      Row row{t, {0, 0}, {}, activity.code, {}, (t / 3) % 2 == 0 ? activity.task : "", room()};
      if (s >= 0) {
        row.slot = frame.slots[static_cast<std::size_t>(s)];
        row.frame = frame.number;
      }
      rows.push_back(std::move(row));
      ++summary.activities;
    }
  }

  std::vector<SolucRow> soluc;
  soluc.reserve(rows.size());
  for (const Row& row : rows) {
    soluc.push_back({teachers[row.teacher], row.slot.day, row.slot.hour, row.frame, row.subject,
                     row.group, row.task, row.room});
    ++summary.rows;
    // Day 0 marks an unplaced row, since every placed slot comes from days 1 to 5.
    if (row.slot.day == 0) {
      ++summary.unplaced;
    } else {
      ++summary.lessons;
    }
  }
  WriteSoluc(work_folder, soluc);
  return summary;
}

}  // namespace tv::sample

#include "export/time_slot_tables.h"

#include <algorithm>
#include <utility>

#include "exchange/block_reader.h"
#include "export/slot_time.h"
#include "export/time_frames.h"
#include "util/text.h"

namespace tv {

namespace {

namespace slot_fields = worktables::slot_table;
namespace period_fields = worktables::period_table;

// The keys of the chosen frames (FrameKey).
struct ChosenCodes {
  std::string first;
  std::string second;
};

// One slot of a chosen frame, as read once from the file.
struct Slot {
  std::size_t index = 0;  // of its record in TRAMOS_HORARIOS
  bool of_first = false;  // counts with the first code's hours
  std::string frame;      // MARCOXML
  std::string key;        // the frame it belongs to
  std::string code;
  std::string text;
  int start = 0;
  int end = 0;
};

// The keys of the chosen frames: the user's choice when the file holds two or more
// frames, else the only one. With one frame chosen the second key is empty. A choice the
// rule refuses, whatever the front end called it, is asked again.
ChosenCodes ChosenFrameKeys(ExportContext& context) {
  const std::vector<TimeFrame> frames = ReadTimeFrames(context.document);
  if (frames.empty()) {
    throw RunError(
        "El archivo no tiene ning\xFAn Marco Horario (bloque JORNADAS_ESCOLARES): no se "
        "puede crear la tabla de horas");
  }
  if (frames.size() == 1) return {FrameKey(frames.front().code), ""};
  context.ui.SetBusy(false);
  for (;;) {
    const FrameChoice choice = context.ui.AskForFrames(frames);
    if (choice.kind == FrameChoice::Kind::kAccepted && !RefusalOf(choice.codes.size())) {
      context.ui.SetBusy(true);
      return {FrameKey(choice.codes[0]), choice.codes.size() == 2 ? FrameKey(choice.codes[1]) : ""};
    }
    if (choice.kind == FrameChoice::Kind::kCancelled) {
      throw FrameChoiceCancelled(
          "Exportaci\xF3n cancelada: no se eligi\xF3 ning\xFAn Marco Horario. La carpeta de "
          "trabajo no ha cambiado.");
    }
  }
}

// A time the slot table cannot hold refuses the run: before midnight, or of a hundred hours
// or more, which the import would read back as another time. A slot that ends before it
// starts, or runs past midnight, is written as it is and reported.
void CheckSlotTimes(ExportContext& context, const Slot& slot) {
  const RecordInfo record{"TRAMOS_HORARIOS", slot.index, slot.code, slot.text};
  for (const auto& [minutes, which] : {std::pair<int, const char*>{slot.start, "su inicio"},
                                       std::pair<int, const char*>{slot.end, "su fin"}}) {
    if (!SlotTimeFits(minutes)) {
      throw RunError("El tramo horario '" + slot.code + "' tiene " + which + " a " +
                     std::to_string(minutes) +
                     " minutos de la medianoche, que no es una hora del d\xED"
                     "a (de 0 a " +
                     std::to_string(kSlotMinutesLimit - 1) + "): corr\xEDjalo en Ortelia" +
                     RecordPlace(record.block, record.index));
    }
  }
  if (slot.end < slot.start) {
    context.Note(EntryKind::kOddSlotTime, record,
                 "acaba (" + ClockText(slot.end) + ") antes de empezar (" + ClockText(slot.start) +
                     "): se escribe con MINUTOS negativo",
                 "DIASHORAST.MINUTOS", std::to_string(slot.end - slot.start));
  } else if (slot.end > kMinutesPerDay) {
    context.Note(EntryKind::kOddSlotTime, record,
                 "acaba a las " + ClockText(slot.end) + ", pasada la medianoche: se escribe as\xED",
                 "DIASHORAST.HORAHASTA", ClockText(slot.end));
  }
}

std::vector<Slot> ReadSlots(ExportContext& context, const ChosenCodes& codes) {
  std::vector<Slot> slots;
  const BlockRecords records = SelectBlockRecords(context.document, "TRAMOS_HORARIOS");
  for (std::size_t index = 0; index < records.size(); ++index) {
    const RecordFieldList fields = RecordFields(records[index]);
    Slot slot;
    slot.index = index;
    slot.frame = LeftPart(AllTrim(FieldText(fields, 4)), 10);
    slot.key = FrameKey(FieldText(fields, 4));
    if (slot.key != codes.first && slot.key != codes.second) {
      context.Note(
          EntryKind::kSlotLeftOut,
          {"TRAMOS_HORARIOS", index, AllTrim(FieldText(fields, 0)), AllTrim(FieldText(fields, 1))},
          "Es del Marco Horario '" + slot.frame + "', que no se ha elegido: no pasa a Velorim.",
          "MARCOXML", slot.frame,
          "TRAMOS_HORARIOS: dato 4 '" + slot.frame + "'; ninguna fila en DIASHORAST");
      continue;
    }
    slot.of_first = slot.key == codes.first;
    slot.code = AllTrim(FieldText(fields, 0));
    slot.text = AllTrim(FieldText(fields, 1));
    try {
      slot.start = SlotMinutes(AllTrim(FieldText(fields, 2)));
      slot.end = SlotMinutes(AllTrim(FieldText(fields, 3)));
    } catch (const RunError& error) {
      throw RunError(error.message() + RecordPlace("TRAMOS_HORARIOS", index));
    }
    CheckSlotTimes(context, slot);
    slots.push_back(std::move(slot));
  }
  return slots;
}

// The start, in minutes after midnight, of the first slot of a frame on day 1 (its row
// with DIHO "11"), or `none` when the frame has no slot.
int FirstStart(const std::vector<Slot>& slots, const std::string& key, int none) {
  for (const Slot& slot : slots) {
    if (slot.key == key) return slot.start;
  }
  return none;
}

}  // namespace

void BuildTimeSlotTables(ExportContext& context) {
  worktables::TableWriter slot_table =
      context.tables.RecreateWorkTable(worktables::slot_table::kTable);
  context.tables.RecreateWorkTable(worktables::ordered_slot_table::kTable);
  worktables::TableWriter periods =
      context.tables.RecreateWorkTable(worktables::period_table::kTable);

  const ChosenCodes codes = ChosenFrameKeys(context);
  context.chosen_frames = {codes.first};
  if (!codes.second.empty()) context.chosen_frames.push_back(codes.second);
  const std::vector<Slot> slots = ReadSlots(context, codes);

  // The frame whose first slot starts earlier is frame 0; on equal starts the first code.
  const int first_start = FirstStart(slots, codes.first, 0);
  const int second_start = FirstStart(slots, codes.second, 1440);
  const char first_number = first_start <= second_start ? '0' : '1';
  const char second_number = first_number == '0' ? '1' : '0';

  slot_table.Open();
  RecordInfo record{"TRAMOS_HORARIOS"};
  context.WatchCuts(slot_table, "DIASHORAST", record);
  std::size_t rows = 0;
  for (int day = 1; day <= 7; ++day) {
    int first_hours = 0;
    int second_hours = 0;
    const std::string day_text = std::to_string(day);
    for (const Slot& slot : slots) {
      record = {"TRAMOS_HORARIOS", slot.index, slot.code, slot.text};
      const std::string hour = std::to_string(slot.of_first ? ++first_hours : ++second_hours);
      slot_table.Append();
      slot_table.SetText(slot_fields::kDiho, day_text + hour);
      slot_table.SetText(slot_fields::kCodDiho, slot.code);
      slot_table.SetText(slot_fields::kDia, day_text);
      slot_table.SetText(slot_fields::kHora, hour);
      slot_table.SetText(slot_fields::kTextoHor, slot.text);
      slot_table.SetText(slot_fields::kHoraDesde, ClockText(slot.start));
      slot_table.SetText(slot_fields::kHoraHasta, ClockText(slot.end));
      slot_table.SetText(slot_fields::kMinutos,
                         std::to_string(static_cast<long long>(slot.end) - slot.start));
      slot_table.SetText(slot_fields::kMarco,
                         std::string(1, slot.of_first ? first_number : second_number));
      slot_table.SetText(slot_fields::kMarcoXml, slot.frame);
      slot_table.Post();
      ++rows;
    }
  }
  slot_table.Close();
  context.Count("DIASHORAST", rows);
  context.Count("DIASHORAST2", 0);

  periods.Open();
  record = {"JORNADAS_ESCOLARES"};
  context.WatchCuts(periods, "PERIODOS", record);
  rows = 0;
  const BlockRecords frames = SelectBlockRecords(context.document, "JORNADAS_ESCOLARES");
  for (std::size_t index = 0; index < frames.size(); ++index) {
    const RecordFieldList fields = RecordFields(frames[index]);
    const std::string code = AllTrim(FieldText(fields, 0));
    record = {"JORNADAS_ESCOLARES", index, code, AllTrim(FieldText(fields, 1))};
    const std::string key = FrameKey(code);
    if (key != codes.first && key != codes.second) {
      context.Note(EntryKind::kFrameNotChosen, record,
                   "No se ha elegido: sus tramos horarios no pasan al horario.", {}, {},
                   "JORNADAS_ESCOLARES: dato 0 '" + code + "'; ninguna fila en PERIODOS");
      continue;
    }
    if (std::none_of(slots.begin(), slots.end(),
                     [&](const Slot& slot) { return slot.key == key; })) {
      context.Note(EntryKind::kFrameWithoutSlots, record,
                   "Se ha elegido, pero ning\xFAn tramo horario es suyo: el horario no tiene "
                   "horas de este Marco.",
                   {}, {},
                   "TRAMOS_HORARIOS: ning\xFAn registro con dato 4 '" + key +
                       "'; ninguna fila en DIASHORAST");
    }
    periods.Append();
    periods.SetText(period_fields::kCJornada, code);
    periods.SetText(period_fields::kJornada, AllTrim(FieldText(fields, 1)));
    periods.SetText(period_fields::kFecIni, AllTrim(FieldText(fields, 2)));
    periods.SetText(period_fields::kFecFin, AllTrim(FieldText(fields, 3)));
    periods.Post();
    ++rows;
  }
  periods.Close();
  context.Count("PERIODOS", rows);
}

}  // namespace tv

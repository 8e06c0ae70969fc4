/*
 * Reads the frame records of an exchange document and gives each one the slot texts whose frame
 * key matches its code, so every caller sees the same frame-to-slot assignment.
 */
#include "export/time_frames.h"

#include <map>

#include "exchange/block_reader.h"

namespace tv {

std::vector<TimeFrame> ReadTimeFrames(const ExchangeDocument& document) {
  std::vector<TimeFrame> frames;
  for (const BlockRecord& record : SelectBlockRecords(document, "JORNADAS_ESCOLARES")) {
    const RecordFieldList fields = RecordFields(record);
    frames.push_back(TimeFrame{FieldText(fields, 0),
                               FieldText(fields, 1),
                               FieldText(fields, 2),
                               FieldText(fields, 3),
                               {}});
  }
  // With no frames there is nothing to attach slots to, so the slot block is not read at all.
  if (frames.empty()) return frames;
  // The slot texts of each key, read once; frames that share a key share their slots.
  std::map<std::string, std::vector<std::string>> slots_by_key;
  for (const BlockRecord& record : SelectBlockRecords(document, "TRAMOS_HORARIOS")) {
    const RecordFieldList fields = RecordFields(record);
    slots_by_key[FrameKey(FieldText(fields, 4))].push_back(FieldText(fields, 1));
  }
  for (TimeFrame& frame : frames) {
    const auto slots = slots_by_key.find(FrameKey(frame.code));
    // A frame whose key no slot names keeps its empty slot list.
    if (slots != slots_by_key.end()) frame.slot_texts = slots->second;
  }
  return frames;
}

}  // namespace tv

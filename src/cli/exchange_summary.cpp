/*
 * Builds and renders what the inspect command shows about an exchange document. SummarizeExchange
 * walks the block catalogue in order, counting each block's records and those the table steps
 * would skip, then reads the time frames and the year code. SummaryText and SummaryJson only
 * format that result. Values stay in code page 1252 inside the summary and become UTF-8 only when
 * printed: the text form also passes them through PrintableText, and the JSON form escapes them
 * with JsonString.
 */
#include "cli/exchange_summary.h"

#include <cstdio>

#include "exchange/block_reader.h"
#include "export/time_frames.h"
#include "util/cp1252.h"
#include "util/json_text.h"
#include "util/printable_text.h"
#include "util/text.h"

namespace tv::cli {

namespace {

std::string Utf8(const std::string& cp1252) { return Cp1252ToUtf8(cp1252); }

// A value of the file, or its name, for one line of the text summary.
std::string Shown(std::string_view utf8) { return PrintableText(utf8, false); }

// Pads a UTF-8 text with blanks to a width in characters.
std::string Padded(const std::string& utf8, std::size_t width) {
  // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx). For example,
  // "año" is 4 bytes but 3 characters, so padding it to 8 adds 5 blanks.
  std::size_t characters = 0;
  for (const char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  }
  // A text already as wide as the width, or wider, is returned whole and never cut, so its column
  // simply runs on.
  return characters >= width ? utf8 : utf8 + std::string(width - characters, ' ');
}

}  // namespace

ExchangeSummary SummarizeExchange(const ExchangeDocument& document) {
  ExchangeSummary summary;
  summary.root = document.RootName();
  for (const std::string& block : kBlockCatalogue) {
    BlockSummary entry{block, 0, 0};
    // Every record of the block counts once, and it also counts as skipped when
    // SkippedByTableSteps holds for its fields.
    for (const BlockRecord& record : SelectBlockRecords(document, block)) {
      ++entry.records;
      if (SkippedByTableSteps(RecordFields(record))) ++entry.skipped;
    }
    summary.blocks.push_back(entry);
  }

  // The slots of each frame as the export takes them.
  for (const TimeFrame& frame : ReadTimeFrames(document)) {
    // The fields are trimmed here so that both outputs show them without padding. The slot count
    // is the number of the frame's slot texts.
    summary.frames.push_back({AllTrim(frame.code), AllTrim(frame.name), AllTrim(frame.start_date),
                              AllTrim(frame.end_date), frame.slot_texts.size()});
  }

  summary.year_code = YearCode(document);
  return summary;
}

std::string SummaryText(const ExchangeSummary& summary, const std::string& file_utf8) {
  std::string out = "Archivo: " + Shown(file_utf8) + "\n";
  // Any root other than SERVICIO adds this explanatory line. The block counts below are still
  // printed.
  if (summary.root != "SERVICIO") {
    out += "Elemento ra\xC3\xADz: " + Shown(Utf8(summary.root)) +
           " (no es SERVICIO: no se lee ning\xC3\xBAn bloque)\n";
  }
  out +=
      "C\xC3\xB3"
      "digo del a\xC3\xB1o: ";
  if (summary.year_code) {
    out += '"';
    out += Shown(Utf8(*summary.year_code));
    out += '"';
  } else {
    out += "(no hay: falta /SERVICIO/BLOQUE_DATOS o est\xC3\xA1 vac\xC3\xADo)";
  }
  out += "\n\nBloques de datos:\n";
  for (const BlockSummary& block : summary.blocks) {
    const std::string count = std::to_string(block.records);
    // Right-aligns the count in 8 columns after a 20-character name. A count of 123 gets 5 leading
    // blanks; a count of 8 or more digits gets none.
    out += "  " + Padded(block.name, 20) +
           std::string(count.size() < 8 ? 8 - count.size() : 0, ' ') + count + " registros";
    if (block.skipped > 0) {
      out += ", " + std::to_string(block.skipped) +
             (block.skipped == 1 ? " se omite" : " se omiten") + " (un dato o ninguno)";
    }
    out += "\n";
  }
  out += "\nJornadas escolares: " + std::to_string(summary.frames.size()) + "\n";
  for (const FrameSummary& frame : summary.frames) {
    // The code is padded to 8 characters and the name to 28, so the dates line up while codes and
    // names stay within those widths.
    out += "  " + Padded(Shown(Utf8(frame.code)), 8) + " " + Padded(Shown(Utf8(frame.name)), 28) +
           " " + Shown(Utf8(frame.start)) + " - " + Shown(Utf8(frame.end)) + "  " +
           std::to_string(frame.slots) + (frame.slots == 1 ? " tramo" : " tramos") + "\n";
  }
  return out;
}

std::string SummaryJson(const ExchangeSummary& summary, const std::string& file_utf8) {
  std::string out = "{\n  \"file\": " + JsonString(file_utf8) +
                    ",\n  \"root\": " + JsonString(Utf8(summary.root)) + ",\n  \"year_code\": ";
  out += summary.year_code ? JsonString(Utf8(*summary.year_code)) : "null";
  out += ",\n  \"blocks\": [";
  // The comma goes before every element but the first, so there is no trailing comma. An empty
  // list prints as "[" followed by a newline and "  ]".
  for (std::size_t i = 0; i < summary.blocks.size(); ++i) {
    const BlockSummary& block = summary.blocks[i];
    out += std::string(i ? "," : "") + "\n    {\"name\": " + JsonString(block.name) +
           ", \"records\": " + std::to_string(block.records) +
           ", \"skipped\": " + std::to_string(block.skipped) + "}";
  }
  out += "\n  ],\n  \"time_frames\": [";
  for (std::size_t i = 0; i < summary.frames.size(); ++i) {
    const FrameSummary& frame = summary.frames[i];
    out += std::string(i ? "," : "") + "\n    {\"code\": " + JsonString(Utf8(frame.code)) +
           ", \"name\": " + JsonString(Utf8(frame.name)) +
           ", \"start\": " + JsonString(Utf8(frame.start)) +
           ", \"end\": " + JsonString(Utf8(frame.end)) +
           ", \"slots\": " + std::to_string(frame.slots) + "}";
  }
  out += "\n  ]\n}\n";
  return out;
}

}  // namespace tv::cli

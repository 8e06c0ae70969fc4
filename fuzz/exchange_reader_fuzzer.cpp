// The exchange-file reader on any bytes, in each encoding it accepts, with the block
// reader, the time frames and what `inspect` shows. A file is either read or refused
// with our own error; nothing else may happen. Read in parts of a few bytes (the size
// taken from the input), it must give what it gives read in one part, and refuse it with
// the error of a whole load.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "cli/exchange_summary.h"
#include "exchange/block_reader.h"
#include "exchange/xml_document.h"
#include "export/time_frames.h"
#include "util/run_error.h"

namespace {

// The same text as UTF-16 with a byte order mark; every byte becomes one character.
std::string Utf16(const std::string& bytes, bool big_endian) {
  std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : bytes) {
    out += big_endian ? '\0' : c;
    out += big_endian ? c : '\0';
  }
  return out;
}

// The input as it is, or (chosen by its length, so that mutations move between them) as
// UTF-16 either way round, or behind a declaration of an 8-bit encoding.
std::string InSomeEncoding(const std::string& bytes) {
  switch (bytes.size() % 5) {
    case 1:
      return Utf16(bytes, false);
    case 2:
      return Utf16(bytes, true);
    case 3:
      return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + bytes;
    case 4:
      return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + bytes;
    default:
      return bytes;
  }
}

// Everything the document keeps, as one text.
std::string Kept(const tv::ExchangeDocument& document) {
  std::string out = document.RootName() + '\n' + document.YearCode().value_or("<none>") + '\n' +
                    document.Prolog().bytes + '\n';
  for (const std::string& block : tv::kBlockCatalogue) {
    out += block + ':';
    for (const tv::BlockRecord& record : tv::SelectBlockRecords(document, block)) {
      const tv::RecordFieldList fields = tv::RecordFields(record);
      out += '[';
      for (std::size_t i = 0; i <= fields.size(); ++i) out += tv::FieldText(fields, i) + '|';
      out += ']';
    }
  }
  return out;
}

// What reading `bytes` in parts of `part_bytes` keeps, or its error.
std::string ReadInParts(const std::string& bytes, std::size_t part_bytes) {
  try {
    const tv::ExchangeDocument document =
        tv::ExchangeDocument::Parse(bytes, "f.xml", tv::kBlockCatalogue, part_bytes);
    for (const tv::TimeFrame& frame : tv::ReadTimeFrames(document)) {
      (void)tv::FrameKey(frame.code);
    }
    const tv::cli::ExchangeSummary summary = tv::cli::SummarizeExchange(document);
    (void)tv::cli::SummaryText(summary, "f.xml");
    (void)tv::cli::SummaryJson(summary, "f.xml");
    return Kept(document);
  } catch (const tv::RunError& error) {
    if (error.message().empty()) __builtin_trap();
    return "error: " + error.message();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string bytes = InSomeEncoding(input);
  const std::string whole = ReadInParts(bytes, std::numeric_limits<std::size_t>::max());
  // Read in smaller parts, the file reads the same; a malformed one is refused either way,
  // though the reader may meet another of its faults first and name that one.
  const std::string parts = ReadInParts(bytes, 1 + (size == 0 ? 0 : data[0] % 64));
  if (whole.starts_with("error: ") ? !parts.starts_with("error: ") : parts != whole) {
    __builtin_trap();
  }
  std::string whole_error;
  try {
    const tv::xml::Document document = tv::xml::Document::Parse(bytes, "f.xml");
    (void)document.DeclaredEncoding();
  } catch (const tv::RunError& error) {
    whole_error = "error: " + error.message();
  }
  if (whole.starts_with("error: ") ? whole != whole_error : !whole_error.empty()) {
    __builtin_trap();
  }
  return 0;
}

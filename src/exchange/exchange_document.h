// The ExchangeDocument: an exchange file as the program reads it. The file is checked whole
// (every error of Document::Load, with its line and column) but read in parts, and of it
// only what the block reader gives is kept, in a compact form: the root element's name,
// the year code, the nodes outside the root, and the records of the data blocks asked for,
// each as the texts of its record fields (code page 1252, one byte of length before each).
// So the memory holds the file's text while it is read, and after that the kept texts
// alone; it never holds the file's tree.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/xml_document.h"

namespace tv {

// A block record kept by an ExchangeDocument: where its fields lie. A null record (made
// by default) has no fields. Lives no longer than its document.
class BlockRecord {
 public:
  BlockRecord() = default;
  explicit BlockRecord(const char* at) : at_(at) {}
  // The texts of its record fields, in document order.
  std::vector<std::string_view> Fields() const;

 private:
  const char* at_ = nullptr;
};

class ExchangeDocument {
 public:
  // Reads the file (Document::ReadInParts), keeping the records of the data blocks named
  // `blocks` (code page 1252 names, compared exactly with their `seq`). Throws RunError as
  // Document::Load does.
  static ExchangeDocument Load(const std::filesystem::path& file,
                               const std::vector<std::string>& blocks,
                               std::size_t part_bytes = xml::Document::kPartBytes);
  // The same from bytes in memory; `name` stands for the file in messages.
  static ExchangeDocument Parse(std::string_view bytes, const std::string& name,
                                const std::vector<std::string>& blocks,
                                std::size_t part_bytes = xml::Document::kPartBytes);

  ExchangeDocument(ExchangeDocument&&) noexcept;
  ExchangeDocument& operator=(ExchangeDocument&&) noexcept;
  ~ExchangeDocument();

  // The root element's name (code page 1252).
  const std::string& RootName() const;
  // The first four characters of the text of the first child node of the first BLOQUE_DATOS
  // of the root SERVICIO; nothing when there is no such node, or it is white space alone.
  const std::optional<std::string>& YearCode() const;
  // What a file written from the document begins with (xml::Prolog).
  const xml::Prolog& Prolog() const;
  // The records of every data block named `block`, in document order; empty for a block
  // that was not asked for.
  const std::vector<BlockRecord>& Records(std::string_view block) const;

 private:
  ExchangeDocument();
  class Builder;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tv

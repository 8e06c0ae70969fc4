// The XML document service: every exchange file is read through it, and a file written
// (as a stream, by StreamWriter) begins with the prolog a document gives. pugixml does the
// parsing; nothing of the program outside src/exchange sees pugixml. Texts going in and out
// are code page 1252; the document itself holds Unicode.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/output_encoding.h"
#include "exchange/xml_node.h"

namespace tv::xml {

class NodeVisitor;

// What a file written from a document holds before its new root element, which is written
// after it as a stream (StreamWriter), and the encoding the whole file is in: every
// document-level node but the root element, without white space added, each followed by a
// line break. The encoding agrees with the declaration kept from the input: UTF-8 when
// there is none or it names UTF-8, UTF-16 when it names UTF-16 ("UTF-16" with a byte order
// mark first, little-endian). A document read from an 8-bit encoding (ISO-8859-1,
// windows-1252) is written as UTF-8 and its declaration's encoding becomes "UTF-8", so no
// character is ever lost.
struct Prolog {
  std::string bytes;
  Encoding encoding = Encoding::kUtf8;
};

class Document {
 public:
  Document();
  ~Document();
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;

  // Loads an exchange file. UTF-8 (with or without BOM), UTF-16 with BOM, and the
  // declared encodings ISO-8859-1 and windows-1252 are read. Throws RunError, naming
  // the file, when the file cannot be read, declares an encoding we do not know, or
  // is not well-formed XML (the parser's reason with line and column). White space
  // between elements is not kept as nodes; the XML declaration is kept.
  static Document Load(const std::filesystem::path& file);
  // The same from bytes in memory; `name` stands for the file in messages.
  static Document Parse(std::string_view bytes, const std::string& name);

  // Reads a file whose tree is not needed whole, such as a big one: checks the whole file
  // as Load does, with the same errors, but parses it in parts of about `part_bytes` bytes,
  // each released before the next is parsed, so that the memory does not grow with the
  // file's tree, nor the time faster than the file however deep its elements nest.
  // `visitor` is handed every node of the file in document order as its part passes (what
  // it is handed before an error is found counts for nothing). Returns what
  // PrologWithoutRoot gives for the whole document.
  static Prolog ReadInParts(const std::filesystem::path& file, NodeVisitor& visitor,
                            std::size_t part_bytes = kPartBytes);
  // The same from bytes in memory; `name` stands for the file in messages.
  static Prolog ParseInParts(std::string_view bytes, const std::string& name, NodeVisitor& visitor,
                             std::size_t part_bytes = kPartBytes);
  static constexpr std::size_t kPartBytes = 64 << 10;

  // The root element, or a null node for a document without one.
  Node Root() const;
  // The encoding named by the XML declaration as written ("" when there is none).
  std::string DeclaredEncoding() const;

  // The document's Prolog: its nodes but the root element, as a file written from it
  // begins, and the encoding of that file.
  Prolog PrologWithoutRoot() const;

 private:
  static Prolog ReadTextInParts(const std::string& text, const std::string& name,
                                NodeVisitor& visitor, std::size_t part_bytes);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tv::xml

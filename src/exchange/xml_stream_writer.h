// Writing an exchange file element by element, for a document too big to hold as a
// tree: the bytes go straight to the file, and are those pugixml writes for a tree of the
// same nodes after the prolog (no white space between elements, an empty element as
// "<a/>", its escaping, the prolog's encoding); the tests hold such a tree writer to check
// it byte for byte (tests/exchange/tree_writer.h).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/output_encoding.h"
#include "exchange/xml_document.h"
#include "util/replacement_file.h"

namespace tv::xml {

// A whole element holding one attribute whose value never changes and a text, such as
// `<dato nombre_dato="X_TRAMO">`, for the many elements of a document that differ only in
// their text: a stream writer renders its tags once, when it is made, and copies them for
// each text. Names and values are code page 1252.
class FixedElement {
 public:
  FixedElement(std::string_view name, std::string_view attribute, std::string_view value);

  const std::string& Name() const { return name_; }
  const std::string& AttributeName() const { return attribute_; }
  const std::string& AttributeValue() const { return value_; }

 private:
  friend class StreamWriter;
  std::string name_, attribute_, value_;
  std::string start_;  // `<name attribute="value"` in UTF-8, escaped
  std::string end_;    // `</name>` in UTF-8
};

// Where the elements of a document being built go, one call after another in document
// order. Names and texts are code page 1252.
class ElementWriter {
 public:
  virtual ~ElementWriter() = default;
  // A new element, the last child of the element open now (the root element first).
  virtual void StartElement(std::string_view name) = 0;
  // An attribute of the element just started, before any of its content.
  virtual void Attribute(std::string_view name, std::string_view value) = 0;
  void Attribute(std::string_view name, long long value) { Attribute(name, std::to_string(value)); }
  // The text content of the element open now; an empty text writes nothing.
  virtual void Text(std::string_view text) = 0;
  // Ends the element open now.
  virtual void EndElement() = 0;
  // A whole element holding one attribute and a text: the same as StartElement, Attribute,
  // Text and EndElement one after another.
  virtual void TextElement(std::string_view name, std::string_view attribute,
                           std::string_view value, std::string_view text) {
    StartElement(name);
    Attribute(attribute, value);
    Text(text);
    EndElement();
  }
  // The same for an element prepared once.
  virtual void TextElement(const FixedElement& element, std::string_view text) {
    TextElement(element.Name(), element.AttributeName(), element.AttributeValue(), text);
  }
};

// Writes a new root element after a document's prolog, beside the target file, and
// moves the file over the target once complete (Commit). A writer destroyed without
// Commit leaves no file behind and an earlier target as it was. Throws RunError naming
// the file when it cannot be written.
class StreamWriter : public ElementWriter {
 public:
  StreamWriter(const std::filesystem::path& file, const Prolog& prolog);

  void StartElement(std::string_view name) override;
  void Attribute(std::string_view name, std::string_view value) override;
  void Text(std::string_view text) override;
  void EndElement() override;
  void TextElement(std::string_view name, std::string_view attribute, std::string_view value,
                   std::string_view text) override;
  void TextElement(const FixedElement& element, std::string_view text) override;
  using ElementWriter::Attribute;

  // Ends the root element's line and moves the complete file over the target. Every
  // element must have been ended.
  void Commit();

 private:
  // Where `bytes` more bytes can be written: after the buffer's bytes, which first go to
  // the file when there is no room for them.
  char* Room(std::size_t bytes);
  // Counts the bytes written from Room up to `end`.
  void Wrote(const char* end);
  void CloseStartTag();
  void Flush();

  ReplacementFile file_;
  Encoding encoding_;
  std::unique_ptr<char[]> buffer_;  // UTF-8, written out in the file's encoding
  std::size_t capacity_;
  std::size_t used_ = 0;
  std::string encoded_;
  // The names of the elements not yet ended, one after another in UTF-8, and where each
  // begins.
  std::string open_names_;
  std::vector<std::size_t> open_starts_;
  bool start_tag_open_ = false;
};

}  // namespace tv::xml

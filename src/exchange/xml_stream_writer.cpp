#include "exchange/xml_stream_writer.h"

#include <cassert>
#include <cstring>

#include "util/cp1252.h"
#include "util/env.h"

namespace tv::xml {
namespace {

constexpr std::size_t kBufferSize = 1 << 20;

// The most bytes one code page 1252 character takes once written: three in UTF-8, six as
// "&quot;".
constexpr std::size_t kMostPerCharacter = 6;

// The bytes of a value that are copied as they are: printable ASCII but the characters
// escaped in a text (& < >) or in an attribute value (& < ").
struct PlainBytes {
  bool in_text[256] = {};
  bool in_attribute[256] = {};
};

constexpr PlainBytes MakePlainBytes() {
  PlainBytes plain;
  for (int c = 0x20; c < 0x80; ++c) {
    plain.in_text[c] = c != '&' && c != '<' && c != '>';
    plain.in_attribute[c] = c != '&' && c != '<' && c != '"';
  }
  return plain;
}

constexpr PlainBytes kPlain = MakePlainBytes();

void Put(char*& out, std::string_view bytes) {
  std::memcpy(out, bytes.data(), bytes.size());
  out += bytes.size();
}

// A code page 1252 byte from 0x80 up, in UTF-8 (two or three bytes).
void PutUtf8(char*& out, unsigned char byte) {
  const char32_t c = Cp1252ToCodePoint(byte);
  if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
  } else {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  *out++ = static_cast<char>(0x80 | (c & 0x3F));
}

// Writes a code page 1252 value in UTF-8, as pugixml writes it once the value is in UTF-8
// and the control characters XML cannot hold have become "?": in a text & < >
// are escaped (tab, line feed and carriage return stay); in an attribute value, written between
// double quotes, & < " are escaped, and tab, line feed and carriage return become two-digit
// character references ("&#09;"); a single quote, and > in an attribute, stay. Takes at most
// kMostPerCharacter bytes a character.
void PutValue(char*& out, std::string_view text, bool attribute) {
  const bool* const plain = attribute ? kPlain.in_attribute : kPlain.in_text;
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (plain[c]) {
      *out++ = byte;
    } else if (c >= 0x80) {
      PutUtf8(out, c);
    } else if (c == '&') {
      Put(out, "&amp;");
    } else if (c == '<') {
      Put(out, "&lt;");
    } else if (c == '>') {
      Put(out, "&gt;");
    } else if (c == '"') {
      Put(out, "&quot;");
    } else if (c != '\t' && c != '\n' && c != '\r') {
      *out++ = '?';
    } else if (attribute) {
      *out++ = '&';
      *out++ = '#';
      *out++ = static_cast<char>('0' + c / 10);
      *out++ = static_cast<char>('0' + c % 10);
      *out++ = ';';
    } else {
      *out++ = byte;
    }
  }
}

// Writes an element or attribute name in UTF-8 (at most three bytes a character).
void PutName(char*& out, std::string_view name) {
  for (const char byte : name) {
    if (static_cast<unsigned char>(byte) < 0x80) {
      *out++ = byte;
    } else {
      PutUtf8(out, static_cast<unsigned char>(byte));
    }
  }
}

}  // namespace

FixedElement::FixedElement(std::string_view name, std::string_view attribute,
                           std::string_view value)
    : name_(name), attribute_(attribute), value_(value) {
  start_.resize(5 + kMostPerCharacter * (name.size() + attribute.size() + value.size()));
  char* out = start_.data();
  *out++ = '<';
  PutName(out, name);
  *out++ = ' ';
  PutName(out, attribute);
  Put(out, "=\"");
  PutValue(out, value, true);
  *out++ = '"';
  start_.resize(static_cast<std::size_t>(out - start_.data()));
  end_.resize(3 + kMostPerCharacter * name.size());
  out = end_.data();
  Put(out, "</");
  PutName(out, name);
  *out++ = '>';
  end_.resize(static_cast<std::size_t>(out - end_.data()));
}

StreamWriter::StreamWriter(const std::filesystem::path& file, const Prolog& prolog)
    : file_(file, "No se puede escribir el archivo " + env::PathText(file) + ". "),
      encoding_(prolog.encoding),
      buffer_(std::make_unique<char[]>(kBufferSize)),
      capacity_(kBufferSize) {
  file_.Append(prolog.bytes);
}

char* StreamWriter::Room(std::size_t bytes) {
  if (used_ + bytes > capacity_) {
    Flush();
    if (bytes > capacity_) {
      buffer_ = std::make_unique<char[]>(bytes);
      capacity_ = bytes;
    }
  }
  return buffer_.get() + used_;
}

void StreamWriter::Wrote(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

void StreamWriter::CloseStartTag() {
  if (!start_tag_open_) return;
  char* out = Room(1);
  *out++ = '>';
  Wrote(out);
  start_tag_open_ = false;
}

void StreamWriter::StartElement(std::string_view name) {
  CloseStartTag();
  char* out = Room(1 + kMostPerCharacter * name.size());
  *out++ = '<';
  const char* const name_begin = out;
  PutName(out, name);
  open_starts_.push_back(open_names_.size());
  open_names_.append(name_begin, static_cast<std::size_t>(out - name_begin));
  Wrote(out);
  start_tag_open_ = true;
}

void StreamWriter::Attribute(std::string_view name, std::string_view value) {
  assert(start_tag_open_);
  char* out = Room(4 + kMostPerCharacter * (name.size() + value.size()));
  *out++ = ' ';
  PutName(out, name);
  Put(out, "=\"");
  PutValue(out, value, true);
  *out++ = '"';
  Wrote(out);
}

void StreamWriter::Text(std::string_view text) {
  if (text.empty()) return;
  CloseStartTag();
  char* out = Room(kMostPerCharacter * text.size());
  PutValue(out, text, false);
  Wrote(out);
}

void StreamWriter::EndElement() {
  assert(!open_starts_.empty());
  const std::size_t name_begin = open_starts_.back();
  const std::string_view name = std::string_view(open_names_).substr(name_begin);
  char* out = Room(3 + name.size());
  if (start_tag_open_) {
    Put(out, "/>");
    start_tag_open_ = false;
  } else {
    Put(out, "</");
    Put(out, name);
    *out++ = '>';
  }
  Wrote(out);
  open_names_.resize(name_begin);
  open_starts_.pop_back();
}

void StreamWriter::TextElement(std::string_view name, std::string_view attribute,
                               std::string_view value, std::string_view text) {
  TextElement(FixedElement(name, attribute, value), text);
}

void StreamWriter::TextElement(const FixedElement& element, std::string_view text) {
  CloseStartTag();
  char* out =
      Room(element.start_.size() + element.end_.size() + 3 + kMostPerCharacter * text.size());
  Put(out, element.start_);
  if (text.empty()) {
    Put(out, "/>");
  } else {
    *out++ = '>';
    PutValue(out, text, false);
    Put(out, element.end_);
  }
  Wrote(out);
}

void StreamWriter::Flush() {
  const std::string_view bytes(buffer_.get(), used_);
  if (encoding_ == Encoding::kUtf8) {
    file_.Append(bytes);
  } else {
    encoded_.clear();
    AppendEncoded(encoded_, bytes, encoding_);
    file_.Append(encoded_);
  }
  used_ = 0;
}

void StreamWriter::Commit() {
  assert(open_starts_.empty());
  *Room(1) = '\n';
  ++used_;
  Flush();
  file_.Commit();
}

}  // namespace tv::xml

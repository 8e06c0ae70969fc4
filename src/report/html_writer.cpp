/*
 * Turns code page 1252 bytes into UTF-8 HTML through a table of 256 replacements built once. A
 * Writer keeps its output in a buffer and hands it to its sink whenever the buffer reaches
 * kFlushAt bytes, and once more in Finish.
 */
#include "report/html_writer.h"

#include <cassert>

#include "util/cp1252.h"

namespace tv::html {

namespace {

// What each code page 1252 byte becomes: nothing for the bytes copied as they are.
struct Replacements {
  std::string of[256];
};

// An empty entry means the byte is copied as it is. Every other printable ASCII byte keeps an
// empty entry. A byte below 0x20 becomes its picture U+2400 plus the byte, so 0x0A becomes U+240A.
// The five HTML specials become references, and every byte from 0x80 up becomes its UTF-8.
Replacements MakeReplacements() {
  Replacements r;
  for (int c = 0; c < 0x20; ++c) AppendUtf8(r.of[c], 0x2400 + static_cast<char32_t>(c));
  r.of[0x7F] = "\xE2\x90\xA1";  // U+2421, the picture of DEL
  r.of[static_cast<unsigned char>('&')] = "&amp;";
  r.of[static_cast<unsigned char>('<')] = "&lt;";
  r.of[static_cast<unsigned char>('>')] = "&gt;";
  r.of[static_cast<unsigned char>('"')] = "&quot;";
  r.of[static_cast<unsigned char>('\'')] = "&#39;";
  for (int c = 0x80; c < 0x100; ++c) {
    const char32_t code_point = Cp1252ToCodePoint(static_cast<unsigned char>(c));
    // The five bytes code page 1252 leaves undefined come out as C1 controls.
    AppendUtf8(r.of[c], code_point >= 0x80 && code_point < 0xA0 ? 0xFFFD : code_point);
  }
  return r;
}

const Replacements& TheReplacements() {
  // A function-local static, built on the first call and shared by every later one; the language
  // makes that first initialisation run once even across threads.
  static const Replacements replacements = MakeReplacements();
  return replacements;
}

// Copies each run of plain bytes with one append. `plain` marks where the current run starts: for
// "a<b" it appends "a", then "&lt;", then "b" after the loop.
void AppendEscaped(std::string& out, std::string_view text) {
  const Replacements& r = TheReplacements();
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string& replacement = r.of[static_cast<unsigned char>(text[i])];
    if (replacement.empty()) continue;
    out.append(text.substr(plain, i - plain));
    out.append(replacement);
    plain = i + 1;
  }
  out.append(text.substr(plain));
}

}  // namespace

Escaped Escape(std::string_view cp1252) {
  Escaped escaped;
  escaped.utf8_.reserve(cp1252.size());
  AppendEscaped(escaped.utf8_, cp1252);
  return escaped;
}

// Reserves the flush threshold plus a sixteenth of it, so an append that takes the buffer just
// past the threshold usually needs no reallocation before it is flushed.
Writer::Writer(Sink& sink) : sink_(sink) { buffer_.reserve(kFlushAt + (kFlushAt >> 4)); }

// Only bytes from 0x80 up are converted; ASCII is copied raw, including < and control bytes,
// because this is the program's own markup and not a value.
void Writer::AppendMarkup(std::string_view cp1252) {
  if (start_tag_open_) CloseStartTag();
  const Replacements& r = TheReplacements();
  for (const char byte : cp1252) {
    const auto b = static_cast<unsigned char>(byte);
    if (b >= 0x80) {
      buffer_.append(r.of[b]);
    } else {
      buffer_ += byte;
    }
  }
  if (buffer_.size() >= kFlushAt) Flush();
}

void Writer::Text(std::string_view cp1252) {
  if (start_tag_open_) CloseStartTag();
  AppendEscaped(buffer_, cp1252);
  if (buffer_.size() >= kFlushAt) Flush();
}

void Writer::Number(std::size_t number) { Append(std::to_string(number)); }

// Valid only between Start and the element's first content, while the start tag is still open.
void Writer::AttributeValue(std::string_view name, std::string_view value, bool escape) {
  assert(start_tag_open_);
  buffer_ += ' ';
  buffer_.append(name);
  buffer_ += "=\"";
  if (escape) {
    AppendEscaped(buffer_, value);
  } else {
    buffer_.append(value);
  }
  buffer_ += '"';
}

void Writer::CloseStartTag() {
  if (!start_tag_open_) return;
  start_tag_open_ = false;
  buffer_ += '>';
}

// Closes a start tag still open first, so an element with no content comes out as <p></p>.
void Writer::End() {
  assert(!open_.empty());
  CloseStartTag();
  buffer_ += "</";
  buffer_.append(open_.back());
  buffer_ += '>';
  open_.pop_back();
}

// Ends the open elements from the innermost out, then writes whatever is left in the buffer.
void Writer::Finish() {
  while (!open_.empty()) End();
  Flush();
}

void Writer::Flush() {
  sink_.Write(buffer_);
  buffer_.clear();
}

}  // namespace tv::html

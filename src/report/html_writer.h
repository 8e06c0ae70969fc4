// Our own writer of HTML, for reports too big to hold in memory: the page goes out as it is
// written, through a sink (a file written beside its target, or a text in the tests).
// Every value is escaped: the only way to write markup is as a string literal of the
// program, or a text made by Escape, or a fragment a writer wrote. Values are code page 1252 and
// the page is UTF-8; a control character of a value shows as its picture (U+2400 to
// U+2421), and the bytes code page 1252 leaves undefined as U+FFFD, so that a name never
// becomes markup, nor a character an HTML parser refuses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tv::html {

// A value already escaped for HTML text and for an attribute value between double quotes,
// in UTF-8. Made only by Escape, so that what the writer copies as it is was escaped.
class Escaped {
 public:
  Escaped() = default;
  std::string_view Bytes() const { return utf8_; }
  bool Empty() const { return utf8_.empty(); }

 private:
  friend Escaped Escape(std::string_view cp1252);
  std::string utf8_;
};

// & < > " ' as references, code page 1252 as UTF-8, control characters as their pictures.
Escaped Escape(std::string_view cp1252);

class Writer;

// Markup of the program's own: a string literal, looked at once, when the program is
// built. Code page 1252 like every text of the program.
class Literal {
 public:
  template <std::size_t N>
  consteval Literal(const char (&text)[N]) : text_(text, N - 1), ascii_(true) {
    for (std::size_t i = 0; i + 1 < N; ++i)
      ascii_ = ascii_ && static_cast<unsigned char>(text[i]) < 0x80;
  }
  std::string_view Text() const { return text_; }
  bool Ascii() const { return ascii_; }

 private:
  std::string_view text_;
  bool ascii_;
};

// A piece of a page written once by a Writer and copied as it is wherever it is needed
// (a row's heading, repeated in every grid).
class Fragment {
 public:
  Fragment() = default;
  std::string_view Bytes() const { return bytes_; }

 private:
  friend class Writer;
  std::string bytes_;
};

// Where a page's bytes go.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void Write(std::string_view bytes) = 0;
};

// A sink into a text, for the tests and for small pages.
class TextSink : public Sink {
 public:
  void Write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

class Writer {
 public:
  explicit Writer(Sink& sink);
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Markup of the program's own, never a value (its letters beyond ASCII are written in
  // UTF-8).
  void Markup(Literal markup) {
    if (markup.Ascii()) {
      Append(markup.Text());
    } else {
      AppendMarkup(markup.Text());
    }
  }
  // A value as text.
  void Text(std::string_view cp1252);
  void Text(const Escaped& text) { Append(text.Bytes()); }
  void Number(std::size_t number);

  // An element: Start, then its attributes, then its content, then End.
  template <std::size_t N>
  void Start(const char (&tag)[N]) {
    CloseStartTag();
    Append("<");
    Append(std::string_view(tag, N - 1));
    open_.emplace_back(tag, N - 1);
    start_tag_open_ = true;
  }
  // An attribute of the element just started, its value escaped.
  template <std::size_t N>
  void Attribute(const char (&name)[N], std::string_view cp1252) {
    AttributeValue(std::string_view(name, N - 1), cp1252, true);
  }
  template <std::size_t N>
  void Attribute(const char (&name)[N], const Escaped& value) {
    AttributeValue(std::string_view(name, N - 1), value.Bytes(), false);
  }
  template <std::size_t N>
  void Attribute(const char (&name)[N], std::size_t number) {
    AttributeValue(std::string_view(name, N - 1), std::to_string(number), false);
  }
  // Ends the element started last.
  void End();
  // A whole element holding a text.
  template <std::size_t N>
  void Element(const char (&tag)[N], std::string_view cp1252) {
    Start(tag);
    Text(cp1252);
    End();
  }

  void Put(const Fragment& fragment) { Append(fragment.Bytes()); }
  // Writes a fragment with `write`, which takes a Writer of its own; the fragment must end
  // the elements it starts.
  template <typename Write>
  static Fragment Render(Write write) {
    TextSink sink;
    Writer writer(sink);
    write(writer);
    writer.Finish();
    Fragment fragment;
    fragment.bytes_ = std::move(sink.text);
    return fragment;
  }

  // Ends the page's open elements and writes out what is left.
  void Finish();

 private:
  void Append(std::string_view bytes) {
    if (start_tag_open_) CloseStartTag();
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushAt) Flush();
  }
  // ` name="value"` inside the start tag, the value escaped when `escape`.
  void AppendMarkup(std::string_view cp1252);
  void AttributeValue(std::string_view name, std::string_view value, bool escape);
  void CloseStartTag();
  void Flush();

  static constexpr std::size_t kFlushAt = 1 << 20;
  Sink& sink_;
  std::string buffer_;
  std::vector<std::string_view> open_;  // the tags of the elements not ended, literals
  bool start_tag_open_ = false;
};

}  // namespace tv::html

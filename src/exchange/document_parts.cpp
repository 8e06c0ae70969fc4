#include "exchange/document_parts.h"

namespace tv::xml {
namespace {

// The bytes that end an element's name in its tag, and those a tag's end is looked for
// among: every tag of the file passes through here, so each byte is one look into a table.
struct ByteClasses {
  bool name_end[256] = {};
  bool in_tag[256] = {};  // '>' and the quotes
};

constexpr ByteClasses MakeByteClasses() {
  ByteClasses classes;
  for (const char c : std::string_view(" \t\r\n/>"))
    classes.name_end[static_cast<unsigned char>(c)] = true;
  for (const char c : std::string_view("\"'>"))
    classes.in_tag[static_cast<unsigned char>(c)] = true;
  return classes;
}

constexpr ByteClasses kClasses = MakeByteClasses();

// The length of the name that starts at `from` (up to the end of the text).
std::size_t NameLength(std::string_view text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size() && !kClasses.name_end[static_cast<unsigned char>(text[i])]) ++i;
  return i - from;
}

// The place after the '>' that ends the tag starting at `lt`, quoted values passed
// over; npos when there is none.
std::size_t TagEnd(std::string_view text, std::size_t lt) {
  for (std::size_t i = lt + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (!kClasses.in_tag[static_cast<unsigned char>(c)]) continue;
    if (c == '>') return i + 1;
    i = text.find(c, i + 1);  // the end of a quoted value
    if (i == std::string_view::npos) return i;
  }
  return std::string_view::npos;
}

// The place after a markup declaration starting at `lt` ("<!DOCTYPE ...>" with its
// internal subset in brackets, comments and quoted texts in it passed over).
std::size_t DeclarationEnd(std::string_view text, std::size_t lt) {
  int brackets = 0;
  for (std::size_t i = lt + 2; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = text.find(c, i + 1);
      if (i == std::string_view::npos) return i;
    } else if (text.substr(i, 4) == "<!--") {
      i = text.find("-->", i + 4);
      if (i == std::string_view::npos) return i;
      i += 2;
    } else if (c == '[') {
      ++brackets;
    } else if (c == ']') {
      --brackets;
    } else if (c == '>' && brackets <= 0) {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

}  // namespace

void CutIntoParts(std::string_view text, std::size_t part_bytes,
                  const std::function<void(const Part&)>& parse) {
  constexpr std::size_t npos = std::string_view::npos;
  std::vector<std::string_view> open;
  Part part;
  enum { kBeforeBlock, kInBlock, kAfterBlock } block = kBeforeBlock;  // the first BLOQUE_DATOS
  std::size_t pos = 0;
  while (true) {
    const std::size_t lt = text.find('<', pos);
    if (lt == npos) break;
    const std::string_view rest = text.substr(lt);
    std::size_t after;
    bool ended = false;  // an element ends here
    if (rest.starts_with("<!--")) {
      after = text.find("-->", lt + 4);
      after = after == npos ? npos : after + 3;
    } else if (rest.starts_with("<![CDATA[")) {
      after = text.find("]]>", lt + 9);
      after = after == npos ? npos : after + 3;
    } else if (rest.starts_with("<?")) {
      after = text.find("?>", lt + 2);
      after = after == npos ? npos : after + 2;
    } else if (rest.starts_with("<!")) {
      after = DeclarationEnd(text, lt);
    } else {
      after = TagEnd(text, lt);
      if (after == npos) break;
      if (rest.starts_with("</")) {
        if (open.empty()) break;
        open.pop_back();
        ended = true;
      } else {
        const std::string_view name = text.substr(lt + 1, NameLength(text, lt + 1));
        const bool empty = text[after - 2] == '/';
        if (block == kBeforeBlock && open.size() == 1 && name == "BLOQUE_DATOS") {
          block = empty ? kAfterBlock : kInBlock;
        }
        if (empty) {
          ended = true;
        } else {
          open.push_back(name);
        }
      }
      if (ended && block == kInBlock && open.size() <= 2) block = kAfterBlock;
    }
    if (after == npos) break;
    pos = after;
    if (ended && block == kAfterBlock && !open.empty() && pos - part.begin >= part_bytes) {
      part.end = pos;
      part.open_after = open;
      parse(part);
      part = Part{pos, 0, open, {}, false};
    }
  }
  part.end = text.size();
  part.open_after.clear();
  part.last = true;
  parse(part);
}

}  // namespace tv::xml

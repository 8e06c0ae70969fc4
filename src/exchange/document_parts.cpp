#include "exchange/document_parts.h"

#include <cstdint>
#include <limits>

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

// CutIntoParts with the places in the text held as `Offset`s.
template <typename Offset>
void Cut(std::string_view text, std::size_t part_bytes,
         const std::function<void(const Part&)>& parse) {
  constexpr std::size_t npos = std::string_view::npos;
  // Where the name of each open element starts, outermost first.
  std::vector<Offset> open;
  auto name_at = [&](std::size_t from) { return text.substr(from, NameLength(text, from)); };

  // The part being cut: where it begins, how many elements are open there and how few have
  // been since, the elements open at its beginning that it has ended (innermost first), and
  // whether it begins after an element ended (else after a start tag, or at the start).
  std::size_t begin = 0;
  std::size_t open_at_begin = 0;
  std::size_t fewest_open = 0;
  std::vector<Offset> ended_from_before;
  bool begins_after_child = false;

  // The elements put before the part: with `all`, every element open at its beginning.
  auto open_before = [&](Part& part, bool all) {
    if (all) {
      for (std::size_t i = 0; i < fewest_open; ++i) part.open_before.push_back(name_at(open[i]));
    } else if (fewest_open >= 1) {
      part.open_before.push_back(name_at(open[0]));
    }
    for (auto at = ended_from_before.rbegin(); at != ended_from_before.rend(); ++at) {
      part.open_before.push_back(name_at(*at));
    }
    const bool innermost_is_open_at_begin =
        open_at_begin >= 1 && (all || !ended_from_before.empty() || open_at_begin == 1);
    part.continues_content = innermost_is_open_at_begin && begins_after_child;
  };

  std::size_t pos = 0;
  while (true) {
    // Tags follow one another most often.
    const std::size_t lt = pos < text.size() && text[pos] == '<' ? pos : text.find('<', pos);
    if (lt == npos) break;
    std::size_t after;
    bool tag = false;
    bool ended = false;  // an element ends here
    switch (lt + 1 < text.size() ? text[lt + 1] : '\0') {
      case '!':
        if (text.compare(lt, 4, "<!--") == 0) {
          after = text.find("-->", lt + 4);
          after = after == npos ? npos : after + 3;
        } else if (text.compare(lt, 9, "<![CDATA[") == 0) {
          after = text.find("]]>", lt + 9);
          after = after == npos ? npos : after + 3;
        } else {
          after = DeclarationEnd(text, lt);
        }
        break;
      case '?':
        after = text.find("?>", lt + 2);
        after = after == npos ? npos : after + 2;
        break;
      case '/':
        after = TagEnd(text, lt);
        if (after == npos || open.empty()) {
          after = npos;  // the rest goes into the last part
          break;
        }
        if (open.size() - 1 < fewest_open) {
          fewest_open = open.size() - 1;
          ended_from_before.push_back(open.back());
        }
        open.pop_back();
        tag = ended = true;
        break;
      default:
        after = TagEnd(text, lt);
        if (after == npos) break;
        tag = true;
        if (text[after - 2] == '/') {
          ended = true;
        } else {
          open.push_back(static_cast<Offset>(lt + 1));
        }
        break;
    }
    if (after == npos) break;
    pos = after;
    // Never at the end of the text: the parser places a fault at the end by the text's last
    // byte, which must be in the last part.
    if (tag && !open.empty() && pos - begin >= part_bytes && pos < text.size()) {
      Part part;
      part.begin = begin;
      part.end = pos;
      open_before(part, false);
      // The root, and the elements the part has started and left open.
      if (fewest_open >= 1) part.open_after.push_back(name_at(open[0]));
      for (std::size_t i = fewest_open; i < open.size(); ++i) {
        part.open_after.push_back(name_at(open[i]));
      }
      parse(part);
      begin = pos;
      open_at_begin = fewest_open = open.size();
      ended_from_before.clear();
      begins_after_child = ended;
    }
  }
  Part part;
  part.begin = begin;
  part.end = text.size();
  open_before(part, true);
  part.last = true;
  parse(part);
}

}  // namespace

void CutIntoParts(std::string_view text, std::size_t part_bytes,
                  const std::function<void(const Part&)>& parse) {
  // Every level of nesting holds the place of its element's name: four bytes a level in a
  // text shorter than 4 GiB.
  if (text.size() <= std::numeric_limits<std::uint32_t>::max()) {
    Cut<std::uint32_t>(text, part_bytes, parse);
  } else {
    Cut<std::size_t>(text, part_bytes, parse);
  }
}

}  // namespace tv::xml

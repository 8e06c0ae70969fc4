// Cutting the text of a big document into parts that the parser checks one after another,
// so that the memory does not grow with the document's tree. Works on the text alone (UTF-8)
// and fails in no way: where the text is not well-formed, the parser finds the fault.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace tv::xml {

// A part of a document's text, and the elements open around it whose start tags are put
// before it and end tags after it, so that the parser takes the part for a whole document
// and checks each of the part's tags against the elements really open there. Each tag of
// the text lies in one part only, so the parts together are checked as the whole text
// would be.
//
// Only the elements the part needs are put around it, so that a part costs in proportion to
// its own text however deep the document is: the outermost element (the root), which keeps
// the part's text inside an element where the document has it there, and the elements
// whose end tags are in the part (before it) or whose start tags are (after it). The open
// elements between them are left out: the part neither starts nor ends them. The last part
// is put inside every element open at its start, so that one the text never ends is found.
struct Part {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::vector<std::string_view> open_before;  // outermost first
  std::vector<std::string_view> open_after;   // outermost first; none after the last part
  // The innermost element of open_before is the one open at the part's start and already
  // has a child there: a text of white space only that the parser keeps as that element's
  // first child in the part (it keeps such a text only as an element's only content) is
  // then no node of the document.
  bool continues_content = false;
  bool last = false;
};

// Cuts `text` into parts of at least `part_bytes` bytes and hands each to `parse`, in
// order. A part ends after a tag inside the root element. Where the text is not
// well-formed, the rest goes into the last part, for the parser to find what is wrong.
void CutIntoParts(std::string_view text, std::size_t part_bytes,
                  const std::function<void(const Part&)>& parse);

}  // namespace tv::xml

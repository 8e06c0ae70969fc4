// Cutting the text of a big document into parts that the parser checks one after another,
// so that the memory does not grow with the document's tree. Works on the text alone (UTF-8)
// and fails in no way: where the text is not well-formed, the parser finds the fault.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace tv::xml {

// A part of a document's text, and the elements open around it (outermost first), whose
// start tags are put before it and end tags after it, so that the parser takes the part
// for a whole document and checks each of the part's tags against the elements really
// open there. Each tag of the text lies in one part only, so the parts together are
// checked as the whole text would be.
struct Part {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::vector<std::string_view> open_before;
  std::vector<std::string_view> open_after;  // none after the last part
  bool last = false;
};

// Cuts `text` into parts of at least `part_bytes` bytes and hands each to `parse`, in
// order. A part ends after an end tag or an empty-element tag inside the root element,
// and only once the first element child of the root's first BLOQUE_DATOS has ended (so
// the first part holds the beginning a caller asks for). Where the text is not
// well-formed, the rest goes into the last part, for the parser to find what is wrong.
void CutIntoParts(std::string_view text, std::size_t part_bytes,
                  const std::function<void(const Part&)>& parse);

}  // namespace tv::xml

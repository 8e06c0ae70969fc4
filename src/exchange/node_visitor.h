// What reading a document in parts (Document::ReadInParts) hands on: its nodes one by one,
// in document order, as if the document were read whole, while only a part of its tree
// exists at a time. For src/exchange only (it takes pugixml's nodes).
#pragma once

#include <pugixml.hpp>

namespace tv::xml {

class NodeVisitor {
 public:
  virtual ~NodeVisitor() = default;
  // An element starts. Its name and attributes can be read during the call, not its
  // children, which follow as calls of their own.
  virtual void StartElement(pugi::xml_node element) = 0;
  // The element last started and not yet ended ends.
  virtual void EndElement() = 0;
  // A node without children: a text, a CDATA section, a comment or a processing
  // instruction (its value can be read during the call). The declaration and the
  // document type are not handed on.
  virtual void Leaf(pugi::xml_node node) = 0;
};

}  // namespace tv::xml

// pugixml's own serializer, the yardstick of the stream writer; the tests alone keep it, as
// the program writes its files through StreamWriter. Elements are written into a pugixml
// tree, names and values turned from code page 1252 into UTF-8 and the control characters
// XML cannot hold made "?", then written after a document's prolog as pugixml writes a tree.
// What a StreamWriter given that prolog writes for the same calls must be these bytes, byte
// for byte. Of the tests, only tree_writer.cpp sees pugixml.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "exchange/xml_document.h"
#include "exchange/xml_stream_writer.h"

namespace tv::xml {

class TreeWriter : public ElementWriter {
 public:
  TreeWriter();
  ~TreeWriter() override;

  void StartElement(std::string_view name) override;
  // A second value of an element's attribute replaces the first, in the first's place.
  void Attribute(std::string_view name, std::string_view value) override;
  // A text that is not empty replaces the content of the element open now.
  void Text(std::string_view text) override;
  void EndElement() override;
  using ElementWriter::Attribute;

  // The prolog's bytes, then each root element written as pugixml writes it without white
  // space, followed by a line break, in the prolog's encoding.
  std::string Bytes(const Prolog& prolog) const;

 private:
  struct Tree;
  std::unique_ptr<Tree> tree_;
};

// A loaded document written back as pugixml writes it: its prolog (PrologWithoutRoot), then
// its root element and a line break. In document order when the root element is the last
// document-level node.
std::string WrittenBack(const Document& document);

}  // namespace tv::xml

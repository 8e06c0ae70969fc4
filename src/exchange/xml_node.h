// A node of an exchange file's Document, the way the rest of the program reads one: its
// name, text and attributes, its children. Texts going in and out are code page 1252; the
// document itself holds Unicode. A query never fails. pugixml is named only as the type of
// the node a handle stands for, which src/exchange (and the tests' tree writer) alone look
// into.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace tv::xml {

// A cheap handle on a node of a Document (an element, or a text, comment, declaration
// or processing-instruction node). A null handle stands for "no such node"; every
// query on it gives the empty answer. A handle lives no longer than its Document.
class Node {
 public:
  Node() = default;
  bool IsNull() const { return node_ == nullptr; }
  // A text node of white space only. The parser keeps one only as an element's whole
  // content (so a field "<dato> </dato>" reads " "); elsewhere white space is no node.
  bool IsBlankText() const;
  // The element's name (empty for other nodes).
  std::string Name() const;
  // The text content: all text below the node, concatenated in document order.
  std::string Text() const;
  std::string Attribute(std::string_view name) const;
  Node FirstChild() const;
  // The element children with this name, in document order.
  std::vector<Node> ChildElements(std::string_view name) const;

  explicit Node(pugi::xml_node_struct* node) : node_(node) {}
  pugi::xml_node_struct* raw() const { return node_; }
  friend bool operator==(const Node&, const Node&) = default;

 private:
  pugi::xml_node_struct* node_ = nullptr;
};

}  // namespace tv::xml

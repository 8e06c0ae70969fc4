/*
 * Answers Node queries through pugixml. Each method wraps the raw node pointer in a
 * pugi::xml_node, reads through it, converts the UTF-8 names and values it gets to code page 1252
 * on the way out, and converts 1252 arguments to UTF-8 before looking anything up. A null handle
 * becomes pugixml's null node, so its queries fall through to the empty answers. Text flattens an
 * element's content with a walk that uses no recursion.
 */
#include "exchange/xml_node.h"

#include <pugixml.hpp>

#include "util/cp1252.h"

namespace tv::xml {
namespace {

pugi::xml_node Handle(pugi::xml_node_struct* node) { return pugi::xml_node(node); }

// A null text pointer is read as an empty text, so the conversion is never handed a null pointer.
std::string ToCp1252(const pugi::char_t* text) { return Utf8ToCp1252(text ? text : ""); }

}  // namespace

bool Node::IsBlankText() const {
  const pugi::xml_node node = Handle(node_);
  // Only a plain text node counts; an element holding only blanks, a CDATA node and a null node
  // all give false.
  if (node.type() != pugi::node_pcdata) return false;
  // An empty text node has no characters to reject, so it counts as blank.
  for (const pugi::char_t* c = node.value(); *c; ++c) {
    if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n') return false;
  }
  return true;
}

std::string Node::Name() const {
  const pugi::xml_node node = Handle(node_);
  // Processing instructions also carry names in pugixml, but only an element's name is given.
  return node.type() == pugi::node_element ? ToCp1252(node.name()) : std::string();
}

std::string Node::Text() const {
  const pugi::xml_node node = Handle(node_);
  // Text, CDATA, comment and processing-instruction nodes give their own value; elements go on
  // below; every other type, the null node included, gives "".
  switch (node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi:
      return ToCp1252(node.value());
    case pugi::node_element:
      break;
    default:
      return "";
  }
  // The usual field: one text child.
  const pugi::xml_node first = node.first_child();
  // Fast path: when the only child is a text or CDATA node, its value is converted directly and no
  // string is built.
  if (first && !first.next_sibling() &&
      (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata)) {
    return ToCp1252(first.value());
  }
  std::string utf8;
  // Visits the subtree in document order and never leaves it: it goes down into an element's first
  // child, and otherwise moves to the next sibling, climbing parents until one has a sibling.
  // Reaching `node` ends the walk. Only text and CDATA are kept, so for <a>x<b>y</b><!--c-->z</a>
  // the result is "xyz".
  pugi::xml_node current = first;
  while (current && current != node) {
    if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata) {
      utf8 += current.value();
    }
    if (current.type() == pugi::node_element && current.first_child()) {
      current = current.first_child();
      continue;
    }
    while (current != node && !current.next_sibling()) current = current.parent();
    if (current != node) current = current.next_sibling();
  }
  // The joined UTF-8 text is converted once, after the walk.
  return Utf8ToCp1252(utf8);
}

std::string Node::Attribute(std::string_view name) const {
  // The document holds UTF-8, so the 1252 name is converted before the lookup. A missing attribute
  // gives pugixml's empty value and so "".
  const std::string key = Cp1252ToUtf8(name);
  return ToCp1252(Handle(node_).attribute(key.c_str()).value());
}

// The first child of any type, not only an element; null when there is none.
Node Node::FirstChild() const { return Node(Handle(node_).first_child().internal_object()); }

std::vector<Node> Node::ChildElements(std::string_view name) const {
  // Children are matched by exact name, in the document's UTF-8.
  const std::string key = Cp1252ToUtf8(name);
  std::vector<Node> out;
  for (pugi::xml_node child = Handle(node_).child(key.c_str()); child;
       child = child.next_sibling(key.c_str())) {
    out.emplace_back(child.internal_object());
  }
  return out;
}

}  // namespace tv::xml

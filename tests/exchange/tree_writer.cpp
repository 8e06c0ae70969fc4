#include "tree_writer.h"

#include <pugixml.hpp>
#include <vector>

#include "exchange/prolog_writer.h"
#include "util/cp1252.h"

namespace tv::xml {
namespace {

// A value as XML 1.0 can hold it: the control characters it forbids (all below the blank
// but tab, line feed and carriage return) become "?", so that every reader loads the file.
std::string XmlValue(std::string_view text) {
  std::string utf8 = Cp1252ToUtf8(text);
  for (char& c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') c = '?';
  }
  return utf8;
}

}  // namespace

struct TreeWriter::Tree {
  pugi::xml_document document;
  std::vector<pugi::xml_node> open;  // the elements not yet ended, outermost first
};

TreeWriter::TreeWriter() : tree_(std::make_unique<Tree>()) {}
TreeWriter::~TreeWriter() = default;

void TreeWriter::StartElement(std::string_view name) {
  const std::string key = Cp1252ToUtf8(name);
  pugi::xml_node parent = tree_->open.empty() ? tree_->document : tree_->open.back();
  tree_->open.push_back(parent.append_child(key.c_str()));
}

void TreeWriter::Attribute(std::string_view name, std::string_view value) {
  pugi::xml_node element = tree_->open.back();
  const std::string key = Cp1252ToUtf8(name);
  pugi::xml_attribute attribute = element.attribute(key.c_str());
  if (!attribute) attribute = element.append_attribute(key.c_str());
  attribute.set_value(XmlValue(value).c_str());
}

void TreeWriter::Text(std::string_view text) {
  if (text.empty()) return;
  pugi::xml_node element = tree_->open.back();
  while (element.first_child()) element.remove_child(element.first_child());
  element.append_child(pugi::node_pcdata).set_value(XmlValue(text).c_str());
}

void TreeWriter::EndElement() { tree_->open.pop_back(); }

std::string TreeWriter::Bytes(const Prolog& prolog) const {
  std::string out = prolog.bytes;
  for (pugi::xml_node root = tree_->document.first_child(); root; root = root.next_sibling()) {
    AppendNodeLine(out, root, prolog.encoding);
  }
  return out;
}

std::string WrittenBack(const Document& document) {
  const Prolog prolog = document.PrologWithoutRoot();
  std::string out = prolog.bytes;
  AppendNodeLine(out, pugi::xml_node(document.Root().raw()), prolog.encoding);
  return out;
}

}  // namespace tv::xml

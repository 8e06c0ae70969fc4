// The XML document service on pugixml. pugixml always parses UTF-8 (input_encoding turns
// the file's bytes into it, whatever their encoding), so that a parse error's offset can be
// turned into the line and column the user sees.
#include "exchange/xml_document.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <system_error>

#include "exchange/document_parts.h"
#include "exchange/input_encoding.h"
#include "exchange/node_visitor.h"
#include "exchange/not_well_formed.h"
#include "exchange/prolog_writer.h"
#include "util/cp1252.h"
#include "util/env.h"
#include "util/run_error.h"

namespace tv::xml {

namespace fs = std::filesystem;

namespace {

// White space between elements is dropped, but the blanks that are an element's whole
// text stay (a field "<dato> </dato>" reads " "). Parsed as a fragment, so that text and
// further elements at document level become nodes and can be reported (pugixml would
// silently drop such text otherwise).
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration |
                                 pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype |
                                 pugi::parse_ws_pcdata_single | pugi::parse_fragment;

// The name of a file as the messages show it (code page 1252).
std::string FileLabel(const fs::path& file) { return env::PathText(file); }

}  // namespace

// ---- Document -----------------------------------------------------------------------

struct Document::Impl {
  pugi::xml_document document;
  // The text pugixml parsed in place: element names and texts point into it.
  std::string buffer;
};

namespace {

// The file's bytes, in a string with the room its text takes (RoomForText).
std::string ReadFileBytes(const fs::path& file, const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw RunError("No se puede abrir el archivo " + name + ".");
  std::string bytes;
  std::error_code ec;
  const auto size = static_cast<std::size_t>(fs::file_size(file, ec));
  if (!ec) {
    // The start first: it tells the room to take.
    constexpr std::size_t kStart = 64 << 10;
    auto read = [&](std::size_t up_to) {
      const std::size_t had = bytes.size();
      bytes.resize(std::max(up_to, had));
      in.read(bytes.data() + had, static_cast<std::streamsize>(bytes.size() - had));
      bytes.resize(had + static_cast<std::size_t>(in.gcount()));
    };
    read(std::min(size, kStart));
    bytes.reserve(RoomForText(bytes, size));
    read(size);
    in.clear(in.rdstate() & ~(std::ios::failbit | std::ios::eofbit));
  }
  bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) throw RunError("No se puede leer el archivo " + name + ".");
  return bytes;
}

RunError TooLargeForMemory(const fs::path& file, const std::string& name) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  const std::string bytes = ec ? std::string() : " (" + std::to_string(size) + " bytes)";
  return RunError("El archivo " + name + bytes +
                  " es demasiado grande para la memoria disponible: no se puede leer.");
}

// A fragment may hold several elements, or none, and text at document level; XML not. The
// nodes at document level are looked at as they come, in document order, and the first
// fault is kept: it is raised once the whole text has parsed, since a parse error anywhere
// comes first, as when the text is parsed whole.
class DocumentLevel {
 public:
  // A node at document level, parsed from text whose byte at `parsed` is the one at
  // `offset` in the file's text.
  void Add(pugi::xml_node node, const pugi::char_t* parsed, std::size_t offset) {
    if (fault_) return;
    if (node.type() == pugi::node_element && ++elements_ == 2) {
      fault_ = Fault{offset + static_cast<std::size_t>(node.name() - parsed) - 1, false};
    } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      fault_ = Fault{offset + static_cast<std::size_t>(node.value() - parsed), true};
    }
  }

  // Throws the first fault, or that there is no element, in the words of a parse error;
  // `original` gives the file's text (its size is the end).
  void Check(const std::string& name, const std::function<std::string_view()>& original) const {
    if (fault_ && fault_->text) {
      const std::string_view text = original();
      throw NotWellFormed(name, text, text.find_first_not_of(" \t\r\n", fault_->offset),
                          "tiene texto fuera del elemento ra\xEDz");
    }
    if (fault_) {
      throw NotWellFormed(name, original(), fault_->offset, "tiene m\xE1s de un elemento ra\xEDz");
    }
    if (elements_ == 0) {
      const std::string_view text = original();
      throw NotWellFormed(name, text, text.size(), ParseReason(pugi::status_no_document_element));
    }
  }

 private:
  struct Fault {
    std::size_t offset;  // of a second element's '<', or where a text starts
    bool text;
  };
  int elements_ = 0;
  std::optional<Fault> fault_;
};

// Parses UTF-8 text, kept in `buffer`, into `document`; throws RunError unless it is one
// well-formed document. Parsing in place changes the buffer, so the places of errors are
// counted in the text `original` gives again.
void ParseInto(pugi::xml_document& document, std::string& buffer, const std::string& name,
               const std::function<std::string()>& original) {
  buffer.resize(TextBeforeNul(buffer, name).size());
  RequireNotBlank(buffer, name);
  // The text read, again: up to where the buffer ends (zeros padding the file left out).
  const std::size_t length = buffer.size();
  const auto text = [&] {
    std::string again = original();
    again.resize(length);
    return again;
  };
  const pugi::xml_parse_result parsed =
      document.load_buffer_inplace(buffer.data(), buffer.size(), kParseFlags, pugi::encoding_utf8);
  if (!parsed) {
    throw NotWellFormed(name, text(), static_cast<std::size_t>(parsed.offset),
                        ParseReason(parsed.status));
  }
  DocumentLevel level;
  for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
    level.Add(node, buffer.data(), 0);
  }
  std::string again;
  level.Check(name, [&] {
    again = text();
    return std::string_view(again);
  });
}

}  // namespace

Document::Document() : impl_(std::make_unique<Impl>()) {}
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

namespace {

// Reads and works on the whole text of a file: a folder, a named pipe or a device is
// refused before it is opened (reading a pipe would wait for a writer, and a device such
// as /dev/zero never ends), and a file too large for the memory is reported as such.
template <typename Work>
auto WithFileText(const fs::path& file, const std::string& name, Work work) {
  env::RequireReadableFile(file);
  try {
    return work([&] { return ToUtf8(ReadFileBytes(file, name), name); });
  } catch (const std::bad_alloc&) {
    throw TooLargeForMemory(file, name);
  } catch (const std::length_error&) {
    throw TooLargeForMemory(file, name);
  }
}

}  // namespace

Document Document::Load(const fs::path& file) {
  const std::string name = FileLabel(file);
  return WithFileText(file, name, [&](const std::function<std::string()>& read) {
    Document result;
    result.impl_->buffer = read();
    ParseInto(result.impl_->document, result.impl_->buffer, name, read);
    return result;
  });
}

Document Document::Parse(std::string_view bytes, const std::string& name) {
  Document result;
  result.impl_->buffer = ToUtf8(std::string(bytes), name);
  ParseInto(result.impl_->document, result.impl_->buffer, name,
            [&] { return ToUtf8(std::string(bytes), name); });
  return result;
}

Node Document::Root() const { return Node(impl_->document.document_element().internal_object()); }

std::string Document::DeclaredEncoding() const {
  for (pugi::xml_node node = impl_->document.first_child(); node; node = node.next_sibling()) {
    if (node.type() == pugi::node_declaration) {
      return Utf8ToCp1252(node.attribute("encoding").value());
    }
  }
  return "";
}

Prolog Document::PrologWithoutRoot() const {
  std::vector<pugi::xml_node> outside_root;
  for (pugi::xml_node node = impl_->document.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element) outside_root.push_back(node);
  }
  return WriteProlog(outside_root, DeclaredEncoding());
}

// ---- Reading in parts ------------------------------------------------------------------

namespace {

bool IsBlank(const pugi::char_t* text) {
  for (; *text; ++text) {
    if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
  }
  return true;
}

// Hands the nodes of a parsed part to a NodeVisitor in document order, leaving out what
// stands for the elements around the part: the start tags put before it (the first nodes
// of the part's tree), the end tags put after it, and a text of white space only that is no
// node of the document (Part::continues_content). pugixml's own walk goes through the tree;
// an element ends where a node as shallow as it comes, or where the walk ends: then all
// elements open end, except the outermost ones whose end tags were put after the part.
class PartWalker final : public pugi::xml_tree_walker {
 public:
  PartWalker(const Part& part, NodeVisitor& visitor) : part_(part), visitor_(visitor) {}

  bool for_each(pugi::xml_node& node) override {
    const auto at = static_cast<std::size_t>(depth());
    for (; open_ > at; --open_) visitor_.EndElement();
    switch (node.type()) {
      case pugi::node_element:
        if (visited_++ >= part_.open_before.size()) visitor_.StartElement(node);
        open_ = at + 1;
        break;
      case pugi::node_pcdata:
        if (visited_++ == part_.open_before.size() && part_.continues_content &&
            at == part_.open_before.size() && IsBlank(node.value())) {
          break;
        }
        visitor_.Leaf(node);
        break;
      case pugi::node_cdata:
      case pugi::node_comment:
      case pugi::node_pi:
        ++visited_;
        visitor_.Leaf(node);
        break;
      default:  // the declaration and the document type
        ++visited_;
        break;
    }
    return true;
  }

  bool end(pugi::xml_node&) override {
    for (; open_ > part_.open_after.size(); --open_) visitor_.EndElement();
    return true;
  }

 private:
  const Part& part_;
  NodeVisitor& visitor_;
  std::size_t visited_ = 0;  // nodes so far
  std::size_t open_ = 0;     // elements open around the node at hand, in the part's tree
};

}  // namespace

Prolog Document::ReadInParts(const fs::path& file, NodeVisitor& visitor, std::size_t part_bytes) {
  const std::string name = FileLabel(file);
  return WithFileText(file, name, [&](const std::function<std::string()>& read) {
    return ReadTextInParts(read(), name, visitor, part_bytes);
  });
}

Prolog Document::ParseInParts(std::string_view bytes, const std::string& name, NodeVisitor& visitor,
                              std::size_t part_bytes) {
  return ReadTextInParts(ToUtf8(std::string(bytes), name), name, visitor, part_bytes);
}

Prolog Document::ReadTextInParts(const std::string& whole_text, const std::string& name,
                                 NodeVisitor& visitor, std::size_t part_bytes) {
  const std::string_view text = TextBeforeNul(whole_text, name);
  RequireNotBlank(text, name);
  // Every part is parsed into the same document and buffer, and goes once checked; the
  // nodes at document level other than the root are kept (copied), for the prolog.
  Document parsed, outside_root;
  DocumentLevel level;
  CutIntoParts(text, part_bytes, [&](const Part& part) {
    std::string& chunk = parsed.impl_->buffer;
    chunk.clear();
    for (const std::string_view element : part.open_before) {
      chunk += '<';
      chunk += element;
      chunk += '>';
    }
    const std::size_t prefix = chunk.size();
    chunk += std::string_view(text).substr(part.begin, part.end - part.begin);
    for (auto element = part.open_after.rbegin(); element != part.open_after.rend(); ++element) {
      chunk += "</";
      chunk += *element;
      chunk += '>';
    }
    pugi::xml_document& document = parsed.impl_->document;
    const pugi::xml_parse_result result =
        document.load_buffer_inplace(chunk.data(), chunk.size(), kParseFlags, pugi::encoding_utf8);
    if (!result) {
      const auto offset = static_cast<std::size_t>(result.offset);
      const std::size_t at =
          part.begin + std::min(offset < prefix ? 0 : offset - prefix, part.end - part.begin);
      throw NotWellFormed(name, text, at, ParseReason(result.status));
    }
    // The nodes at document level: in a later part, those after the element standing for
    // the one open at its start.
    pugi::xml_node top = document.first_child();
    if (part.begin > 0 && top) top = top.next_sibling();
    for (; top; top = top.next_sibling()) {
      level.Add(top, chunk.data() + prefix, part.begin);
      if (top.type() != pugi::node_element) outside_root.impl_->document.append_copy(top);
    }
    PartWalker walker(part, visitor);
    document.traverse(walker);
  });
  level.Check(name, [&] { return std::string_view(text); });
  return outside_root.PrologWithoutRoot();
}

}  // namespace tv::xml

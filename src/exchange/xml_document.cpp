// The XML document service on pugixml. pugixml always parses UTF-8 (input_encoding turns
// the file's bytes into it, whatever their encoding), so that a parse error's offset can be
// turned into the line and column the user sees.
#include "exchange/xml_document.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <pugixml.hpp>
#include <stdexcept>
#include <system_error>

#include "exchange/document_parts.h"
#include "exchange/input_encoding.h"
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

std::string ReadFileBytes(const fs::path& file, const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw RunError("No se puede abrir el archivo " + name + ".");
  std::string bytes;
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (!ec) {
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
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

// A node at document level, and where the text it was parsed from lies in the file's
// text: the byte at `parsed` is the one at `offset` there.
struct TopNode {
  pugi::xml_node node;
  const pugi::char_t* parsed;
  std::size_t offset;
  std::size_t OffsetOf(const pugi::char_t* text) const {
    return offset + static_cast<std::size_t>(text - parsed);
  }
};

// A fragment may hold several elements, or none, and text at document level; XML not.
// `end` is the size of the file's text, which `original` gives.
void CheckDocumentLevel(const std::vector<TopNode>& top, std::size_t end, const std::string& name,
                        const std::function<std::string()>& original) {
  int elements = 0;
  for (const TopNode& at : top) {
    const pugi::xml_node node = at.node;
    if (node.type() == pugi::node_element && ++elements == 2) {
      throw NotWellFormed(name, original(), at.OffsetOf(node.name()) - 1,
                          "tiene m\xE1s de un elemento ra\xEDz");
    }
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      const std::string text = original();
      throw NotWellFormed(name, text, text.find_first_not_of(" \t\r\n", at.OffsetOf(node.value())),
                          "tiene texto fuera del elemento ra\xEDz");
    }
  }
  if (elements == 0) {
    throw NotWellFormed(name, original(), end, ParseReason(pugi::status_no_document_element));
  }
}

// Parses UTF-8 text, kept in `buffer`, into `document`; throws RunError unless it is one
// well-formed document. Parsing in place changes the buffer, so the places of errors are
// counted in the text `original` gives again.
void ParseInto(pugi::xml_document& document, std::string& buffer, const std::string& name,
               const std::function<std::string()>& original) {
  RequireNotBlank(buffer, name);
  const pugi::xml_parse_result parsed =
      document.load_buffer_inplace(buffer.data(), buffer.size(), kParseFlags, pugi::encoding_utf8);
  if (!parsed) {
    throw NotWellFormed(name, original(), static_cast<std::size_t>(parsed.offset),
                        ParseReason(parsed.status));
  }
  std::vector<TopNode> top;
  for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
    top.push_back({node, buffer.data(), 0});
  }
  CheckDocumentLevel(top, buffer.size(), name, original);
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

std::vector<Node> Document::TopLevelNodes() const {
  std::vector<Node> out;
  for (pugi::xml_node node = impl_->document.first_child(); node; node = node.next_sibling()) {
    out.emplace_back(node.internal_object());
  }
  return out;
}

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

// ---- Loading in parts ------------------------------------------------------------------

Prolog Document::LoadInParts(const fs::path& file,
                             const std::function<void(const Document&)>& beginning,
                             std::size_t part_bytes) {
  const std::string name = FileLabel(file);
  return WithFileText(file, name, [&](const std::function<std::string()>& read) {
    return LoadTextInParts(read(), name, beginning, part_bytes);
  });
}

Prolog Document::ParseInParts(std::string_view bytes, const std::string& name,
                              const std::function<void(const Document&)>& beginning,
                              std::size_t part_bytes) {
  return LoadTextInParts(ToUtf8(std::string(bytes), name), name, beginning, part_bytes);
}

Prolog Document::LoadTextInParts(const std::string& text, const std::string& name,
                                 const std::function<void(const Document&)>& beginning,
                                 std::size_t part_bytes) {
  RequireNotBlank(text, name);
  // The first part (the prolog and the beginning) and the last (what follows the root)
  // are kept; the parts between are released once checked.
  Document first, last;
  std::size_t first_prefix = 0, last_prefix = 0, last_begin = 0;
  CutIntoParts(text, part_bytes, [&](const Part& part) {
    Document parsed;
    std::string& chunk = parsed.impl_->buffer;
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
    const pugi::xml_parse_result parsed_part = parsed.impl_->document.load_buffer_inplace(
        chunk.data(), chunk.size(), kParseFlags, pugi::encoding_utf8);
    if (!parsed_part) {
      const auto offset = static_cast<std::size_t>(parsed_part.offset);
      const std::size_t at =
          part.begin + std::min(offset < prefix ? 0 : offset - prefix, part.end - part.begin);
      throw NotWellFormed(name, text, at, ParseReason(parsed_part.status));
    }
    if (part.begin == 0) {
      first = std::move(parsed);
      first_prefix = prefix;
    } else if (part.last) {
      last = std::move(parsed);
      last_prefix = prefix;
      last_begin = part.begin;
    }
  });

  // The document-level nodes: those of the first part, then those of the last part after
  // the element standing for the root that its part began in.
  std::vector<TopNode> top;
  for (pugi::xml_node node = first.impl_->document.first_child(); node;
       node = node.next_sibling()) {
    top.push_back({node, first.impl_->buffer.data() + first_prefix, 0});
  }
  if (last_begin > 0) {
    for (pugi::xml_node node = last.impl_->document.first_child().next_sibling(); node;
         node = node.next_sibling()) {
      top.push_back({node, last.impl_->buffer.data() + last_prefix, last_begin});
    }
  }
  CheckDocumentLevel(top, text.size(), name, [&] { return text; });

  beginning(first);
  std::vector<pugi::xml_node> outside_root;
  for (const TopNode& at : top) {
    if (at.node.type() != pugi::node_element) outside_root.push_back(at.node);
  }
  return WriteProlog(outside_root, first.DeclaredEncoding());
}

}  // namespace tv::xml

/*
 * Writes a document's nodes outside the root element for a file written from it. EncodingFor picks
 * the output encoding from the declared name, and for bare "UTF-16" also the byte order mark.
 * WriteProlog then prints each node through pugixml into that same string. It rewrites the
 * declaration when the name maps to UTF-8 but is not spelled as UTF-8.
 */
#include "exchange/prolog_writer.h"

#include "util/text.h"

namespace tv::xml {
namespace {

// Holds a reference, so the string must outlive the writer; AppendNodeLine keeps it for one print
// call.
class StringWriter : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& out) : out_(out) {}
  void write(const void* data, std::size_t size) override {
    out_.append(static_cast<const char*>(data), size);
  }

 private:
  std::string& out_;
};

// The encoding the declaration kept from the input asks for, and the byte order mark
// written first ("UTF-16" without saying which order: little-endian with a mark).
Encoding EncodingFor(std::string_view declared, std::string& byte_order_mark) {
  if (EqualIgnoringAsciiCase(declared, "utf-16") || EqualIgnoringAsciiCase(declared, "utf16")) {
    byte_order_mark = "\xFF\xFE";
    return Encoding::kUtf16Le;
  }
  if (EqualIgnoringAsciiCase(declared, "utf-16le")) return Encoding::kUtf16Le;
  if (EqualIgnoringAsciiCase(declared, "utf-16be")) return Encoding::kUtf16Be;
  return Encoding::kUtf8;
}

pugi::xml_encoding PugiEncoding(Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf16Le:
      return pugi::encoding_utf16_le;
    case Encoding::kUtf16Be:
      return pugi::encoding_utf16_be;
    default:
      return pugi::encoding_utf8;
  }
}

}  // namespace

void AppendNodeLine(std::string& out, pugi::xml_node node, Encoding encoding) {
  StringWriter writer(out);
  // An empty indent and depth 0 with format_raw leave the node without added white space, already
  // in the target encoding, so only the "\n" needs AppendEncoded.
  node.print(writer, PUGIXML_TEXT(""), pugi::format_raw, PugiEncoding(encoding), 0);
  AppendEncoded(out, "\n", encoding);
}

Prolog WriteProlog(const std::vector<pugi::xml_node>& outside_root, std::string_view declared) {
  Prolog prolog;
  std::string& out = prolog.bytes;
  // EncodingFor writes the byte order mark into the bytes before any node, so the mark comes
  // first.
  prolog.encoding = EncodingFor(declared, out);
  // For example, "ISO-8859-1" or "us-ascii" is rewritten, while "UTF-16LE" is not, since its
  // encoding is not UTF-8.
  const bool rewrite_declaration = !declared.empty() && prolog.encoding == Encoding::kUtf8 &&
                                   !EqualIgnoringAsciiCase(declared, "utf-8") &&
                                   !EqualIgnoringAsciiCase(declared, "utf8");
  for (const pugi::xml_node& node : outside_root) {
    if (node.type() == pugi::node_declaration && rewrite_declaration) {
      // The text is written as UTF-8, so the declaration must say so.
      std::string declaration = "<?xml";
      for (pugi::xml_attribute attribute : node.attributes()) {
        const std::string key = attribute.name();
        // Attributes keep their order and values; only the encoding's value is replaced.
        declaration += " " + key + "=\"" +
                       (key == "encoding" ? std::string("UTF-8") : attribute.value()) + "\"";
      }
      declaration += "?>\n";
      AppendEncoded(out, declaration, prolog.encoding);
    } else {
      AppendNodeLine(out, node, prolog.encoding);
    }
  }
  return prolog;
}

}  // namespace tv::xml

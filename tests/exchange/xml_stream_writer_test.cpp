// The stream writer against pugixml's own serializer (the tests' tree writer): the same
// elements after the same input's prolog give the same bytes, in every encoding and for
// every character.
#include "exchange/xml_stream_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "file_bytes.h"
#include "temp_folder.h"
#include "tree_writer.h"
#include "util/run_error.h"

namespace tv::xml {
namespace {

namespace fs = std::filesystem;

using testing_support::ReadBytes;
using testing_support::TempFolder;

using Elements = std::function<void(ElementWriter&)>;

// Every code page 1252 byte but NUL, in a text and in an attribute; markup characters;
// empty elements and empty texts; nesting.
void EveryCharacter(ElementWriter& out) {
  // Builds the 255 byte values from 1 to 255; the loop starts at 1 so NUL is never written, and
  // every other code page 1252 byte appears once in the attribute and the text below.
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  out.StartElement("SERVICIO");
  out.Attribute("modulo", "HORARIOS");
  // The whole byte range as an attribute value, where quotes, '<', '&', tabs and line breaks must
  // be escaped exactly as the tree writer escapes them.
  out.Attribute("fecha", all);
  out.Attribute("registros", 12);
  out.StartElement("BLOQUE_DATOS");
  out.StartElement("dato");
  out.Attribute("nombre_dato", "X_TODO");
  out.Text(all);
  out.EndElement();
  out.StartElement("dato");
  out.Attribute("nombre_dato", "vac\xEDo");
  // An empty text here and, just below, an element with no content at all: the two writers must
  // agree on the form each of these takes.
  out.Text("");
  out.EndElement();
  out.StartElement("grupo_datos");
  out.EndElement();
  out.StartElement("dato");
  // The markup characters and the three white-space controls in an attribute and in a text, whose
  // escaping rules differ between the two places.
  out.Attribute("a", "'\"<>&\t\n\r");
  out.Text(" 'x' \"y\" <z> & \t\n\r ");
  out.EndElement();
  // Whole elements, with names that repeat and names that change.
  out.TextElement("dato", "nombre_dato", all, all);
  out.TextElement("dato", "nombre_dato", "vac\xEDo", "");
  out.TextElement("dato", "a", "'\"<>&\t\n\r", " 'x' \"y\" <z> & \t\n\r ");
  // 8-bit bytes in the element and attribute names themselves, with an empty value and then an
  // empty text, so that names are converted like values.
  out.TextElement("d\xE1to", "\xF1", "", "\x80");
  out.TextElement("d\xE1to", "\xF1", "\x80", "");
  // Elements prepared once and written with several texts, empty ones too.
  const FixedElement fixed("d\xE1to", "nombre_dato", all);
  out.TextElement(fixed, all);
  out.TextElement(fixed, "");
  out.TextElement(fixed, "x");
  // The first call closes BLOQUE_DATOS and the next closes SERVICIO, pairing every StartElement
  // above.
  out.EndElement();
  out.EndElement();
}

// Enough elements, with accented letters, that the writer's buffer fills many times.
void ManyElements(ElementWriter& out) {
  // Static, so the prepared element is built once and reused by every call, as a FixedElement is
  // meant to be.
  static const FixedElement kFixed("dato", "nombre_dato", "X_FIJO");
  out.StartElement("SERVICIO");
  // Each pass writes one grupo_datos with three dato children, each with an 8-bit accented letter
  // and a counter so no two are alike.
  for (int i = 0; i < 40000; ++i) {
    out.StartElement("grupo_datos");
    out.Attribute("seq", "ACTIVIDAD_" + std::to_string(i));
    out.StartElement("dato");
    out.Text("Educaci\xF3n F\xEDsica \x80 " + std::to_string(i));
    out.EndElement();
    out.TextElement("dato", "nombre_dato", "N_" + std::to_string(i), "\xE1 " + std::to_string(i));
    out.TextElement(kFixed, "\xE9 " + std::to_string(i));
    out.EndElement();
  }
  out.EndElement();
}

// Parses the input only for its prolog, meaning what lies outside the root together with its
// encoding, then writes the same elements after it. With TreeWriter this happens in memory; with
// StreamWriter it goes to a file that must be committed and read back before the TempFolder is
// removed on return.
std::string Through(const std::string& input, const Elements& elements, bool stream) {
  const Document document = Document::Parse(input, "in.xml");
  if (!stream) {
    TreeWriter tree;
    elements(tree);
    return tree.Bytes(document.PrologWithoutRoot());
  }
  const TempFolder temp;
  const fs::path file = temp.Path() / "out.xml";
  StreamWriter writer(file, document.PrologWithoutRoot());
  elements(writer);
  writer.Commit();
  return ReadBytes(file);
}

// Encodes ASCII as UTF-16 after a byte order mark by pairing each byte with a zero byte; for
// example "<a" big-endian gives FE FF 00 3C 00 61. Only bytes below 0x80 come out as valid UTF-16.
std::string Utf16(const std::string& ascii, bool big_endian) {
  std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : ascii) {
    out += big_endian ? '\0' : c;
    out += big_endian ? c : '\0';
  }
  return out;
}

TEST(StreamWriter, WritesWhatTheTreeWriterWritesInEveryEncoding) {
  const std::string body = "<SERVICIO a=\"viejo\"><BLOQUE_DATOS><d>1</d></BLOQUE_DATOS></SERVICIO>";
  const struct {
    const char* what;
    std::string input;
  } cases[] = {
      {"UTF-8 without declaration", body},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + body},
      {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body},
      {"no encoding declared", "<?xml version=\"1.0\"?>" + body},
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>" + body},
      {"windows-1252", "<?xml version='1.0' encoding='windows-1252'?>\r\n" + body},
      {"UTF-16 LE", Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body, false)},
      {"UTF-16 BE", Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body, true)},
      {"UTF-16LE declared", Utf16("<?xml version=\"1.0\" encoding=\"UTF-16LE\"?>" + body, false)},
      {"UTF-16BE declared", Utf16("<?xml version=\"1.0\" encoding=\"utf-16be\"?>" + body, true)},
      {"comments, instruction and doctype around the root",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Ortelia \xC3\xB1 -->\n"
       "<?proceso a=\"1\"?>\n<!DOCTYPE SERVICIO>\n" +
           body + "\n<!-- fin -->\n<?despu\xC3\xA9s?>"},
  };
  // Every input prolog is tried with both element sets, so each encoding is checked for every
  // character and across many buffer fills.
  for (const auto& c : cases) {
    for (const auto& [name, elements] :
         {std::pair<const char*, Elements>{"every character", EveryCharacter},
          std::pair<const char*, Elements>{"many elements", ManyElements}}) {
      const std::string tree = Through(c.input, elements, false);
      const std::string stream = Through(c.input, elements, true);
      // Sizes first, then the whole bytes; EXPECT_TRUE with == keeps a failure from printing
      // outputs megabytes long, and std::mismatch gives the offset of the first differing byte
      // instead.
      EXPECT_EQ(stream.size(), tree.size()) << c.what << ", " << name;
      EXPECT_TRUE(stream == tree)
          << c.what << ", " << name << ": first difference at byte "
          << std::mismatch(stream.begin(), stream.end(), tree.begin(), tree.end()).first -
                 stream.begin();
    }
  }
}

// The target already holds "antiguo", so the test can tell whether an uncommitted writer touched
// it.
TEST(StreamWriter, AWriterNotCommittedLeavesTheEarlierFileAndNothingElse) {
  const TempFolder temp;
  const fs::path& folder = temp.Path();
  const fs::path target = folder / "ResultadoVelorcentro.xml";
  { std::ofstream(target) << "antiguo"; }
  {
    StreamWriter writer(target, Prolog{});
    writer.StartElement("SERVICIO");
    // 3 << 20 is 3,145,728 bytes of 'x', so some output must already be on the disk when the
    // writer goes out of scope.
    writer.Text(std::string(3 << 20, 'x'));  // more than one buffer goes to the disk
    writer.EndElement();
  }
  // The writer was destroyed without Commit: the old content is intact, and the folder still holds
  // one entry, so whatever had been written was taken away.
  EXPECT_EQ(ReadBytes(target), "antiguo");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  // A prolog given as its bytes and encoding is written first, and an element with no content is
  // written self-closed and followed by a line break.
  StreamWriter writer(target, Prolog{"<!-- c -->\n", Encoding::kUtf8});
  writer.StartElement("SERVICIO");
  writer.EndElement();
  writer.Commit();
  EXPECT_EQ(ReadBytes(target), "<!-- c -->\n<SERVICIO/>\n");
  // Still one entry after Commit: the target was replaced in place and nothing else was left in
  // the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// The parent folder "no" does not exist, so the constructor itself throws, before any element is
// written; FAIL is reached only when it does not throw.
TEST(StreamWriter, AFileThatCannotBeWrittenIsNamed) {
  const TempFolder temp;
  const fs::path file = temp.Path() / "no" / "existe.xml";
  try {
    StreamWriter writer(file, Prolog{});
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_NE(error.message().find("existe.xml"), std::string::npos) << error.message();
  }
}

}  // namespace
}  // namespace tv::xml

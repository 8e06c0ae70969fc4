// The tests' tree writer, the yardstick of the stream writer: a loaded document written back
// as pugixml writes it (the prolog in the encoding its declaration asks for), and a root
// element built after a document's prolog.
#include "tree_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "exchange_fixtures.h"

namespace tv::xml {
namespace {

// When written back, the declaration, the comment and the processing instruction each get a line
// of their own. White space between elements is dropped, and "&", "<" and ">" in text are escaped
// again. Writing the output back a second time gives the same bytes.
TEST(WrittenBack, RoundTripOfAUtf8File) {
  const std::string input =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Ortelia -->\n<?proceso x?>\n"
      "<SERVICIO a=\"1\">\n  <vac\xC3\xADo/>\n  <n>\xC3\x91"
      "and\xC3\xBA &amp; &lt;P\xC3\xA9rez&gt;</n>\n"
      "</SERVICIO>\n";
  const Document document = Document::Parse(input, "in.xml");
  const std::string output = WrittenBack(document);
  EXPECT_EQ(output,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Ortelia -->\n<?proceso x?>\n"
            "<SERVICIO a=\"1\"><vac\xC3\xADo/><n>\xC3\x91"
            "and\xC3\xBA &amp; &lt;P\xC3\xA9rez&gt;</n>"
            "</SERVICIO>\n");
  // And it loads again to the same.
  EXPECT_EQ(WrittenBack(Document::Parse(output, "out.xml")), output);
}

// A document declared ISO-8859-1 comes out in UTF-8, with its declaration changed to say so. Read
// again as an exchange file, its name field gives the same code page 1252 bytes.
TEST(WrittenBack, ALatin1FileIsWrittenAsUtf8WithItsDeclarationSayingSo) {
  const Document document = Document::Load(Fixture("iso8859_1_declared.xml"));
  const std::string output = WrittenBack(document);
  EXPECT_EQ(output.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SERVICIO>", 0), 0u)
      << output;
  EXPECT_NE(output.find("\xC3\x91"
                        "and\xC3\xBA P\xC3\xA9rez"),
            std::string::npos);
  EXPECT_EQ(SecondFieldOfFirstEmployee(ExchangeDocument::Parse(output, "out.xml", kBlockCatalogue)),
            "\xD1"
            "and\xFA P\xE9rez");
}

TEST(WrittenBack, AUtf16FileIsWrittenAsUtf16) {
  const Document document = Document::Load(Fixture("utf16be_bom.xml"));
  const std::string output = WrittenBack(document);
  // The output starts with the little-endian byte order mark FF FE, then '<' written as the two
  // bytes '<' and zero.
  EXPECT_EQ(output.substr(0, 4), std::string("\xFF\xFE<\0", 4));
  EXPECT_EQ(SecondFieldOfFirstEmployee(ExchangeDocument::Parse(output, "out.xml", kBlockCatalogue)),
            "\xD1"
            "and\xFA P\xE9rez");
}

// The prolog is taken from a document declared ISO-8859-1, yet its declaration is written as
// UTF-8. Its comment is kept and its old root is left out. The numeric Attribute overload writes
// "2". An empty Text leaves <hueco/> with no content.
TEST(TreeWriter, ABuiltRootFollowsTheProlog) {
  const Document document = Document::Parse(
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!-- c --><SERVICIO><viejo/></SERVICIO>",
      "in.xml");
  TreeWriter tree;
  tree.StartElement("SERVICIO");
  tree.Attribute("modulo", "HORARIOS");
  tree.Attribute("version", 2);
  tree.Attribute("modulo", "HORARIOS\xD1");  // a second set keeps the attribute's place
  tree.StartElement("BLOQUE_DATOS");
  tree.StartElement("vacio");
  tree.EndElement();
  tree.StartElement("dato");
  tree.Text("A\xF1o & <1>");
  tree.EndElement();
  tree.StartElement("hueco");
  tree.Text("");
  tree.EndElement();
  tree.EndElement();
  tree.EndElement();
  EXPECT_EQ(tree.Bytes(document.PrologWithoutRoot()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c -->\n"
            "<SERVICIO modulo=\"HORARIOS\xC3\x91\" version=\"2\"><BLOQUE_DATOS><vacio/>"
            "<dato>A\xC3\xB1o &amp; &lt;1&gt;</dato><hueco/></BLOQUE_DATOS></SERVICIO>\n");
}

// A document with no declaration gives an empty prolog, so the output begins with the root
// element. The bytes 0x01, 0x1F and the zero byte become "?" while the tab is kept. The length 7
// makes the std::string keep the zero byte, and the output parses again with "a?b".
TEST(TreeWriter, ControlCharactersXmlCannotHoldBecomeQuestionMarks) {
  const Document document = Document::Parse("<SERVICIO/>", "in.xml");
  TreeWriter tree;
  tree.StartElement("SERVICIO");
  tree.Attribute("autor", std::string("a\x01"
                                      "b"));
  tree.StartElement("dato");
  tree.Text(std::string("x\x1Fy\tz\x00w", 7));
  tree.EndElement();
  tree.EndElement();
  const std::string saved = tree.Bytes(document.PrologWithoutRoot());
  EXPECT_EQ(saved, "<SERVICIO autor=\"a?b\"><dato>x?y\tz?w</dato></SERVICIO>\n");
  EXPECT_EQ(Document::Parse(saved, "out.xml").Root().Attribute("autor"), "a?b");
}

}  // namespace
}  // namespace tv::xml

// Loading exchange files in the encodings real files use, whole and in parts, and
// reporting broken ones.
#include "exchange/xml_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <string>

#include "by_what.h"
#include "exchange/block_reader.h"
#include "exchange_fixtures.h"
#include "file_bytes.h"
#include "util/run_error.h"

namespace tv::xml {
namespace {

using testing_support::ByWhat;
using testing_support::ReadBytes;

namespace fs = std::filesystem;

// The message of the RunError that `action` throws, or "" when it throws none.
template <typename Action>
std::string ErrorOf(Action action) {
  try {
    action();
  } catch (const RunError& error) {
    return error.message();
  }
  return "";
}

class Encodings : public testing::TestWithParam<const char*> {};

TEST_P(Encodings, ReadTheSameAccentedName) {
  EXPECT_EQ(SecondFieldOfFirstEmployee(LoadExchangeFile(Fixture(GetParam()))),
            "\xD1"
            "and\xFA P\xE9rez");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Encodings,
                         testing::Values("utf8_declared.xml", "utf8_bom.xml", "utf8_bare.xml",
                                         "utf16le_bom.xml", "utf16be_bom.xml",
                                         "iso8859_1_declared.xml", "latin1_declared.xml",
                                         "windows1252_declared.xml"));

TEST(Encodings, TheDeclarationIsKept) {
  const Document document = Document::Load(Fixture("iso8859_1_declared.xml"));
  EXPECT_EQ(document.DeclaredEncoding(), "ISO-8859-1");
  EXPECT_EQ(document.PrologWithoutRoot().bytes.rfind("<?xml", 0), 0u);
  EXPECT_EQ(Document::Load(Fixture("utf8_bare.xml")).DeclaredEncoding(), "");
}

TEST(Encodings, EightBitFilesReadTheWindowsCharacters) {
  // The euro sign and curly quotes: windows-1252 bytes, also found in files that say
  // ISO-8859-1.
  for (const char* encoding : {"windows-1252", "ISO-8859-1", "cp1252"}) {
    const std::string xml = std::string("<?xml version=\"1.0\" encoding=\"") + encoding +
                            "\"?><SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"EMPLEADOS\">"
                            "<grupo_datos><dato>1</dato><dato>\x93Pe\xF1"
                            "a\x94 5\x80</dato>"
                            "</grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>";
    EXPECT_EQ(SecondFieldOfFirstEmployee(ExchangeDocument::Parse(xml, "x.xml", kBlockCatalogue)),
              "\x93Pe\xF1"
              "a\x94 5\x80")
        << encoding;
  }
}

TEST(Encodings, AnUnknownDeclaredEncodingIsAnError) {
  const std::string message = ErrorOf([] {
    Document::Parse("<?xml version=\"1.0\" encoding=\"EBCDIC-ES\"?><SERVICIO/>", "raro.xml");
  });
  EXPECT_NE(message.find("raro.xml"), std::string::npos) << message;
  EXPECT_NE(message.find("EBCDIC-ES"), std::string::npos) << message;
}

TEST(Encodings, EightBitBytesInAFileWithoutDeclarationAreAnError) {
  // Saved as ANSI without saying so: reading it as UTF-8 would give garbage names.
  const std::string message = ErrorOf([] {
    Document::Parse(
        "<SERVICIO>\n<a>Pe\xF1"
        "a</a></SERVICIO>",
        "ansi.xml");
  });
  EXPECT_NE(message.find("ansi.xml"), std::string::npos) << message;
  EXPECT_NE(message.find("l\xEDnea 2, columna 6"), std::string::npos) << message;
}

struct MalformedCase {
  const char* what;
  std::string bytes;
  const char* where;  // the line and column the message must name
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.what; }

class Malformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, IsAnErrorNamingFileLineAndColumn) {
  const std::string message = ErrorOf([] { Document::Parse(GetParam().bytes, "roto.xml"); });
  ASSERT_FALSE(message.empty()) << GetParam().what << ": no error";
  EXPECT_NE(message.find("roto.xml"), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().where), std::string::npos)
      << GetParam().what << ": " << message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Malformed,
    testing::Values(
        MalformedCase{"empty file", "", "vac\xEDo"},
        MalformedCase{"blanks only", "  \n ", "vac\xEDo"},
        MalformedCase{"declaration only", "<?xml version=\"1.0\"?>\n",
                      "ra\xEDz (l\xEDnea 2, columna 1)"},
        MalformedCase{"mismatched end tag", "<SERVICIO>\n  <a>\n  </b>\n</SERVICIO>",
                      "l\xEDnea 3, columna"},
        MalformedCase{"truncated file", "<SERVICIO>\n<BLOQUE_DATOS>\n<grupo_datos seq=\"X\"",
                      "l\xEDnea 3"},
        MalformedCase{"columns count characters, not bytes",
                      "<SERVICIO>\n<a>\xC3\xB1\xC3\xB1</b></SERVICIO>", "l\xEDnea 2, columna"},
        MalformedCase{"two root elements", "<SERVICIO/>\n<SERVICIO/>", "l\xEDnea 2, columna 1"},
        MalformedCase{"text after the root", "<SERVICIO/>\nbasura", "l\xEDnea 2"},
        MalformedCase{"bad attribute", "<SERVICIO>\r\n<a b=c/></SERVICIO>", "l\xEDnea 2"},
        MalformedCase{"UTF-16 declared in an 8-bit file",
                      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><SERVICIO/>", "UTF-16"}),
    ByWhat());

TEST(Malformed, ALineAndColumnOfTheMismatch) {
  const std::string message =
      ErrorOf([] { Document::Parse("<SERVICIO>\n<a>\xC3\xB1\xC3\xB1</b></SERVICIO>", "x.xml"); });
  // "<a>ññ</" is 7 characters: the mismatching name begins in column 8.
  EXPECT_NE(message.find("columna 8"), std::string::npos) << message;
}

TEST(Load, AMissingFileIsAnError) {
  const std::string message = ErrorOf([] { Document::Load(Fixture("no-existe.xml")); });
  EXPECT_NE(message.find("no-existe.xml"), std::string::npos) << message;
}

// A file bigger than the memory: said so, never a bare allocation failure. The file is
// sparse, so it takes no room on the disk.
TEST(Load, AFileTooLargeForTheMemoryIsSaidToBeSo) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer ends the program where new would throw std::bad_alloc";
#endif
#endif
  const fs::path file = fs::temp_directory_path() / "tv_enorme.xml";
  { std::ofstream create(file, std::ios::binary); }
  std::error_code ec;
  fs::resize_file(file, std::uintmax_t{1} << 42, ec);
  if (ec) GTEST_SKIP() << "no sparse file of 4 TiB here: " << ec.message();
  const std::string message = ErrorOf([&] { Document::Load(file); });
  fs::remove(file);
  EXPECT_EQ(message, "El archivo " + file.string() +
                         " (4398046511104 bytes) es demasiado grande para la memoria "
                         "disponible: no se puede leer.");
}

TEST(Load, AWellFormedFileWithoutBlocksReadsEmpty) {
  const ExchangeDocument document =
      ExchangeDocument::Parse("<SERVICIO><BLOQUE_DATOS/></SERVICIO>", "v.xml", kBlockCatalogue);
  for (const std::string& block : kBlockCatalogue) {
    EXPECT_TRUE(SelectBlockRecords(document, block).empty()) << block;
  }
}

TEST(Load, WhiteSpaceBetweenElementsIsNotANode) {
  const Document document = Document::Parse(
      "<SERVICIO>\n  <BLOQUE_DATOS>\n    <grupo_datos seq=\"ANNO\">"
      "<dato>2026</dato></grupo_datos>\n  </BLOQUE_DATOS>\n</SERVICIO>\n",
      "v.xml");
  const Node first = document.Root().ChildElements("BLOQUE_DATOS")[0].FirstChild();
  EXPECT_EQ(first.Name(), "grupo_datos");
  EXPECT_EQ(first.Text(), "2026");
}

// No XML text holds a NUL character: one is refused where it is, unless only NULs follow it
// to the end of the file (zeros padding a file), which are left out.
TEST(Load, ANulCharacterIsRefusedWhereItIs) {
  const struct {
    std::string bytes;
    const char* refused;  // where, or nullptr when the file reads
  } cases[] = {
      {std::string("<a>1\0</a>", 9), "(l\xEDnea 1, columna 5)"},
      {std::string("<a>\0\0x</a>", 10), "(l\xEDnea 1, columna 4)"},
      {std::string("<a/>\n\0<b/>", 10), "(l\xEDnea 2, columna 1)"},
      {std::string("<a>1</a>\0\0\0", 11), nullptr},
      {std::string("\0\0", 2), nullptr},  // empty, refused as such
  };
  for (const auto& c : cases) {
    std::string message;
    try {
      EXPECT_EQ(Document::Parse(c.bytes, "f.xml").Root().Text(), "1") << c.bytes;
    } catch (const RunError& error) {
      message = error.message();
    }
    if (c.refused) {
      EXPECT_EQ(message, std::string("El archivo f.xml no es un XML bien formado: tiene un car\xE1"
                                     "cter nulo ") +
                             c.refused + ".")
          << c.bytes;
    } else if (c.bytes.find_first_not_of('\0') == std::string::npos) {
      EXPECT_EQ(message, "El archivo f.xml no es un XML bien formado: est\xE1 vac\xEDo.");
    } else {
      EXPECT_EQ(message, "") << c.bytes;
    }
  }
}

// ---- Reading in parts ----------------------------------------------------------------

// A school file with many records, and the hazards of markup: a doctype whose internal
// subset holds '>' and ']' in quotes and comments, comments and CDATA holding '<',
// instructions holding '>', attributes holding '>' and quotes, empty elements, white space
// alone as a text, elements nested inside fields and records, blocks of one name twice.
std::string SchoolInParts() {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- antes <ra\xC3\xADz> -->\n"
      "<!DOCTYPE SERVICIO [\n  <!ENTITY nota \"a > b ] c\">\n  <!-- ] > -->\n]>\n"
      "<?proceso x > y?>\n<SERVICIO modulo='E' tipo=\"a>b\">\n  <BLOQUE_DATOS>\n"
      "    <grupo_datos seq=\"ANNO_ACADEMICO\"><dato>2026</dato></grupo_datos>\n";
  for (int block = 0; block < 6; ++block) {
    text += "    <grupo_datos seq=\"" + kBlockCatalogue[block % 4] + "\">\n";
    for (int record = 0; record < 30; ++record) {
      text += "      <grupo_datos><dato nombre_dato=\"X\">" + std::to_string(record) +
              "</dato><dato a='\"&gt;'>P\xC3\xA9rez &amp; <![CDATA[<b>]]></dato>"
              "<!-- <no/> --><?pi <x>?><vacio/><dato> </dato><dato>\n  <i>a</i>\n  <j> </j>\n"
              "</dato><otro><dato>no</dato></otro>\n      </grupo_datos>\n";
    }
    text += "    </grupo_datos>\n";
  }
  text += "  </BLOQUE_DATOS>\n</SERVICIO>\n<!-- despu\xC3\xA9s -->\n<?fin?>\n";
  return text;
}

// What an ExchangeDocument keeps, as one text: the root's name, the year code, the prolog
// and the records of the catalogue.
std::string Kept(const ExchangeDocument& document) {
  std::string out = document.RootName() + "\n" + document.YearCode().value_or("<none>") + "\n" +
                    document.Prolog().bytes + "\n";
  for (const std::string& block : kBlockCatalogue) {
    out += block + ":\n";
    for (const BlockRecord& record : SelectBlockRecords(document, block)) {
      for (const std::string_view field : RecordFields(record))
        out += "[" + std::string(field) + "]";
      out += "\n";
    }
  }
  return out;
}

// Reading in parts must agree with reading whole: the same prolog, year code and records
// as one part, the same prolog as a whole load and the same error (with its line and
// column) for a broken file, however small the parts, so that a fault anywhere in a big
// file is found.
TEST(ReadInParts, AgreesWithReadingWhole) {
  const std::string school = SchoolInParts();
  const std::size_t late = school.size() * 3 / 4;  // well past the first part
  auto replaced = [&](const std::string& what, const std::string& with) {
    const std::size_t at = school.find(what, late);
    return school.substr(0, at) + with + school.substr(at + what.size());
  };
  const std::string middle_of_root = "</grupo_datos>\n    <grupo_datos seq=";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"school", school},
      {"UTF-16 fixture", ReadBytes(Fixture("utf16le_bom.xml"))},
      {"windows-1252 fixture", ReadBytes(Fixture("windows1252_declared.xml"))},
      {"text first in BLOQUE_DATOS",
       "<SERVICIO><BLOQUE_DATOS>20<!--x-->26<a/><b/><c/></BLOQUE_DATOS></SERVICIO>"},
      {"a comment first in BLOQUE_DATOS",
       "<SERVICIO><BLOQUE_DATOS><!--1999--><a>20</a></BLOQUE_DATOS></SERVICIO>"},
      {"an element first in BLOQUE_DATOS, its text in parts",
       "<SERVICIO><BLOQUE_DATOS><a>2<b/>0<c>2</c>6<d/>7</a></BLOQUE_DATOS></SERVICIO>"},
      {"white space alone in BLOQUE_DATOS",
       "<SERVICIO><BLOQUE_DATOS>\n  </BLOQUE_DATOS></SERVICIO>"},
      {"an empty BLOQUE_DATOS first",
       "<SERVICIO><BLOQUE_DATOS/><BLOQUE_DATOS><a>1</a><b/></BLOQUE_DATOS></SERVICIO>"},
      {"no BLOQUE_DATOS", "<SERVICIO><a>1</a><b>2</b><c/></SERVICIO>"},
      {"another root",
       "<OTRO><BLOQUE_DATOS><grupo_datos seq=\"MATERIAS\"><grupo_datos><dato>1"
       "</dato><dato>2</dato></grupo_datos></grupo_datos></BLOQUE_DATOS></OTRO>"},
      {"end tag of another element", replaced("</dato>", "</datos>")},
      {"end tag missing", replaced("</grupo_datos>", "")},
      {"stray end tag", replaced("<vacio/>", "</vacio>")},
      {"cut short", school.substr(0, late)},
      {"cut after an empty element", school.substr(0, school.find("<vacio/>", late) + 8)},
      {"cut inside a tag", school.substr(0, school.find("<dato", late) + 3)},
      {"comment not closed", replaced("<!-- <no/> -->", "<!-- <no/> ")},
      {"'<' in a text", replaced("P\xC3\xA9rez", "P<rez")},
      {"attribute without quotes", replaced("nombre_dato=\"X\"", "nombre_dato=X")},
      {"a declaration inside the root", replaced("<vacio/>", "<?xml version=\"1.0\"?>")},
      {"a document type inside the root", replaced("<vacio/>", "<!DOCTYPE x>")},
      {"second root element", school + "<otro/>"},
      {"second root element in the middle",
       replaced(middle_of_root,
                "</grupo_datos></BLOQUE_DATOS></SERVICIO><SERVICIO><BLOQUE_DATOS>"
                "<grupo_datos seq=")},
      {"text between two root elements",
       replaced(middle_of_root,
                "</grupo_datos></BLOQUE_DATOS></SERVICIO>x<SERVICIO><BLOQUE_DATOS>"
                "<grupo_datos seq=")},
      {"text after the root", school + "fin"},
      {"empty", " \n "},
      {"no root element", "<!-- solo -->"},
      // No XML text holds a NUL character; zeros padding the end of the file are left out.
      {"a NUL character before the root", std::string("\0<a></a><a/>", 12)},
      {"a NUL character inside the root", replaced("<vacio/>", std::string("<vacio/>\0", 9))},
      {"NUL characters after the root", school + std::string(3, '\0')},
      // Found by fuzzing: no element, then zeros; the end of the text is where they begin.
      {"text and zeros, no element", std::string("?\0", 2)},
      // Found by fuzzing: UTF-16 whose first character is NUL, two elements after it.
      {"UTF-16 beginning with a NUL character",
       std::string("\xFE\xFF\0\0\0<\0a\0>\0<\0/\0a\0>\0<\0a\0/\0>", 26)},
  };
  for (const auto& c : cases) {
    std::string whole_error, whole_prolog;
    try {
      whole_prolog = Document::Parse(c.bytes, "grande.xml").PrologWithoutRoot().bytes;
    } catch (const RunError& error) {
      whole_error = error.message();
    }
    std::string one_part;
    try {
      one_part = Kept(ExchangeDocument::Parse(c.bytes, "grande.xml", kBlockCatalogue,
                                              std::numeric_limits<std::size_t>::max()));
    } catch (const RunError& error) {
      EXPECT_EQ(error.message(), whole_error) << c.what << ", in one part";
    }
    for (const std::size_t part_bytes :
         {std::size_t{1}, std::size_t{40}, std::size_t{500}, Document::kPartBytes}) {
      const std::string where = std::string(c.what) + ", parts of " + std::to_string(part_bytes);
      try {
        const ExchangeDocument document =
            ExchangeDocument::Parse(c.bytes, "grande.xml", kBlockCatalogue, part_bytes);
        EXPECT_EQ(whole_error, "") << where;
        EXPECT_EQ(document.Prolog().bytes, whole_prolog) << where;
        EXPECT_EQ(Kept(document), one_part) << where;
      } catch (const RunError& error) {
        EXPECT_EQ(error.message(), whole_error) << where;
      }
    }
  }
}

// What the school keeps, read in one part: the fields of its records, white space alone
// as a field's whole text included, and the year code.
TEST(ReadInParts, KeepsTheRecordsOfTheCatalogue) {
  const ExchangeDocument document = ExchangeDocument::Parse(
      SchoolInParts(), "grande.xml", kBlockCatalogue, std::numeric_limits<std::size_t>::max());
  EXPECT_EQ(document.RootName(), "SERVICIO");
  EXPECT_EQ(document.YearCode(), "2026");
  const BlockRecords subjects = SelectBlockRecords(document, "MATERIAS");
  ASSERT_EQ(subjects.size(), 60u);  // two blocks of 30
  EXPECT_EQ(RecordFields(subjects[31]), (RecordFieldList{"1", "P\xE9rez & <b>", " ", "a "}));
  EXPECT_EQ(SelectBlockRecords(document, "UNIDADES").size(), 0u);
}

// A file nested millions of levels deep is read as any other (bench-depth shows its time
// growing in proportion to the depth): its year code and records, or the place of a fault at
// its bottom.
TEST(ReadInParts, AFileNestedMillionsOfLevelsDeepIsRead) {
  constexpr std::size_t kLevels = 3'000'000;
  std::string chain;
  chain.reserve(kLevels * 7 + 4);
  for (std::size_t i = 0; i < kLevels; ++i) chain += "<a>";
  chain += "2026";
  for (std::size_t i = 0; i < kLevels; ++i) chain += "</a>";
  const std::string xml = "<SERVICIO><BLOQUE_DATOS>" + chain +
                          "<grupo_datos seq=\"MATERIAS\"><grupo_datos><dato>1</dato><dato>" +
                          chain + "</dato></grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>";
  const ExchangeDocument document = ExchangeDocument::Parse(xml, "hondo.xml", kBlockCatalogue);
  EXPECT_EQ(document.YearCode(), "2026");
  const BlockRecords records = SelectBlockRecords(document, "MATERIAS");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(RecordFields(records[0]), (RecordFieldList{"1", "2026"}));

  std::string broken = xml;
  const std::size_t bottom = broken.rfind("2026</a>");
  broken.replace(bottom, 8, "2026</b>");
  EXPECT_EQ(ErrorOf([&] { ExchangeDocument::Parse(broken, "hondo.xml", kBlockCatalogue); }),
            "El archivo hondo.xml no es un XML bien formado: la etiqueta de cierre no "
            "corresponde a la etiqueta abierta (l\xEDnea 1, columna " +
                std::to_string(bottom + 7) + ").");
}

}  // namespace
}  // namespace tv::xml

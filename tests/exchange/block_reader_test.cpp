// How the block reader picks data blocks, block records and record fields.
#include "exchange/block_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "by_what.h"

namespace tv {
namespace {

using testing_support::ByWhat;

using Rows = std::vector<std::vector<std::string>>;

// Every record of the block as the list of its field texts, the file read in parts of
// `part_bytes` (by default in one part).
Rows ReadBlock(const std::string& xml, const std::string& block,
               std::size_t part_bytes = std::numeric_limits<std::size_t>::max()) {
  // Parse is told the one block name to keep and the size of the parts it reads. The records are
  // then picked by that name, and each field is read by its position.
  const ExchangeDocument document = ExchangeDocument::Parse(xml, "prueba.xml", {block}, part_bytes);
  Rows rows;
  for (const BlockRecord& record : SelectBlockRecords(document, block)) {
    const RecordFieldList fields = RecordFields(record);
    std::vector<std::string> row;
    for (std::size_t i = 0; i < fields.size(); ++i) row.push_back(FieldText(fields, i));
    rows.push_back(row);
  }
  return rows;
}

// One named document and the MATERIAS rows it must give. PrintTo below makes gtest name each case
// by `what` instead of dumping its bytes.
struct BlockCase {
  const char* what;
  std::string xml;
  Rows expected;  // the records of MATERIAS
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.what; }

// Wraps data blocks in a SERVICIO root and a single BLOQUE_DATOS, which is the nesting that the
// cases show being read.
std::string InService(const std::string& data) {
  return "<SERVICIO><BLOQUE_DATOS>" + data + "</BLOQUE_DATOS></SERVICIO>";
}

// One record with two dato fields, which reads as {"a", "b"}.
const std::string kRecordAB = "<grupo_datos><dato>a</dato><dato>b</dato></grupo_datos>";

class BlockPaths : public testing::TestWithParam<BlockCase> {};

TEST_P(BlockPaths, SelectsTheRecordsOfMaterias) {
  // With no size given, ReadBlock reads the whole document in one part.
  EXPECT_EQ(ReadBlock(GetParam().xml, "MATERIAS"), GetParam().expected) << GetParam().what;
  // Parts of one byte cut the file after every tag.
  EXPECT_EQ(ReadBlock(GetParam().xml, "MATERIAS", 1), GetParam().expected) << GetParam().what;
}

// The cases show these rules. seq must equal the block name exactly, so other letter case, blanks
// around the name or a missing seq match nothing. Only grupo_datos children of a block are
// records, and a record with one or no dato is still kept. Only dato children of a record are
// fields, so text in a nested grupo_datos is dropped. BLOQUE_DATOS counts only as a direct child
// of a root named exactly SERVICIO. Blocks with the same name join in document order, even across
// two BLOQUE_DATOS elements.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockPaths,
    testing::Values(
        BlockCase{"the plain block",
                  InService("<grupo_datos seq=\"MATERIAS\">" + kRecordAB + "</grupo_datos>"),
                  {{"a", "b"}}},
        BlockCase{"seq in other letter case",
                  InService("<grupo_datos seq=\"Materias\">" + kRecordAB + "</grupo_datos>"),
                  {}},
        BlockCase{"seq with blanks around the name",
                  InService("<grupo_datos seq=\" MATERIAS \">" + kRecordAB + "</grupo_datos>"),
                  {}},
        BlockCase{"no seq at all", InService("<grupo_datos>" + kRecordAB + "</grupo_datos>"), {}},
        BlockCase{"other blocks around it",
                  InService("<grupo_datos seq=\"ANNO_ACADEMICO\"><dato>2026</dato></grupo_datos>"
                            "<grupo_datos seq=\"ACTIVIDADES\">" +
                            kRecordAB + "</grupo_datos><grupo_datos seq=\"MATERIAS\">" +
                            "<grupo_datos><dato>m</dato><dato>n</dato></grupo_datos>"
                            "</grupo_datos>"),
                  {{"m", "n"}}},
        BlockCase{"dato children interleaved with other elements",
                  InService("<grupo_datos seq=\"MATERIAS\"><grupo_datos><otro>x</otro>"
                            "<dato>0</dato><nota>y</nota><dato>1</dato><datos>z</datos>"
                            "<dato>2</dato></grupo_datos></grupo_datos>"),
                  {{"0", "1", "2"}}},
        BlockCase{"records with one dato and none are still returned",
                  InService("<grupo_datos seq=\"MATERIAS\"><grupo_datos><dato>solo</dato>"
                            "</grupo_datos><grupo_datos/>" +
                            kRecordAB + "</grupo_datos>"),
                  {{"solo"}, {}, {"a", "b"}}},
        BlockCase{"a nested grupo_datos is not a record",
                  InService("<grupo_datos seq=\"MATERIAS\"><grupo_datos><dato>a</dato>"
                            "<grupo_datos><dato>x</dato><dato>y</dato></grupo_datos>"
                            "<dato>b</dato></grupo_datos></grupo_datos>"),
                  {{"a", "b"}}},
        BlockCase{"other elements beside the records",
                  InService("<grupo_datos seq=\"MATERIAS\"><registro><dato>x</dato>"
                            "<dato>y</dato></registro>" +
                            kRecordAB + "</grupo_datos>"),
                  {{"a", "b"}}},
        BlockCase{"BLOQUE_DATOS below another element",
                  "<SERVICIO><CABECERA><BLOQUE_DATOS><grupo_datos seq=\"MATERIAS\">" + kRecordAB +
                      "</grupo_datos></BLOQUE_DATOS></CABECERA></SERVICIO>",
                  {}},
        BlockCase{
            "a data block directly below SERVICIO",
            "<SERVICIO><grupo_datos seq=\"MATERIAS\">" + kRecordAB + "</grupo_datos></SERVICIO>",
            {}},
        BlockCase{"a root with another name",
                  "<SERVICIOS><BLOQUE_DATOS><grupo_datos seq=\"MATERIAS\">" + kRecordAB +
                      "</grupo_datos></BLOQUE_DATOS></SERVICIOS>",
                  {}},
        BlockCase{"a root in other letter case",
                  "<servicio><BLOQUE_DATOS><grupo_datos seq=\"MATERIAS\">" + kRecordAB +
                      "</grupo_datos></BLOQUE_DATOS></servicio>",
                  {}},
        BlockCase{"two blocks of one name, in document order",
                  InService("<grupo_datos seq=\"MATERIAS\"><grupo_datos><dato>1</dato>"
                            "<dato>x</dato></grupo_datos></grupo_datos>"
                            "<grupo_datos seq=\"UNIDADES\">" +
                            kRecordAB +
                            "</grupo_datos><grupo_datos seq=\"MATERIAS\"><grupo_datos>"
                            "<dato>2</dato><dato>y</dato></grupo_datos></grupo_datos>"),
                  {{"1", "x"}, {"2", "y"}}},
        BlockCase{"blocks in two BLOQUE_DATOS elements",
                  "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"MATERIAS\"><grupo_datos><dato>1"
                  "</dato><dato>x</dato></grupo_datos></grupo_datos></BLOQUE_DATOS>"
                  "<BLOQUE_DATOS><grupo_datos seq=\"MATERIAS\"><grupo_datos><dato>2</dato>"
                  "<dato>y</dato></grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>",
                  {{"1", "x"}, {"2", "y"}}},
        BlockCase{"a well-formed file without blocks", "<SERVICIO/>", {}}),
    ByWhat());

struct TextCase {
  const char* what;
  std::string dato;      // the dato element as written in the file
  std::string expected;  // its text in code page 1252
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

class FieldTexts : public testing::TestWithParam<TextCase> {};

// The tested dato is the second field, after a "0" field, so its text lands at position 1. Reading
// in parts of one byte shows that text cut across parts is joined back together.
TEST_P(FieldTexts, ReadAsWritten) {
  const std::string xml = InService("<grupo_datos seq=\"MATERIAS\"><grupo_datos><dato>0</dato>" +
                                    GetParam().dato + "</grupo_datos></grupo_datos>");
  for (const std::size_t part_bytes : {std::numeric_limits<std::size_t>::max(), std::size_t{1}}) {
    const Rows rows = ReadBlock(xml, "MATERIAS", part_bytes);
    // These ASSERTs stop the test before rows[0][1] is read when the shape is wrong.
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 2u);
    EXPECT_EQ(rows[0][1], GetParam().expected) << GetParam().what << ", parts of " << part_bytes;
  }
}

// The cases show these rules. Blanks are kept and never trimmed. UTF-8 is turned into code page
// 1252, and a character that code page lacks becomes "?". Entities and character references are
// resolved. The text of child elements and of CDATA is joined and comments are skipped. A "\r\n"
// line end reads as "\n". Text made only of white space is dropped when it sits beside a child
// element, but kept when it is the whole content of an element.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldTexts,
    testing::Values(
        TextCase{"blanks kept", "<dato>  Lengua  </dato>", "  Lengua  "},
        TextCase{"empty element", "<dato/>", ""}, TextCase{"blanks only", "<dato>  </dato>", "  "},
        TextCase{"accents to code page 1252", "<dato>Educaci\xC3\xB3n F\xC3\xADsica</dato>",
                 "Educaci\xF3n F\xEDsica"},
        TextCase{"a character code page 1252 lacks", "<dato>\xE2\x88\x9A 2</dato>", "? 2"},
        TextCase{"euro sign", "<dato>5 \xE2\x82\xAC</dato>", "5 \x80"},
        TextCase{"entities and character references", "<dato>A &amp; B &#209;</dato>",
                 "A & B \xD1"},
        TextCase{"text of child elements and CDATA, comments left out",
                 "<dato>a<b>b<i>c</i></b><!-- no -->d<![CDATA[<e>]]></dato>", "abcd<e>"},
        TextCase{"line break inside the text", "<dato>uno\r\ndos</dato>", "uno\ndos"},
        TextCase{"white space beside a child element is no text",
                 "<dato>\n  <b>x</b>\n  <c/>\n</dato>", "x"},
        TextCase{"white space alone inside a child element", "<dato><b/><c> </c></dato>", " "}),
    ByWhat());

// Both MATERIAS blocks give 2 + 1 records and ACTIVIDADES gives 1, for 4 in all. OTRO's 3 records
// are not counted. ANNO_ACADEMICO holds a dato directly and no grupo_datos, so it has no records.
TEST(CatalogueRecordCount, CountsTheRecordsOfTheBlocksTheSystemReadsOnly) {
  const std::string blocks =
      "<grupo_datos seq=\"MATERIAS\">" + kRecordAB + kRecordAB +
      "</grupo_datos><grupo_datos seq=\"ANNO_ACADEMICO\"><dato>2026</dato></grupo_datos>"
      "<grupo_datos seq=\"OTRO\">" +
      kRecordAB + kRecordAB + kRecordAB + "</grupo_datos><grupo_datos seq=\"ACTIVIDADES\">" +
      kRecordAB + "</grupo_datos><grupo_datos seq=\"MATERIAS\">" + kRecordAB + "</grupo_datos>";
  EXPECT_EQ(
      CatalogueRecordCount(ExchangeDocument::Parse(InService(blocks), "a.xml", kBlockCatalogue)),
      4u);
  // The same blocks under a root named OTRO count 0, because the root must be SERVICIO.
  EXPECT_EQ(
      CatalogueRecordCount(ExchangeDocument::Parse(
          "<OTRO><BLOQUE_DATOS>" + blocks + "</BLOQUE_DATOS></OTRO>", "b.xml", kBlockCatalogue)),
      0u);
}

// A position at or past the record's field count reads "", whether it is just past the last field
// or far beyond it.
TEST(FieldText, APositionTheRecordLacksReadsEmpty) {
  const ExchangeDocument document = ExchangeDocument::Parse(
      InService("<grupo_datos seq=\"EMPLEADOS\">" + kRecordAB + "</grupo_datos>"), "prueba.xml",
      kBlockCatalogue);
  const BlockRecords records = SelectBlockRecords(document, "EMPLEADOS");
  ASSERT_EQ(records.size(), 1u);
  const RecordFieldList fields = RecordFields(records[0]);
  EXPECT_EQ(FieldText(fields, 1), "b");
  EXPECT_EQ(FieldText(fields, 2), "");
  EXPECT_EQ(FieldText(fields, 99), "");
  // A default BlockRecord has no fields, so even position 0 reads "".
  EXPECT_EQ(FieldText(RecordFields(BlockRecord()), 0), "");
}

// The seq value, written in UTF-8 in the file, is matched after it is turned into code page 1252.
// The unaccented name finds nothing even though it was also asked for in Parse.
TEST(FieldText, ABlockNameWithAccentsIsMatchedInCodePage1252) {
  const ExchangeDocument document = ExchangeDocument::Parse(
      InService("<grupo_datos seq=\"A\xC3\x91O\">" + kRecordAB + "</grupo_datos>"), "prueba.xml",
      {"A\xD1O", "ANO"});
  EXPECT_EQ(SelectBlockRecords(document, "A\xD1O").size(), 1u);
  EXPECT_EQ(SelectBlockRecords(document, "ANO").size(), 0u);
}

}  // namespace
}  // namespace tv

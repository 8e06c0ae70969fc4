// The table operations the export and the import rely on: writing rows, then reading
// them back with the read cursor.
#include "worktables/table.h"

#include <gtest/gtest.h>

#include "file_bytes.h"
#include "temp_folder.h"
#include "util/run_error.h"
#include "worktables/table_writer.h"

namespace tv::worktables {
namespace {

using testing_support::TempFolder;

std::vector<FieldDef> LoadFields() {
  return {{"COD", FieldType::kCharacter, 5},
          {"NOMBRE", FieldType::kCharacter, 20},
          {"DNI", FieldType::kInteger, 0},
          {"HORAS", FieldType::kFloat, 0},
          {"ESTAREA", FieldType::kLogical, 0}};
}

// The fields are added before Create, and the writer is returned unopened, so each caller calls
// Open before Append. Other tests open the result as "PRUEBA" or "prueba.dbf", which the table
// still finds.
TableWriter MakeTable(const TempFolder& folder, const std::string& name = "PRUEBA.DBF") {
  TableWriter table(folder.Path(), name);
  for (const FieldDef& field : LoadFields()) table.AddField(field);
  table.Create();
  return table;
}

// HORAS and ESTAREA are left unset, so they read back as empty text.
void AppendRow(TableWriter& table, const std::string& cod, const std::string& nombre, int dni) {
  table.Append();
  table.SetText("COD", cod);
  table.SetText("NOMBRE", nombre);
  table.SetInt("DNI", dni);
  table.Post();
}

TEST(TableTest, ValuesReadBackAsTheCallersExpect) {
  TempFolder folder;
  TableWriter table = MakeTable(folder);
  table.Open(OpenMode::kShared);
  table.Append();
  table.SetText("COD", "ABCDEFGH");  // cut to 5
  table.SetText("NOMBRE",
                "Jos\xE9 Mar\xED"
                "a  ");
  table.SetInt("DNI", -10);
  table.SetFloat("HORAS", 4.5);
  table.SetBool("ESTAREA", true);
  table.Post();
  table.Append();  // a row with nothing set
  table.Post();
  // This third row is never posted. Close stores it, which is why RecordCount is 3. SetText into
  // numeric fields is parsed, and SetInt into a text field writes its digits.
  table.Append();
  table.SetText("DNI", "123");
  table.SetText("HORAS", "4");
  table.SetBool("ESTAREA", false);
  table.SetInt("NOMBRE", 42);
  table.Close();

  Table read(folder.Path(), "PRUEBA.DBF");
  read.Open(OpenMode::kExclusive);
  ASSERT_EQ(read.RecordCount(), 3u);
  EXPECT_EQ(read.GetText("COD"), "ABCDE");
  // A field name is found whatever its letter case.
  EXPECT_EQ(read.GetText("nombre"),
            "Jos\xE9 Mar\xED"
            "a");
  EXPECT_EQ(read.GetText("DNI"), "-10");
  EXPECT_EQ(read.GetInt("DNI"), -10);
  EXPECT_EQ(read.GetText("HORAS"), "4.5");
  EXPECT_DOUBLE_EQ(read.GetFloat("HORAS"), 4.5);
  EXPECT_EQ(read.GetText("ESTAREA"), "T");
  read.Next();
  // Every unset field reads as empty text, and as 0 through GetInt and GetFloat.
  for (const char* field : {"COD", "NOMBRE", "DNI", "HORAS", "ESTAREA"}) {
    EXPECT_EQ(read.GetText(field), "") << field;
  }
  EXPECT_EQ(read.GetInt("DNI"), 0);
  EXPECT_EQ(read.GetFloat("HORAS"), 0.0);
  read.Next();
  EXPECT_EQ(read.GetText("DNI"), "123");
  EXPECT_EQ(read.GetText("HORAS"), "4");
  EXPECT_EQ(read.GetText("ESTAREA"), "F");
  EXPECT_EQ(read.GetText("NOMBRE"), "42");
  EXPECT_EQ(read.GetInt("NOMBRE"), 42);
  read.Next();
  EXPECT_TRUE(read.Eof());
}

TEST(TableTest, ValuesAFieldCannotTakeAreErrorsNamingTheFile) {
  TempFolder folder;
  TableWriter table = MakeTable(folder);
  table.Open();
  table.Append();
  try {
    table.SetText("DNI", "12a");
    FAIL() << "no error";
  } catch (const RunError& error) {
    const std::string message = error.message();
    // The message starts with the bad value and also names the file and the field.
    EXPECT_EQ(message.rfind("'12a' no es un valor entero v\xE1lido", 0), 0u) << message;
    EXPECT_NE(message.find("PRUEBA.DBF"), std::string::npos) << message;
    EXPECT_NE(message.find("DNI"), std::string::npos) << message;
  }
  EXPECT_THROW(table.SetText("HORAS", "cuatro"), RunError);
  EXPECT_THROW(table.SetText("ESTAREA", "quiz\xE1s"), RunError);
  EXPECT_THROW(table.SetText("NOEXISTE", "x"), RunError);
  EXPECT_THROW(table.SetInt("DNI", 123456789012LL), RunError);  // 12 digits in N 11
  table.SetText("COD", "X");
  table.SetText("NOMBRE", "abc");
  table.Post();
  EXPECT_THROW(table.SetText("COD", "Y"), RunError);  // not appending
  table.Close();
  // Open with no mode, on the name without its extension.
  Table read(folder.Path(), "PRUEBA");
  read.Open();
  // NOMBRE holds "abc", which is no number, so GetInt throws.
  EXPECT_THROW(read.GetInt("NOMBRE"), RunError);
}

// The same row is written by name into one folder and by index into the other, and the two files
// must then match.
TEST(TableTest, FieldsSetByPositionAreStoredAsFieldsSetByName) {
  TempFolder by_name, by_position;
  for (const TempFolder* folder : {&by_name, &by_position}) {
    TableWriter table = MakeTable(*folder);
    table.Open();
    const std::size_t cod = table.FieldIndex("cod"), horas = table.FieldIndex("HORAS");
    EXPECT_THROW(table.FieldIndex("NOEXISTE"), RunError);
    table.Append();
    if (folder == &by_name) {
      table.SetText("COD", "MATEMATICAS");  // cut to 5
      table.SetFloat("HORAS", 4.5);
    } else {
      table.SetText(cod, "MATEMATICAS");
      table.SetFloat(horas, 4.5);
    }
    table.Post();
    EXPECT_THROW(table.SetText(cod, "Y"), RunError);  // not appending
    table.Append();
    // The field count is one past the last index. The appended row left pending is stored by Close
    // in both folders alike.
    EXPECT_THROW(table.SetText(LoadFields().size(), "x"), RunError);  // no such field
    table.Close();
    EXPECT_THROW(table.SetText(cod, "Z"), RunError);  // closed
  }
  const auto tail = [](const TempFolder& folder) {
    // The first four bytes, the first byte and the three of the date, are skipped so a change of
    // day between writes cannot differ.
    return testing_support::ReadBytes(folder.Path() / "PRUEBA.DBF").substr(4);  // no date
  };
  EXPECT_EQ(tail(by_name), tail(by_position));
}

TEST(TableTest, AScanSeesTheRowsInTableOrder) {
  TempFolder folder;
  TableWriter table = MakeTable(folder);
  table.Open();
  AppendRow(table, "A", "uno", 1);
  AppendRow(table, "B", "dos", 2);
  // "a" and "A" stay separate rows, and the scan returns them in the order they were appended, not
  // sorted.
  AppendRow(table, "a", "uno", 3);
  AppendRow(table, "A", "tres", 4);
  table.Close();
  Table read(folder.Path(), "PRUEBA");
  read.Open();
  read.First();
  std::string seen;
  for (; !read.Eof(); read.Next()) seen += read.GetText("COD");
  EXPECT_EQ(seen, "ABaA");
}

TEST(TableTest, ManyRowsSurviveTheWriteBufferAndReadInOrder) {
  TempFolder folder;
  TableWriter table = MakeTable(folder);
  table.Open();
  // Fifty thousand rows are enough to pass through several write buffers and read chunks.
  const int rows = 50000;  // several buffers and read chunks
  for (int i = 0; i < rows; ++i) {
    table.Append();
    table.SetInt("DNI", i);
    table.SetText("NOMBRE", "n" + std::to_string(i));
    table.Post();
  }
  {
    // Before close, another open already finds a whole table with the rows written so far.
    Table other(folder.Path(), "PRUEBA");
    other.Open(OpenMode::kShared);
    // More than half the rows must already be on disk, with a count that covers them, before
    // Close.
    EXPECT_GT(other.RecordCount(), static_cast<std::size_t>(rows / 2));
    EXPECT_EQ(other.GetText("DNI"), "0");
  }
  table.Close();
  Table read(folder.Path(), "PRUEBA");
  read.Open();
  EXPECT_EQ(read.RecordCount(), static_cast<std::size_t>(rows));
  const std::size_t dni = read.FieldIndex("DNI");
  int expected = 0;
  bool in_order = true;
  // Once any row is out of order, &= keeps in_order false. `expected` ends as the number of rows
  // read.
  for (; !read.Eof(); read.Next()) in_order &= read.GetText(dni) == std::to_string(expected++);
  EXPECT_TRUE(in_order);
  EXPECT_EQ(expected, rows);
}

// Destroying an open writer stores its pending row, as Close does.
TEST(TableTest, DestroyingAnOpenTableLeavesItComplete) {
  TempFolder folder;
  {
    TableWriter table = MakeTable(folder);
    table.Open();
    AppendRow(table, "A", "uno", 1);
    table.Append();
    table.SetText("COD", "B");  // pending: stored when the object goes away
  }
  Table table(folder.Path(), "PRUEBA");
  table.Open();
  EXPECT_EQ(table.RecordCount(), 2u);
  table.Next();
  EXPECT_EQ(table.GetText("COD"), "B");
}

TEST(TableTest, ExclusiveOpensExcludeEveryOtherOpen) {
  TempFolder folder;
  MakeTable(folder);
  {
    Table first(folder.Path(), "PRUEBA.DBF");
    // Both objects name the same file, in different letter case.
    Table second(folder.Path(), "prueba.dbf");
    first.Open(OpenMode::kShared);
    EXPECT_NO_THROW(second.Open(OpenMode::kShared));
    second.Close();
    EXPECT_THROW(second.Open(OpenMode::kExclusive), RunError);
    first.Close();
    EXPECT_NO_THROW(second.Open(OpenMode::kExclusive));
    // Now second holds the table exclusively, so even a shared open of first is refused.
    EXPECT_THROW(first.Open(OpenMode::kShared), RunError);
    EXPECT_THROW(MakeTable(folder), RunError) << "creating over a table in use";
  }
  Table table(folder.Path(), "PRUEBA");
  // Both objects went out of scope, and their destructors released the table for this open.
  EXPECT_NO_THROW(table.Open(OpenMode::kExclusive));
}

TEST(TableTest, FieldsAreFoundByFullNameOrByTheirFirstTenCharacters) {
  TempFolder folder;
  TableWriter table(folder.Path(), "NIVELEX.DBF");
  table.AddField({"X_OFERTAMATRIG", FieldType::kInteger, 0});
  table.AddField({"NIVEL_ABREV", FieldType::kCharacter, 10});
  table.Create();
  table.Open();
  table.Append();
  table.SetInt("X_OFERTAMATRIG", 7001);
  table.SetText("nivel_abrev", "1ESO");
  table.Close();
  // The test expects the file's first byte to be 4 once field names are longer than ten
  // characters.
  EXPECT_EQ(testing_support::ReadBytes(folder.Path() / "NIVELEX.DBF")[0], '\x04');
  Table read(folder.Path(), "NIVELEX.DBF");
  read.Open();
  ASSERT_EQ(read.GetText("x_ofertamatrig"), "7001");
  EXPECT_EQ(read.GetText("NIVEL_ABREV"), "1ESO");
  // The field keeps its full name, not a cut to ten.
  EXPECT_EQ(read.Fields()[0].name, "X_OFERTAMATRIG");

  // Here the stored names are exactly ten characters, so the longer names used below are found by
  // their first ten.
  TableWriter cut(folder.Path(), "CORTA");
  cut.AddField({"X_OFERTAMA", FieldType::kInteger, 0});
  cut.AddField({"NIVEL_ABRE", FieldType::kCharacter, 10});
  cut.Create();
  cut.Open();
  cut.Append();
  cut.SetInt("X_OFERTAMATRIG", 5);
  cut.SetText("NIVEL_ABREV", "2BACH");
  cut.Close();
  Table cut_read(folder.Path(), "CORTA");
  cut_read.Open();
  EXPECT_EQ(cut_read.GetText("X_OFERTAMATRIG"), "5");
  EXPECT_EQ(cut_read.GetText("NIVEL_ABREV"), "2BACH");
  EXPECT_THROW(cut_read.GetText("NIVEL_ABR"), RunError)
      << "only a whole 10-character name is a cut";
}

}  // namespace
}  // namespace tv::worktables

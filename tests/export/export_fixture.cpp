/*
 * Builds exchange files from blocks, prepares a temporary work folder and program folder with a
 * default level table, and runs the export on them through a scripted front end. Export writes the
 * XML to centro.xml, points ui_.file at it and calls RunExport with the fixture's folders and
 * selected_. ReadRows and Column then read a work table back as field texts. Snapshot lists a
 * folder's files without a released lock file, so folders can be compared byte for byte before and
 * after a run.
 */
#include "export_fixture.h"

#include "export/export_run.h"
#include "util/cp1252.h"
#include "worktables/table.h"
#include "worktables/work_folder_lock.h"
#include "xml_text.h"

namespace tv::testing_support {

namespace fs = std::filesystem;

// Each block becomes an outer grupo_datos carrying its seq, holding one inner grupo_datos per
// record and one escaped dato per field, all in the given order.
std::string ExchangeXml(const std::vector<Block>& blocks) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SERVICIO><BLOQUE_DATOS>\n";
  for (const Block& block : blocks) {
    xml += "<grupo_datos seq=\"" + block.seq + "\">\n";
    for (const auto& record : block.records) {
      xml += "  <grupo_datos>";
      for (const std::string& field : record) xml += "<dato>" + XmlEscaped(field) + "</dato>";
      xml += "</grupo_datos>\n";
    }
    xml += "</grupo_datos>\n";
  }
  return xml + "</BLOQUE_DATOS></SERVICIO>\n";
}

Block OneFrame() {
  return {"JORNADAS_ESCOLARES",
          {{"1",
            "Ma\xC3\xB1"
            "ana",
            "01/09/2026", "30/06/2027"}}};
}
Block OneSlot() { return {"TRAMOS_HORARIOS", {{"11", "1a", "480", "535", "1"}}}; }

// The level table is written on every setup, so tests that need it absent must remove it.
void ExportTest::SetUp() {
  fs::create_directories(root_ / "work");
  fs::create_directories(root_ / "program");
  folders_.work_folder = root_ / "work";
  folders_.program_folder = root_ / "program";
  WriteLevelTable({{6001, "ESO", "Secundaria"}});
}

void ExportTest::WriteLevelTable(const LevelRows& rows, std::string_view key_field,
                                 std::string_view level_field) {
  testing_support::WriteLevelTable(folders_.program_folder, rows, key_field, level_field);
}

// Every call overwrites the same centro.xml, so repeated exports in one test read the newest
// content. RunExport records the chosen file in selected_.
RunReport ExportTest::Export(const std::string& xml) {
  const fs::path file = root_ / "centro.xml";
  WriteBytes(file, xml);
  ui_.file = file;
  return RunExport(folders_, ui_, selected_);
}

RunReport ExportTest::Export(const std::vector<Block>& blocks) {
  return Export(ExchangeXml(blocks));
}

Rows ExportTest::ReadRows(const std::string& table_name,
                          const std::vector<std::string>& fields) const {
  worktables::Table table(folders_.work_folder, table_name);
  table.Open();
  Rows rows;
  // Reads each row from First until Eof, and closes the table before returning the rows.
  for (table.First(); !table.Eof(); table.Next()) {
    std::vector<std::string> row;
    for (const std::string& field : fields) row.push_back(table.GetText(field));
    rows.push_back(std::move(row));
  }
  table.Close();
  return rows;
}

std::vector<std::string> ExportTest::Column(const std::string& table,
                                            const std::string& field) const {
  std::vector<std::string> column;
  for (auto& row : ReadRows(table, {field})) column.push_back(row[0]);
  return column;
}

Files Snapshot(const fs::path& folder) {
  Files files = AllFiles(folder);
  // Leaves out the lock file a run has released, so snapshots taken before and after a run compare
  // only the folder's data.
  DropReleasedLock(files, worktables::kLockFileName);
  return files;
}

// Expected texts are converted to code page 1252 so they compare with what the tables give back.
std::string L(const std::string& utf8) { return Utf8ToCp1252(utf8); }

}  // namespace tv::testing_support

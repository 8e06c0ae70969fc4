// make-nivelex ROWS.txt FOLDER: writes FOLDER/NIVELEX.DBF, the level table the export
// reads, from rows kept as text (X_OFERTAMATRIG, NIVEL_ABREV and ESTUDIO separated by
// tabs, UTF-8; empty lines and lines starting with '#' are skipped). Its field names are
// longer than ten characters, so the table engine writes it as dBase 7.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "level_table.h"
#include "util/cp1252.h"
#include "util/run_error.h"
#include "util/text.h"
#include "util/whole_number.h"

namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    parts.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return parts;
    start = tab + 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make-nivelex ROWS.txt FOLDER\n";
    return 2;
  }
  try {
    std::ifstream text(argv[1]);
    if (!text) throw tv::RunError(std::string("No se puede leer ") + argv[1]);
    tv::testing_support::LevelRows rows;
    std::string line;
    int number = 0;
    while (std::getline(text, line)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line.front() == '#') continue;
      const std::vector<std::string> parts = SplitTabs(line);
      if (parts.size() != 3) {
        throw tv::RunError(std::string(argv[1]) + ", l\xEDnea " + std::to_string(number) +
                           ": se esperan 3 columnas separadas por tabuladores");
      }
      rows.emplace_back(tv::ParseInteger(tv::AllTrim(parts[0])), tv::Utf8ToCp1252(parts[1]),
                        tv::Utf8ToCp1252(parts[2]));
    }
    tv::testing_support::WriteLevelTable(argv[2], rows);
  } catch (const tv::RunError& error) {
    std::cerr << "make-nivelex: " << tv::Cp1252ToUtf8(error.message()) << "\n";
    return 1;
  }
  return 0;
}

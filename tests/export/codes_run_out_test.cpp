// A code-making step whose numbered codes of one base are all taken ends the run with
// one message, naming the record and the base its codes were numbered from.
#include "by_what.h"
#include "export_fixture.h"

namespace tv::testing_support {
namespace {

struct RunOutCase {
  const char* what;
  Block block;  // 111 records of one long base: the 111th finds no code left
  std::string error;
};

Block Repeated(const std::string& seq, const std::vector<std::string>& record, bool numbered) {
  Block block{seq, {}};
  for (int i = 1; i <= 111; ++i) {
    std::vector<std::string> fields = record;
    if (numbered) fields.back() += std::to_string(i);
    block.records.push_back(fields);
  }
  return block;
}

class CodesRunOut : public ExportTest, public ::testing::WithParamInterface<RunOutCase> {};

TEST_P(CodesRunOut, EndTheRunNamingTheRecord) {
  const RunReport report = Export({GetParam().block, OneFrame(), OneSlot()});
  EXPECT_EQ(report.outcome, RunOutcome::kFailed);
  EXPECT_EQ(ui_.errors, std::vector<std::string>{GetParam().error});
  EXPECT_EQ(report.messages, ui_.errors) << "the report keeps the error the run showed";
}

// Subject names differ only in what gives no capital letters, so all of them make the code
// MATEMATICA.
const RunOutCase kRunOutCases[] = {
    {"subjects", Repeated("MATERIAS", {"6001", "1", "MATEMATICAS a"}, true),
     "No queda ning\xFAn c\xF3"
     "digo libre para la materia 'MATEMATICAS a111': todos los c\xF3"
     "digos numerados de 'MATEMATICA' est\xE1n ocupados (bloque MATERIAS, registro 111)"},
    {"rooms", Repeated("DEPENDENCIAS", {"DEPENDENCIA-LARGA", "Aula"}, false),
     "No queda ning\xFAn c\xF3"
     "digo libre para la dependencia 'Aula': todos los c\xF3"
     "digos numerados de 'DEPENDENCIA-LARGA' est\xE1n ocupados (bloque DEPENDENCIAS, registro "
     "111)"},
    {"groups", Repeated("UNIDADES", {"1", "1 Bachillerato A", "6001"}, false),
     "No queda ning\xFAn c\xF3"
     "digo libre para la unidad '1 Bachillerato A': todos los c\xF3"
     "digos numerados est\xE1n ocupados (bloque UNIDADES, registro 111)"},
};

INSTANTIATE_TEST_SUITE_P(Steps, CodesRunOut, ::testing::ValuesIn(kRunOutCases), ByWhat());

}  // namespace
}  // namespace tv::testing_support

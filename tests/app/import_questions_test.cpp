// The import's questions in the window, on the real runs: a solution solved against earlier
// tables, and an exchange file of another year. Only "Sí" goes on; "No", Enter and Escape
// leave the earlier result as it was and say why.
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>

#include "app/main_form.h"
#include "app/paths.h"
#include "export/export_run.h"
#include "import/import_run.h"
#include "modal_answerer.h"
#include "sample_solver.h"

namespace tv::app {
namespace {

namespace fs = std::filesystem;
using testing_support::ModalAnswerer;

// Whole file as raw bytes; a missing file yields an empty string.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Binary so the bytes land unchanged; an existing file is overwritten.
void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Replaces only the first match and returns the text unchanged when `from` is absent.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Blanks every fecha attribute so that two results made at different times can be compared byte
// for byte.
std::string WithoutDate(const std::string& text) {
  return std::regex_replace(text, std::regex("fecha=\"[^\"]*\""), "fecha=\"\"");
}

// A user of the preparing runs: the file given, both frames of the sample school.
class QuietUser : public ExportUserInterface {
 public:
  // Always chooses the given file, declines every yes/no question, accepts frames "501" and "502",
  // and gathers error texts in `errors`.
  explicit QuietUser(fs::path file) : file_(std::move(file)) {}
  std::optional<fs::path> ChooseExchangeFile(const fs::path&) override { return file_; }
  void ShowMessage(const std::string&) override {}
  void ShowError(const std::string& text) override { errors += text; }
  bool AskYesNo(const std::string&) override { return false; }
  FrameChoice AskForFrames(const std::vector<TimeFrame>&) override {
    return {FrameChoice::Kind::kAccepted, {"501", "502"}};
  }
  void SetBusy(bool) override {}
  std::string errors;

 private:
  fs::path file_;
};

class ImportQuestionsTest : public QObject {
  Q_OBJECT

 private:
  // Holds the work folder and the exchange and result files; it is removed when the test object
  // goes away.
  QTemporaryDir folder_;
  fs::path Folder() const { return ToPath(folder_.path()); }
  // The work folder is QTEMP in the temporary folder; the program folder is the build's bin
  // folder.
  RunFolders Folders() const { return {Folder() / "QTEMP", fs::path(TV_BINARY_DIR) / "bin"}; }
  fs::path Input() const { return Folder() / "centro.xml"; }
  fs::path Result() const { return Folder() / "ResultadoVelorcentro.xml"; }
  std::string sample_;
  std::string first_result_;

  // Writes the school as the exchange file, then exports it; the export must finish.
  void Export(const std::string& school) {
    Write(Input(), school);
    QuietUser user(Input());
    fs::path selected;
    QCOMPARE(int(RunExport(Folders(), user, selected).outcome), int(RunOutcome::kFinished));
  }

  // The sample school exported, solved and imported: the first result.
  void Solved() {
    // A fresh work folder for each row, so no row sees tables a previous row left.
    fs::remove_all(Folder() / "QTEMP");
    fs::create_directories(Folder() / "QTEMP");
    Export(sample_);
    // Solves the exported tables in the work folder; the import below then reads that solution.
    sample::SolveSample(Folder() / "QTEMP", 1);
    QuietUser user(Input());
    fs::path selected;
    QCOMPARE(int(RunImport(Folders(), user, selected).outcome), int(RunOutcome::kFinished));
    // Kept so a row that goes on can check that the same result comes back.
    first_result_ = Bytes(Result());
  }

  // The window, with the real runs, imports after the reply to its question; a run that goes
  // on ends with warnings, and the page of its report is offered (and declined).
  QStringList ImportReplying(ModalAnswerer::Reply reply, bool goes_on) {
    // The answerer handles dialogs in queue order: the file dialog, the import's question, the
    // final message box, and, when the run goes on, the question offering the report page, which
    // is declined.
    MainFormSetup setup;
    setup.folders = Folders();
    setup.export_run = RunExport;
    setup.import_run = RunImport;
    TMForm form(setup);
    form.show();
    ModalAnswerer answerer;
    answerer.ChooseFile(ToQString(Input())).AnswerQuestion(reply).AnswerBox();
    if (goes_on) answerer.AnswerQuestion(ModalAnswerer::Reply::kNo);
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("BImportar")), Qt::LeftButton);
    // QVERIFY and QCOMPARE return from the enclosing function on failure; this function returns a
    // list, so each check sits in a lambda returning void.
    [&] { QVERIFY(answerer.WaitUntilDone(60000)); }();
    [&] { QCOMPARE(answerer.Unexpected(), QStringList{}); }();
    return answerer.Messages();
  }

  // Four rows, one per reply; only kYes lets the import go on.
  static void AddReplies() {
    QTest::addColumn<int>("reply");
    QTest::addColumn<bool>("goes_on");
    QTest::newRow("S\u00ed") << int(ModalAnswerer::Reply::kYes) << true;
    QTest::newRow("No") << int(ModalAnswerer::Reply::kNo) << false;
    QTest::newRow("Enter") << int(ModalAnswerer::Reply::kEnter) << false;
    QTest::newRow("Escape") << int(ModalAnswerer::Reply::kEscape) << false;
  }

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    sample_ = Bytes(fs::path(TV_SOURCE_DIR) / "examples" / "centro.xml");
    QVERIFY(!sample_.empty());
  }

  // A teacher added before a namesake shifts the codes after the solution was solved.
  void StaleSolution_data() { AddReplies(); }
  void StaleSolution() {
    QFETCH(int, reply);
    QFETCH(bool, goes_on);
    Solved();
    // Exported again with a 31st teacher, so the tables now differ from those the solution was
    // solved against.
    Export(Replaced(sample_, "<grupo_datos seq=\"EMPLEADOS\" registros=\"30\">",
                    "<grupo_datos seq=\"EMPLEADOS\" registros=\"31\"><grupo_datos>"
                    "<dato nombre_dato=\"X_EMPLEADO\">2099999</dato>"
                    "<dato nombre_dato=\"F_TOMAPOS\">01/09/2026</dato>"
                    "<dato nombre_dato=\"D_DEPARTAMENTO\">Matem\xC3\xA1ticas</dato>"
                    "<dato nombre_dato=\"D_APELLIDO1\">Gil</dato>"
                    "<dato nombre_dato=\"D_APELLIDO2\">Moreno</dato>"
                    "<dato nombre_dato=\"D_NOMBRE\">Jaime</dato></grupo_datos>"));
    // A marker result: a run that stops must leave these exact bytes.
    Write(Result(), "an earlier result");
    const QStringList messages = ImportReplying(static_cast<ModalAnswerer::Reply>(reply), goes_on);
    // Going on: the question, "Proceso finalizado" and the report page offer; stopping: the
    // question and the message saying why.
    QCOMPARE(messages.size(), goes_on ? 3 : 2);
    QVERIFY2(messages[0].contains(QStringLiteral("otro profesor")), qPrintable(messages[0]));
    QVERIFY2(messages[0].contains(QStringLiteral("\u00bfImportar con las tablas de la copia")),
             qPrintable(messages[0]));
    if (goes_on) {
      QCOMPARE(messages[1], QStringLiteral("Proceso finalizado"));
      QVERIFY2(messages[2].contains(QStringLiteral("El informe est\u00e1 en")),
               qPrintable(messages[2]));
      // The tables the solution was solved against give the first result again.
      QVERIFY(WithoutDate(Bytes(Result())) == WithoutDate(first_result_));
    } else {
      // The refusal names the command-line option that would answer yes without asking.
      QVERIFY2(messages[1].contains(QStringLiteral("--tables-of")), qPrintable(messages[1]));
      QCOMPARE(Bytes(Result()), std::string("an earlier result"));
    }
  }

  void OtherYear_data() { AddReplies(); }
  void OtherYear() {
    QFETCH(int, reply);
    QFETCH(bool, goes_on);
    Solved();
    // Only the exchange file changes year and is not exported again, so the import compares the
    // file's year with the solved tables' year.
    Write(Input(), Replaced(sample_, "<dato nombre_dato=\"C_ANNO\">2026</dato>",
                            "<dato nombre_dato=\"C_ANNO\">2025</dato>"));
    Write(Result(), "an earlier result");
    const QStringList messages = ImportReplying(static_cast<ModalAnswerer::Reply>(reply), goes_on);
    QCOMPARE(messages.size(), goes_on ? 3 : 2);
    QVERIFY2(messages[0].contains(QStringLiteral("'2025'")) &&
                 messages[0].contains(QStringLiteral("'2026'")),
             qPrintable(messages[0]));
    if (goes_on) {
      QCOMPARE(messages[1], QStringLiteral("Proceso finalizado"));
      QVERIFY2(messages[2].contains(QStringLiteral("El informe est\u00e1 en")),
               qPrintable(messages[2]));
      // The result carries the exchange file's year.
      QVERIFY(Bytes(Result()).find("2025") != std::string::npos);
    } else {
      QVERIFY2(messages[1].contains(QStringLiteral("--other-year")), qPrintable(messages[1]));
      QCOMPARE(Bytes(Result()), std::string("an earlier result"));
    }
  }
};

}  // namespace
}  // namespace tv::app

// QTEST_MAIN builds the QApplication and runs each private slot, once per data row where a _data
// slot exists.
QTEST_MAIN(tv::app::ImportQuestionsTest)
#include "import_questions_test.moc"

// The main window with stand-in runs that talk to the user exactly as the real ones do.
#include "app/main_form.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/paths.h"
#include "layout_faults.h"
#include "modal_answerer.h"

namespace tv::app {
namespace {

namespace fs = std::filesystem;
using testing_support::LayoutFaults;
using testing_support::ModalAnswerer;

// A run that asks for the file and reports like the real ones, ending as told.
struct StandInRun {
  // Chooses which message the run shows and the outcome it reports.
  RunOutcome ending = RunOutcome::kFinished;
  bool ask = true;  // false: starts, asks nothing and is refused
  int calls = 0;
  std::vector<fs::path> files_used;
  bool hourglass_seen = false;
  std::string question;       // asked under the hourglass before the run ends, when set
  std::vector<bool> answers;  // what the user answered
  bool warning = false;       // whether a finished run reports a warning too

  RunReport Run(UserInterface& ui, fs::path& selected_file) {
    ++calls;
    // Refused at once: no file dialog and no message box.
    if (!ask) return RunReport{RunOutcome::kRefused, {}, {}, {}, {}};
    // A cancelled dialog returns nothing, so selected_file keeps what an earlier run chose.
    if (auto chosen = ui.ChooseExchangeFile(selected_file)) selected_file = *chosen;
    files_used.push_back(selected_file);
    // An empty path is what a first cancel leaves; both cases end in "No existe archivo".
    if (selected_file.empty() || !fs::exists(selected_file)) {
      ui.ShowMessage("No existe archivo");
      return RunReport{RunOutcome::kNoFile, {}, {}, {}, {}};
    }
    // The question is asked while busy, so the form must be able to show it while the hourglass is
    // on.
    if (!question.empty()) {
      ui.SetBusy(true);
      answers.push_back(ui.AskYesNo(question));
      ui.SetBusy(false);
    }
    switch (ending) {
      case RunOutcome::kRefused:
        ui.ShowMessage("ATENCI\xD3N - NIVELEX.DBF No encontrado - Reinstale TRANSVELORORTELIA");
        break;
      case RunOutcome::kFolderInUse:
        ui.ShowMessage(
            "Otra ejecuci\xF3n de TransVelorOrtelia est\xE1 usando la carpeta de trabajo C:\\QTEMP "
            "(una importaci\xF3n, desde 11/12/2026 16:55:45). Espere a que termine y vuelva a "
            "intentarlo; esta ejecuci\xF3n no ha cambiado nada.");
        break;
      case RunOutcome::kFailed:
        // Sets busy and leaves it set while the error is shown.
        ui.SetBusy(true);
        ui.ShowError("El campo no admite el valor");
        break;
      case RunOutcome::kFinished:
      case RunOutcome::kNoFile:
        ui.SetBusy(true);
        // Checked while busy: set only when the form's override cursor is the wait cursor.
        hourglass_seen = QApplication::overrideCursor() != nullptr &&
                         QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        ui.SetBusy(false);
        ui.ShowMessage("Proceso finalizado");
        break;
    }
    // Every report that gets this far, whatever its outcome, carries one table count and a
    // numbered-code entry; NormalModeFinishedRun looks for that entry's text in the written
    // report.
    RunReport report{ending, {{"PROFT", 30}}, {}, {}, {}};
    ReportEntry numbered;
    numbered.kind = EntryKind::kNumberedCode;
    numbered.block = "EMPLEADOS";
    numbered.reason =
        "el c\xF3"
        "digo 'GMJ' ya estaba dado: el profesor recibe 'GMJ1'";
    report.entries.push_back(numbered);
    // The warning entry is what makes the form offer to open the report page.
    if (warning) {
      report.entries.emplace_back(EntryKind::kUnmappedKey, "SOLUC", 5, "", "Gil, Ana", "CODGRUPO",
                                  "3B", "La lecci\xF3n llegar\xE1 a Ortelia sin unidad.");
    }
    return report;
  }
};

class MainFormTest : public QObject {
  Q_OBJECT

 public slots:
  // Stands in for the system's handler of files: what it was asked to open.
  void OpenUrl(const QUrl& url) { opened_.push_back(url); }

 private:
  QTemporaryDir program_folder_;
  QString exchange_file_;
  // Shared so the form's run callbacks and the test see the same object; init replaces both before
  // each test function.
  std::shared_ptr<StandInRun> export_;
  std::shared_ptr<StandInRun> import_;
  QList<QUrl> opened_;

  fs::path ProgramFolder() const { return ToPath(program_folder_.path()); }
  fs::path IniFile() const { return ProgramFolder() / "Velorim.ini"; }

  std::unique_ptr<TMForm> MakeForm(const QStringList& parameters) {
    MainFormSetup setup;
    setup.parameters = app::Parameters(parameters);
    setup.folders.program_folder = ProgramFolder();
    setup.folders.work_folder = ProgramFolder() / "QTEMP";
    // Copies of the pointers are captured, so the lambdas stay valid even if init later replaces
    // the members.
    auto export_run = export_;
    auto import_run = import_;
    setup.export_run = [export_run](const RunFolders&, UserInterface& ui, fs::path& file) {
      return export_run->Run(ui, file);
    };
    setup.import_run = [import_run](const RunFolders&, UserInterface& ui, fs::path& file) {
      return import_run->Run(ui, file);
    };
    return std::make_unique<TMForm>(setup);
  }

  QString IniText() const {
    QFile file(ToQString(IniFile()));
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<none>");
    return QString::fromLatin1(file.readAll());
  }

  // Shows the window and waits until it has done what it does on being shown (the run a
  // launch asks for): Qt runs zero-time timers in the order they were set, so one set now
  // runs after the window's own.
  static void ShowAndWaitForTheStart(TMForm& form) {
    form.show();
    bool started = false;
    QTimer::singleShot(0, &form, [&started] { started = true; });
    // QTRY_VERIFY keeps processing events until the flag is set or the default timeout ends.
    QTRY_VERIFY(started);
  }

  static QPushButton* Button(TMForm& form, const char* name) {
    return form.findChild<QPushButton*>(QString::fromLatin1(name));
  }

 private slots:
  // Runs before each test function and each data row: removes the ini file and both reports.
  void init() {
    QVERIFY(program_folder_.isValid());
    QFile::remove(ToQString(IniFile()));
    for (const char* report : {"InformeExportacioncentro.txt", "InformeImportacioncentro.txt"}) {
      const QString path = program_folder_.filePath(QString::fromLatin1(report));
      QFile::remove(path);
      // rmdir removes the directory ReportThatCannotBeWritten makes under the report's name.
      QDir().rmdir(path);
    }
    exchange_file_ = program_folder_.filePath(QStringLiteral("centro.xml"));
    // StandInRun only checks that the file exists, so any content will do.
    std::ofstream(ToPath(exchange_file_)) << "<SERVICIO/>";
    export_ = std::make_shared<StandInRun>();
    import_ = std::make_shared<StandInRun>();
  }

  // Exactly two parameters give run mode 2 and write the flag on close; one or three give mode 0
  // and write nothing. The direction is matched without regard to case, an unknown one runs
  // nothing, and a handle with "0x" gives an error box and mode 0 but still one export.
  void Parameters_data() {
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<int>("run_mode");
    QTest::addColumn<int>("exports");
    QTest::addColumn<int>("imports");
    QTest::addColumn<QString>("error_box");
    QTest::addColumn<QString>("ini_after_close");
    const QString no_ini = QStringLiteral("<none>");
    const QString flag0 = QStringLiteral("[Transformadores]\r\nTransformado=0\r\n");
    QTest::newRow("none") << QStringList{} << 0 << 0 << 0 << QString() << no_ini;
    QTest::newRow("one") << QStringList{"exportar"} << 0 << 0 << 0 << QString() << no_ini;
    QTest::newRow("three") << QStringList{"exportar", "1A2B", "x"} << 0 << 0 << 0 << QString()
                           << no_ini;
    QTest::newRow("EXPORTAR in capitals")
        << QStringList{"EXPORTAR", "1A2B"} << 2 << 1 << 0 << QString() << flag0;
    QTest::newRow("importar mixed case")
        << QStringList{"ImPoRtAr", "1a2b"} << 2 << 0 << 1 << QString() << flag0;
    QTest::newRow("no direction") << QStringList{"ver", "1A2B"} << 2 << 0 << 0 << QString()
                                  << flag0;
    QTest::newRow("handle with 0x")
        << QStringList{"exportar", "0x1A2B"} << 0 << 1 << 0
        << QStringLiteral("'$0x1A2B' no es un valor entero válido") << no_ini;
  }

  void Parameters() {
    QFETCH(QStringList, parameters);
    QFETCH(int, run_mode);
    QFETCH(int, exports);
    QFETCH(int, imports);
    QFETCH(QString, error_box);
    QFETCH(QString, ini_after_close);
    // Both runs refuse at once, so the only box to answer is the expected error.
    export_->ask = import_->ask = false;

    ModalAnswerer answerer;
    if (!error_box.isEmpty()) answerer.AnswerBox();
    auto form = MakeForm(parameters);
    QCOMPARE(static_cast<int>(form->RunMode()), run_mode);
    // The window is frameless exactly in run mode 2.
    QCOMPARE(form->windowFlags().testFlag(Qt::FramelessWindowHint), run_mode == 2);
    ShowAndWaitForTheStart(*form);
    QVERIFY(answerer.WaitUntilDone());
    QCOMPARE(export_->calls, exports);
    QCOMPARE(import_->calls, imports);
    QCOMPARE(answerer.Messages(), error_box.isEmpty() ? QStringList{} : QStringList{error_box});
    // close succeeds here; in launched mode that is when the flag is written.
    QVERIFY(form->close());
    QCOMPARE(IniText(), ini_after_close);
    QCOMPARE(answerer.Unexpected(), QStringList{});
  }

  // Launched mode: what each outcome leaves in the flag, whether the window closes by
  // itself, and the direction buttons afterwards.
  void LaunchedOutcome_data() {
    QTest::addColumn<int>("ending");
    QTest::addColumn<QString>("file");  // "" cancels the dialog
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("closes_itself");
    QTest::addColumn<bool>("buttons_enabled");
    QTest::addColumn<int>("flag");
    // Flag 1 after a finished run, -1 when no file was used, 0 after a refusal, a failure or a
    // folder in use.
    QTest::newRow("finished") << int(RunOutcome::kFinished) << "centro.xml"
                              << "Proceso finalizado" << true << false << 1;
    QTest::newRow("dialog cancelled") << int(RunOutcome::kFinished) << ""
                                      << "No existe archivo" << true << true << -1;
    QTest::newRow("file gone") << int(RunOutcome::kFinished) << "borrado.xml"
                               << "No existe archivo" << true << true << -1;
    QTest::newRow("refused") << int(RunOutcome::kRefused) << "centro.xml"
                             << "ATENCIÓN - NIVELEX.DBF No encontrado - Reinstale TRANSVELORORTELIA"
                             << false << true << 0;
    QTest::newRow("failed") << int(RunOutcome::kFailed) << "centro.xml"
                            << "El campo no admite el valor" << false << true << 0;
    // Velorim waits for its window; it closes, leaving 0.
    QTest::newRow("work folder in use")
        << int(RunOutcome::kFolderInUse) << "centro.xml"
        << "Otra ejecución de TransVelorOrtelia está usando la carpeta de trabajo C:\\QTEMP "
           "(una importación, desde 11/12/2026 16:55:45). Espere a que termine y vuelva a "
           "intentarlo; esta ejecución no ha cambiado nada."
        << true << true << 0;
  }

  void LaunchedOutcome() {
    QFETCH(int, ending);
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(bool, closes_itself);
    QFETCH(bool, buttons_enabled);
    QFETCH(int, flag);
    // Only the export is set up, because the launch parameters ask for "exportar".
    export_->ending = static_cast<RunOutcome>(ending);

    ModalAnswerer answerer;
    if (file.isEmpty()) {
      answerer.CancelFileDialog();
    } else {
      answerer.ChooseFile(program_folder_.filePath(file));
    }
    answerer.AnswerBox();
    auto form = MakeForm({"exportar", "1A2B"});
    QSignalSpy closed(form.get(), &TMForm::Closed);
    ShowAndWaitForTheStart(*form);
    QVERIFY(answerer.WaitUntilDone());
    QCOMPARE(answerer.Messages(), QStringList{message});
    // Every box carries the program's title.
    QCOMPARE(answerer.BoxTitles(), QStringList{"TransVelorOrtelia"});
    QCOMPARE(closed.count(), closes_itself ? 1 : 0);
    QCOMPARE(form->isVisible(), !closes_itself);
    QCOMPARE(Button(*form, "BExportar")->isEnabled(), buttons_enabled);
    QCOMPARE(Button(*form, "BImportar")->isEnabled(), buttons_enabled);
    QCOMPARE(static_cast<int>(form->TransformResult()), flag);
    // A window that stays open writes no flag until it is closed with BClose.
    if (!closes_itself) {
      QCOMPARE(IniText(), QStringLiteral("<none>"));
      QTest::mouseClick(Button(*form, "BClose"), Qt::LeftButton);
      QCOMPARE(closed.count(), 1);
    }
    // Both branches end with the same flag text written.
    QCOMPARE(IniText(), QStringLiteral("[Transformadores]\r\nTransformado=%1\r\n").arg(flag));
    QCOMPARE(answerer.Unexpected(), QStringList{});
  }

  // Normal mode: after a finished run both direction buttons are disabled, the window stays open
  // and no flag is written even on close.
  void NormalModeFinishedRun() {
    ModalAnswerer answerer;
    answerer.ChooseFile(exchange_file_).AnswerBox();
    auto form = MakeForm({});
    form->show();
    QTest::mouseClick(Button(*form, "BImportar"), Qt::LeftButton);
    QVERIFY(answerer.WaitUntilDone());
    QCOMPARE(answerer.Messages(), QStringList{"Proceso finalizado"});
    QVERIFY(import_->hourglass_seen);
    // The hourglass is gone once the run has ended.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(!Button(*form, "BExportar")->isEnabled());
    QVERIFY(!Button(*form, "BImportar")->isEnabled());
    QVERIFY(form->isVisible());
    QCOMPARE(form->TransformResult(), desktop::ResultFlag::kFinished);
    QVERIFY(form->close());
    QCOMPARE(IniText(), QStringLiteral("<none>"));
    // The report beside the exchange file, in UTF-8 with a byte order mark.
    QFile report(program_folder_.filePath(QStringLiteral("InformeImportacioncentro.txt")));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    // The report starts with a UTF-8 byte order mark and its heading line ended by CRLF.
    QVERIFY(text.startsWith("\xEF\xBB\xBFTransVelorOrtelia: informe de importaci\xC3\xB3n\r\n"));
    // And its page; without warnings nobody is asked about it.
    QVERIFY(
        QFile::exists(program_folder_.filePath(QStringLiteral("InformeImportacioncentro.html"))));
    // The numbered-code entry of the run's report reached the file.
    QVERIFY(
        text.contains("el c\xC3\xB3"
                      "digo 'GMJ' ya estaba dado"));
  }

  // A run that left warnings asks, once "Proceso finalizado" is read, whether to open its
  // page; "S\xED" opens it with the system's handler of files.
  void ARunWithWarningsOffersItsPage_data() {
    QTest::addColumn<int>("reply");
    QTest::addColumn<int>("opened");
    QTest::newRow("S\u00ed") << static_cast<int>(ModalAnswerer::Reply::kYes) << 1;
    QTest::newRow("No") << static_cast<int>(ModalAnswerer::Reply::kNo) << 0;
  }
  void ARunWithWarningsOffersItsPage() {
    QFETCH(int, reply);
    QFETCH(int, opened);
    import_->warning = true;
    opened_.clear();
    // Routes file URLs to OpenUrl, so the page is recorded instead of opened; the handler is
    // removed again after the run.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "OpenUrl");
    ModalAnswerer answerer;
    answerer.ChooseFile(exchange_file_)
        .AnswerBox()
        .AnswerQuestion(static_cast<ModalAnswerer::Reply>(reply));
    auto form = MakeForm({});
    form->show();
    QTest::mouseClick(Button(*form, "BImportar"), Qt::LeftButton);
    QVERIFY(answerer.WaitUntilDone());
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QVERIFY2(answerer.Unexpected().isEmpty(), qPrintable(answerer.Unexpected().join(u';')));
    const QString page = program_folder_.filePath(QStringLiteral("InformeImportacioncentro.html"));
    QCOMPARE(answerer.Messages().size(), 2);
    QCOMPARE(answerer.Messages()[0], QStringLiteral("Proceso finalizado"));
    // The offer counts the single warning and names the page by its native path.
    QVERIFY2(answerer.Messages()[1].contains(QStringLiteral("con 1 aviso.")),
             qPrintable(answerer.Messages()[1]));
    QVERIFY2(answerer.Messages()[1].contains(QDir::toNativeSeparators(page)),
             qPrintable(answerer.Messages()[1]));
    QCOMPARE(opened_.size(), opened);
    if (opened == 1) QCOMPARE(opened_[0], QUrl::fromLocalFile(page));
  }

  // A report that cannot be written is an error naming it; the run's result stays and a
  // launched window still closes by itself.
  void ReportThatCannotBeWritten() {
    const QString report = program_folder_.filePath(QStringLiteral("InformeExportacioncentro.txt"));
    // A directory under the report's name makes writing the report fail.
    QVERIFY(QDir(program_folder_.path()).mkdir(QStringLiteral("InformeExportacioncentro.txt")));
    ModalAnswerer answerer;
    // Two boxes: "Proceso finalizado", then the error naming the report.
    answerer.ChooseFile(exchange_file_).AnswerBox().AnswerBox();
    auto form = MakeForm({"exportar", "1A2B"});
    QSignalSpy closed(form.get(), &TMForm::Closed);
    ShowAndWaitForTheStart(*form);
    QVERIFY(answerer.WaitUntilDone());
    QCOMPARE(answerer.Messages().size(), 2);
    QCOMPARE(answerer.Messages()[0], QStringLiteral("Proceso finalizado"));
    QVERIFY2(answerer.Messages()[1].contains(report), qPrintable(answerer.Messages()[1]));
    QCOMPARE(closed.count(), 1);
    // The run's own result stands: flag 1 is still written.
    QCOMPARE(form->TransformResult(), desktop::ResultFlag::kFinished);
    QCOMPARE(IniText(), QStringLiteral("[Transformadores]\r\nTransformado=1\r\n"));
  }

  // The file chosen once is used again when the dialog is cancelled later, by either run.
  void SelectedFileKeptWhenCancelled() {
    // Refused runs still ask for the file, then show one box each.
    export_->ending = RunOutcome::kRefused;
    import_->ending = RunOutcome::kRefused;
    ModalAnswerer answerer;
    // The three queued pairs serve the three clicks below, in order.
    answerer.CancelFileDialog().AnswerBox();  // first run: nothing chosen yet
    answerer.ChooseFile(exchange_file_).AnswerBox();
    answerer.CancelFileDialog().AnswerBox();
    auto form = MakeForm({});
    form->show();
    QTest::mouseClick(Button(*form, "BExportar"), Qt::LeftButton);
    QTest::mouseClick(Button(*form, "BExportar"), Qt::LeftButton);
    QTest::mouseClick(Button(*form, "BImportar"), Qt::LeftButton);
    QVERIFY(answerer.WaitUntilDone());
    const fs::path chosen = ToPath(exchange_file_);
    // The first export had nothing chosen; the second export chose the file, and the import's
    // cancelled dialog reused it, so the choice is shared by both runs.
    QCOMPARE(export_->files_used, (std::vector<fs::path>{fs::path(), chosen}));
    QCOMPARE(import_->files_used, std::vector<fs::path>{chosen});
    QCOMPARE(form->SelectedFile(), chosen);
    QCOMPARE(answerer.Messages().front(), QStringLiteral("No existe archivo"));
    QVERIFY(Button(*form, "BExportar")->isEnabled());
    QCOMPARE(answerer.Unexpected(), QStringList{});
  }

  void UnwritableFlagKeepsTheWindowOpen() {
    // A directory under the ini file's name makes writing the flag fail.
    QVERIFY(QDir(program_folder_.path()).mkdir(QStringLiteral("Velorim.ini")));
    ModalAnswerer answerer;
    answerer.AnswerBox();
    // "ver" starts no run, but launched mode writes flag 0 on close.
    auto form = MakeForm({"ver", "1A2B"});
    QSignalSpy closed(form.get(), &TMForm::Closed);
    ShowAndWaitForTheStart(*form);
    // Closing is refused while the flag cannot be written, and an error box names the file.
    QVERIFY(!form->close());
    QVERIFY(answerer.WaitUntilDone());
    QCOMPARE(answerer.Messages(),
             QStringList{QStringLiteral("Unable to write to ") + ToQString(IniFile())});
    QVERIFY(form->isVisible());
    QCOMPARE(closed.count(), 0);
    // With the directory gone, the next close writes the flag and succeeds.
    QVERIFY(QDir(program_folder_.path()).rmdir(QStringLiteral("Velorim.ini")));
    QVERIFY(form->close());
    QCOMPARE(IniText(), QStringLiteral("[Transformadores]\r\nTransformado=0\r\n"));
  }

  // A question offers "Sí" and "No"; only a click on "Sí" says yes.
  void QuestionSaysYesOnlyWhenAsked_data() {
    QTest::addColumn<int>("reply");
    QTest::addColumn<bool>("yes");
    QTest::newRow("S\u00ed clicked") << static_cast<int>(ModalAnswerer::Reply::kYes) << true;
    QTest::newRow("No clicked") << static_cast<int>(ModalAnswerer::Reply::kNo) << false;
    QTest::newRow("Enter") << static_cast<int>(ModalAnswerer::Reply::kEnter) << false;
    QTest::newRow("Escape") << static_cast<int>(ModalAnswerer::Reply::kEscape) << false;
  }
  void QuestionSaysYesOnlyWhenAsked() {
    QFETCH(int, reply);
    QFETCH(bool, yes);
    export_->question = "\xBFUsar las tablas de la copia?";
    ModalAnswerer answerer;
    answerer.ChooseFile(exchange_file_)
        .AnswerQuestion(static_cast<ModalAnswerer::Reply>(reply))
        .AnswerBox();
    auto form = MakeForm({});
    form->show();
    // The window must be active so the click reaches it and the dialogs that follow open over it.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(Button(*form, "BExportar"), Qt::LeftButton);
    QVERIFY(answerer.WaitUntilDone());
    QVERIFY2(answerer.Unexpected().isEmpty(), qPrintable(answerer.Unexpected().join(u';')));
    QCOMPARE(export_->answers, std::vector<bool>{yes});
    // The code page 1252 question reaches the box as the same text in Unicode.
    QCOMPARE(answerer.Messages().value(0),
             QString::fromUtf8("\xC2\xBFUsar las tablas de la copia?"));
    QCOMPARE(answerer.BoxTitles().value(0), QStringLiteral("TransVelorOrtelia"));
  }

  // Both the help button and F1 report the missing help file in the program folder.
  void MissingHelpFileIsSaid() {
    ModalAnswerer answerer;
    answerer.AnswerBox().AnswerBox();
    auto form = MakeForm({});
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // The click leaves the message box active; the window must be reactivated before F1 reaches
    // it.
    QTest::mouseClick(Button(*form, "Button1"), Qt::LeftButton);
    form->activateWindow();  // back to the window, as a person would, and F1 there
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F1);
    QVERIFY(answerer.WaitUntilDone());
    const QString text = QStringLiteral("No se encuentra el archivo de ayuda ") +
                         ToQString(ProgramFolder() / "ORTELIA.chm");
    QCOMPARE(answerer.Messages(), (QStringList{text, text}));
  }

  void WindowAsDrawn() {
    auto form = MakeForm({});
    // The main window is the only window made at start-up.
    QCOMPARE(QApplication::topLevelWidgets(), QWidgetList{form.get()});
    // Object names, title and button texts are checked exactly.
    QCOMPARE(form->objectName(), QStringLiteral("MForm"));
    QCOMPARE(form->windowTitle(),
             QStringLiteral("Exportar e importar datos entre Velorim y Ortelia"));
    QCOMPARE(Button(*form, "BExportar")->text(), QStringLiteral("Aceptar"));
    QCOMPARE(Button(*form, "BClose")->text(), QStringLiteral("&Salir"));
    QVERIFY(!Button(*form, "BExportar")->icon().isNull());
    // Every control inside the window, none on top of another, no text cut off.
    const QStringList faults = LayoutFaults(*form);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
  }
};

}  // namespace
}  // namespace tv::app

QTEST_MAIN(tv::app::MainFormTest)
#include "main_form_test.moc"

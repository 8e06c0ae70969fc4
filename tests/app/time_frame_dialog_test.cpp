// The time-frame dialog on the frames of small exchange files, driven with the mouse.
#include "app/time_frame_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "app/paths.h"
#include "app/window_user_interface.h"
#include "exchange/block_reader.h"
#include "export/time_frames.h"
#include "layout_faults.h"
#include "modal_answerer.h"

namespace tv::app {
namespace {

namespace fs = std::filesystem;
using testing_support::ModalAnswerer;

// Three frames, the third with a 12-character code and no slots of its own.
constexpr char kThreeFrames[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<SERVICIO><BLOQUE_DATOS>
<grupo_datos seq="JORNADAS_ESCOLARES">
 <grupo_datos><dato>1</dato><dato>Mañana</dato><dato>01/09/2026</dato><dato>30/06/2027</dato></grupo_datos>
 <grupo_datos><dato>2</dato><dato>Tarde</dato><dato>01/09/2026</dato><dato>31/12/2026</dato></grupo_datos>
 <grupo_datos><dato>ABCDEFGHIJKL</dato><dato>Sin tramos</dato><dato>01/01/2027</dato><dato>30/06/2027</dato></grupo_datos>
</grupo_datos>
<grupo_datos seq="TRAMOS_HORARIOS">
 <grupo_datos><dato>10</dato><dato>08:00 - 09:00</dato><dato>08:00</dato><dato>09:00</dato><dato>1</dato></grupo_datos>
 <grupo_datos><dato>20</dato><dato>16:00 - 17:00</dato><dato>16:00</dato><dato>17:00</dato><dato>2</dato></grupo_datos>
 <grupo_datos><dato>11</dato><dato> 09:00 - 10:00</dato><dato>09:00</dato><dato>10:00</dato><dato>1</dato></grupo_datos>
</grupo_datos>
</BLOQUE_DATOS></SERVICIO>
)";

// One mouse click on a row of a list, with the keyboard modifiers held during the click. The
// Choice data rows are sequences of these.
struct Click {
  int row;
  Qt::KeyboardModifiers modifiers;
};

// Drives the frames dialog with real mouse clicks on its lists and button, which are found by
// object name. It checks the labels, the selection and the choice the dialog reports.
class TimeFrameDialogTest : public QObject {
  Q_OBJECT

 private:
  // Holds the exchange file that Frames writes. QTemporaryDir removes the folder when the test
  // object is destroyed.
  QTemporaryDir folder_;

  // The frames the export reads from an exchange file with this text.
  std::vector<TimeFrame> Frames(const char* text) {
    // Each call overwrites the same file name. Frames read earlier live only in the vectors
    // already returned.
    const fs::path file = ToPath(folder_.filePath(QStringLiteral("tres.xml")));
    // Binary mode writes the text's bytes unchanged, line ends included.
    std::ofstream(file, std::ios::binary) << text;
    return ReadTimeFrames(LoadExchangeFile(file));
  }

  static QListWidget* List(QWidget& dialog, const char* name) {
    return dialog.findChild<QListWidget*>(QString::fromLatin1(name));
  }
  static QString LabelText(QWidget& dialog, const char* name) {
    // The label must exist, since the result of findChild is used without a check.
    return dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
  }
  static QStringList Entries(QListWidget* list) {
    QStringList entries;
    for (int row = 0; row < list->count(); ++row) entries << list->item(row)->text();
    return entries;
  }
  static void ClickRow(QListWidget* list, const Click& click) {
    QListWidgetItem* item = list->item(click.row);
    // Scrolling first puts the row inside the viewport, so the centre of its rectangle is a point
    // the click can actually hit.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, click.modifiers,
                      list->visualItemRect(item).center());
  }

 private slots:
  void OpensOnTheFirstFrameWithNothingSelected() {
    TPlantillas dialog(Frames(kThreeFrames), ModalOwner{});
    dialog.show();
    QListWidget* frames = List(dialog, "ListBox2");
    // Codes are listed in file order, and the 12-character code is shown whole.
    QCOMPARE(Entries(frames), (QStringList{"1", "2", "ABCDEFGHIJKL"}));
    QCOMPARE(frames->selectedItems().size(), 0);
    QCOMPARE(LabelText(dialog, "LabelNombre"), QStringLiteral("Mañana"));
    QCOMPARE(LabelText(dialog, "LabelPlanFec1"), QStringLiteral("01/09/2026"));
    QCOMPARE(LabelText(dialog, "LabelPlanFec2"), QStringLiteral("30/06/2027"));
    // Slot texts as the file gives them, in file order, of the current frame only.
    QCOMPARE(Entries(List(dialog, "ListBox1")), (QStringList{"08:00 - 09:00", " 09:00 - 10:00"}));
    QVERIFY(!dialog.findChild<QWidget*>(QStringLiteral("ComboBoxPlantilla"))->isVisible());

    // Row 2 is the frame with no slots of its own. Clicking it shows its name and dates and
    // empties the slot list.
    ClickRow(frames, {2, Qt::NoModifier});
    QCOMPARE(LabelText(dialog, "LabelNombre"), QStringLiteral("Sin tramos"));
    QCOMPARE(LabelText(dialog, "LabelPlanFec1"), QStringLiteral("01/01/2027"));
    QCOMPARE(Entries(List(dialog, "ListBox1")), QStringList{});
    // A Ctrl-click that takes an entry out of the selection still shows that entry.
    ClickRow(frames, {1, Qt::ControlModifier});
    // After the plain click, the selection is {row 2}. The first Ctrl-click makes it {1, 2}, and
    // the second makes it {2} again. The labels still follow row 1, so one item is selected while
    // frame "2" is shown.
    ClickRow(frames, {1, Qt::ControlModifier});
    QCOMPARE(LabelText(dialog, "LabelNombre"), QStringLiteral("Tarde"));
    QCOMPARE(Entries(List(dialog, "ListBox1")), QStringList{"16:00 - 17:00"});
    QCOMPARE(frames->selectedItems().size(), 1);
    dialog.close();
  }

  // Each row gives: the clicks on the frame list; whether the window's close box ends the dialog
  // instead of the continue button; whether the choice is accepted; the codes chosen; and the text
  // of the one message box expected, empty for none.
  void Choice_data() {
    QTest::addColumn<QList<Click>>("clicks");
    QTest::addColumn<bool>("close_box");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("message");
    const QString too_many = QStringLiteral(
        "Demasiados Marcos Horarios seleccionados.\r\nComo máximo puede seleccionar 2 Marcos "
        "Horarios");
    const QString none = QStringLiteral("Debe al menos seleccionar 1 Marco Horario.");
    const QStringList both{"1", "2"};
    // Both orders give {"1", "2"}: codes come back in list order, whatever order they were clicked
    // in.
    QTest::newRow("two, clicked in list order")
        << QList<Click>{{0, Qt::NoModifier}, {1, Qt::ControlModifier}} << false << true << both
        << QString();
    QTest::newRow("two, clicked in reverse order")
        << QList<Click>{{1, Qt::NoModifier}, {0, Qt::ControlModifier}} << false << true << both
        << QString();
    QTest::newRow("a long code is given whole") << QList<Click>{{2, Qt::NoModifier}} << false
                                                << true << QStringList{"ABCDEFGHIJKL"} << QString();
    // A Shift-click from row 0 to row 2 selects all three frames, one more than the message
    // allows. The choice is then refused with nothing chosen.
    QTest::newRow("three with Shift-click")
        << QList<Click>{{0, Qt::NoModifier}, {2, Qt::ShiftModifier}} << false << false
        << QStringList{} << too_many;
    QTest::newRow("none") << QList<Click>{} << false << false << QStringList{} << none;
    // Closing with the close box still accepts a valid selection.
    QTest::newRow("one, closed with the close box")
        << QList<Click>{{1, Qt::NoModifier}} << true << true << QStringList{"2"} << QString();
    QTest::newRow("none, closed with the close box")
        << QList<Click>{} << true << false << QStringList{} << none;
    // The selection goes {0}, then {0, 1}, then {1}, so only code "2" is chosen.
    QTest::newRow("Ctrl-click takes one out again")
        << QList<Click>{{0, Qt::NoModifier}, {1, Qt::ControlModifier}, {0, Qt::ControlModifier}}
        << false << true << QStringList{"2"} << QString();
  }

  void Choice() {
    QFETCH(QList<Click>, clicks);
    QFETCH(bool, close_box);
    QFETCH(bool, accepted);
    QFETCH(QStringList, chosen);
    QFETCH(QString, message);
    // The answerer is created before the dialog, so its timer is already polling when a message
    // box opens. One AnswerBox is queued only for rows that expect a message, so any other box
    // lands in Unexpected.
    ModalAnswerer answerer;
    if (!message.isEmpty()) answerer.AnswerBox();
    TPlantillas dialog(Frames(kThreeFrames), ModalOwner{});
    dialog.show();
    for (const Click& click : clicks) ClickRow(List(dialog, "ListBox2"), click);
    if (close_box) {
      dialog.close();
    } else {
      QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BitBtnContinuar")),
                        Qt::LeftButton);
    }
    // Waits for the expected box, if any, to be answered before the dialog's state is read.
    QVERIFY(answerer.WaitUntilDone());
    QVERIFY(!dialog.isVisible());  // the dialog never refuses to close
    QCOMPARE(dialog.ChoiceAccepted(), accepted);
    QStringList codes;
    // Codes are held as byte strings and converted with FromCp1252 so they can be compared as
    // QStrings.
    for (const std::string& code : dialog.Choice().codes) codes << FromCp1252(code);
    QCOMPARE(codes, chosen);
    // The kind must match the acceptance flag: kAccepted when accepted, kRefused otherwise.
    QCOMPARE(dialog.Choice().kind,
             accepted ? FrameChoice::Kind::kAccepted : FrameChoice::Kind::kRefused);
    QCOMPARE(answerer.Messages(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(answerer.Unexpected(), QStringList{});
  }

  // Through the window's user interface: every attempt is a fresh dialog.
  void ARefusedChoiceIsAskedAgainAfresh() {
    const std::vector<TimeFrame> frames = Frames(kThreeFrames);
    const ModalOwner owner;
    WindowUserInterface ui(owner);
    bool fresh = false;
    ModalAnswerer answerer;
    // Three answers are used in order. The first dialog gets all three frames selected and is
    // closed, which brings up the too-many message. AnswerBox takes that message. The second
    // dialog is checked to start with three unselected frames, then row 2 is chosen and continued.
    answerer
        .Then([](QWidget* dialog) {
          QListWidget* frames = List(*dialog, "ListBox2");
          frames->selectAll();
          dialog->close();
        })
        .AnswerBox()
        .Then([&fresh](QWidget* dialog) {
          QListWidget* frames = List(*dialog, "ListBox2");
          // fresh is captured by reference and set only if the third answer runs, so a second
          // dialog that never appears leaves it false.
          fresh = frames->count() == 3 && frames->selectedItems().isEmpty();
          ClickRow(frames, {2, Qt::NoModifier});
          dialog->findChild<QPushButton*>(QStringLiteral("BitBtnContinuar"))->click();
        });
    // AskForFrames shows the dialog modally. The queued answers are therefore run by the
    // answerer's timer from inside this call.
    const FrameChoice first = ui.AskForFrames(frames);
    QCOMPARE(first.kind, FrameChoice::Kind::kRefused);
    const FrameChoice second = ui.AskForFrames(frames);
    QVERIFY(answerer.WaitUntilDone());
    QVERIFY(fresh);
    QCOMPARE(second.kind, FrameChoice::Kind::kAccepted);
    // The 12-character code comes back whole, as bytes.
    QCOMPARE(second.codes, std::vector<std::string>{"ABCDEFGHIJKL"});
    QCOMPARE(answerer.Messages().size(), 1);
    QCOMPARE(answerer.Unexpected(), QStringList{});
  }

  // Handed no frame to choose from: the dialog says so and its button cancels the export.
  void NoFrameToChoose() {
    ModalAnswerer answerer;
    // An empty frame list is the case under test.
    TPlantillas dialog({}, ModalOwner{});
    dialog.show();
    QCOMPARE(List(dialog, "ListBox2")->count(), 0);
    QVERIFY(LabelText(dialog, "LabelSelec")
                .startsWith(QStringLiteral(
                    "El archivo no contiene ningún Marco Horario que se pueda leer.")));
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("BitBtnContinuar"));
    // With no frames, the continue button reads Cancelar, and clicking it gives kCancelled rather
    // than kRefused.
    QCOMPARE(button->text(), QStringLiteral("Cancelar"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.Choice().kind, FrameChoice::Kind::kCancelled);
    QVERIFY(answerer.WaitUntilDone());  // no message box comes up
    QCOMPARE(answerer.Messages(), QStringList{});
    QCOMPARE(answerer.Unexpected(), QStringList{});
  }

  void DialogAsDrawn() {
    TPlantillas dialog(Frames(kThreeFrames), ModalOwner{});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Planillas, Marcos o Jornadas Horarias"));
    // Extended selection is what lets the Ctrl- and Shift-clicks above build selections of several
    // rows.
    QCOMPARE(List(dialog, "ListBox2")->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Every control inside the window, none on top of another, no text cut off.
    const QStringList faults = testing_support::LayoutFaults(dialog);
    // QVERIFY2 prints every fault found, joined with semicolons, when the check fails.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    QCOMPARE(LabelText(dialog, "LabelMarcos"), QStringLiteral("MARCOS"));
    QCOMPARE(LabelText(dialog, "Label1"), QStringLiteral("HORAS"));
  }
};

}  // namespace
}  // namespace tv::app

// QTEST_MAIN creates the QApplication and runs each private slot as a test, with the _data slot
// feeding Choice.
QTEST_MAIN(tv::app::TimeFrameDialogTest)
#include "time_frame_dialog_test.moc"

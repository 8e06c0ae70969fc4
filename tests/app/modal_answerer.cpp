/*
 * Answers each modal window that becomes active by handing it to the next queued answer. A 15 ms
 * timer polls for the active modal widget, and each answer runs in its own zero-delay event, so a
 * window that the answer opens can be caught by a later poll. The builder methods queue answers
 * that record a box's text and title and then click or type. Anything of the wrong kind, or left
 * without an answer, is noted in the unexpected list and closed. current_ keeps one window from
 * being answered twice while it stays visible. WaitUntilDone spins the event loop until the queue
 * is empty and no modal window is active.
 */
#include "modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

namespace tv::testing_support {

ModalAnswerer::ModalAnswerer() {
  // Nothing here is told when a modal window opens, so the active one is checked about every 15
  // ms. A timer also fires inside the nested event loop of a modal exec(), so polling goes on
  // while the program blocks.
  timer_.setInterval(15);
  connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
  timer_.start();
}

ModalAnswerer::~ModalAnswerer() = default;

namespace {

// The modal window as the kind an answer expects; otherwise it is noted as unexpected and
// closed, and there is nothing to answer.
template <typename Window>
Window* AsExpected(QWidget* modal, const QString& what, QStringList& unexpected) {
  // A null result tells the caller to stop. Closing the wrong window keeps the test from hanging
  // on it.
  auto* window = qobject_cast<Window*>(modal);
  if (window == nullptr) {
    unexpected << QStringLiteral("expected %1, got %2").arg(what, modal->objectName());
    modal->close();
  }
  return window;
}

}  // namespace

ModalAnswerer& ModalAnswerer::Then(Answer answer) {
  answers_.push_back(std::move(answer));
  return *this;
}

ModalAnswerer& ModalAnswerer::AnswerBox() {
  return Then([this](QWidget* modal) {
    auto* box = AsExpected<QMessageBox>(modal, QStringLiteral("a message box"), unexpected_);
    if (box == nullptr) return;
    messages_ << box->text();
    box_titles_ << box->windowTitle();
    const QList<QAbstractButton*> buttons = box->buttons();
    // Exactly one button is expected. With more buttons the first is still clicked so the box
    // closes, and the count is recorded as unexpected.
    if (buttons.size() != 1)
      unexpected_ << QStringLiteral("a box with %1 buttons").arg(buttons.size());
    if (!buttons.isEmpty()) buttons.front()->click();
  });
}

ModalAnswerer& ModalAnswerer::AnswerQuestion(Reply reply) {
  return Then([this, reply](QWidget* modal) {
    auto* box = AsExpected<QMessageBox>(modal, QStringLiteral("a question"), unexpected_);
    if (box == nullptr) return;
    messages_ << box->text();
    box_titles_ << box->windowTitle();
    QStringList captions;
    for (QAbstractButton* button : box->buttons()) captions << button->text();
    // The order is checked as well as the captions, because the reply below picks a button by its
    // position.
    if (captions != QStringList{QStringLiteral("S\u00ed"), QStringLiteral("No")}) {
      unexpected_ << QStringLiteral("a question with the buttons ") + captions.join(u',');
    }
    switch (reply) {
      case Reply::kYes:
      case Reply::kNo: {
        // kYes clicks button 0 and kNo clicks button 1, the order checked above. The bounds check
        // keeps a box with fewer buttons from being indexed past its end.
        const int index = reply == Reply::kYes ? 0 : 1;
        if (index < box->buttons().size()) box->buttons().at(index)->click();
        break;
      }
      case Reply::kEnter:
        // Enter and Escape go through the box's own key handling, so they exercise whichever
        // buttons the box treats as default and escape.
        QTest::keyClick(box, Qt::Key_Return);
        break;
      case Reply::kEscape:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    }
  });
}

ModalAnswerer& ModalAnswerer::ChooseFile(const QString& path) {
  return Then([this, path](QWidget* modal) {
    auto* dialog = AsExpected<QFileDialog>(modal, QStringLiteral("the file dialog"), unexpected_);
    if (dialog == nullptr) return;
    // As a person does: the whole path typed into the file name box, then Enter.
    auto* name_box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name_box == nullptr) {
      unexpected_ << QStringLiteral("the file dialog has no file name box");
      dialog->close();
      return;
    }
    // The text is set on the focused name box and Enter is sent to it, so the dialog takes the
    // path through its normal accept path.
    name_box->setFocus();
    name_box->setText(path);
    QTest::keyClick(name_box, Qt::Key_Return);
    // The completion list may have come up and taken that Enter: then Enter again.
    if (dialog->isVisible()) QTest::keyClick(name_box, Qt::Key_Return);
  });
}

ModalAnswerer& ModalAnswerer::CancelFileDialog() {
  return Then([this](QWidget* modal) {
    auto* dialog = AsExpected<QFileDialog>(modal, QStringLiteral("the file dialog"), unexpected_);
    // reject() ends the dialog as Cancel would, with no file chosen.
    if (dialog != nullptr) dialog->reject();
  });
}

void ModalAnswerer::Poll() {
  // A window that has been hidden is forgotten, so the same widget shown again later is answered
  // again.
  if (!current_.isNull() && !current_->isVisible()) current_ = nullptr;
  QWidget* modal = QApplication::activeModalWidget();
  // The window already taken is skipped while it stays visible, since its answer may still be
  // pending in the queued event.
  if (modal == nullptr || modal == current_.data() || !modal->isVisible()) return;
  current_ = modal;
  QPointer<QWidget> target(modal);
  Answer answer;
  // With the queue empty, answer stays empty, and the window is closed as unanswered below.
  if (!answers_.empty()) {
    answer = std::move(answers_.front());
    answers_.pop_front();
  }
  // The answer runs from a fresh event, so that this timer can answer the modal
  // windows that the answer itself brings up.
  QTimer::singleShot(0, this, [this, target, answer] {
    // The window may have been destroyed between the poll and this event. The QPointer is then
    // null and there is nothing to answer.
    if (target.isNull()) return;
    if (answer) {
      answer(target.data());
    } else {
      unexpected_ << QStringLiteral("unanswered %1 \"%2\"")
                         .arg(target->objectName(), target->windowTitle());
      if (auto* box = qobject_cast<QMessageBox*>(target.data())) messages_ << box->text();
      target->close();
    }
  });
}

bool ModalAnswerer::WaitUntilDone(int timeout_ms) {
  // Returns true once every queued answer has been taken and no modal window is active. Returns
  // false if the timeout passes first.
  return QTest::qWaitFor(
      [this] { return answers_.empty() && QApplication::activeModalWidget() == nullptr; },
      timeout_ms);
}

}  // namespace tv::testing_support

/*
 * Shows the program's modal message and yes/no boxes and attaches any dialog to its ModalOwner.
 * PlaceModal prefers the owner's widget, falls back to the host window, and leaves the dialog
 * unchanged when both are null. Each box lives on the stack and blocks in exec until it is
 * answered.
 */
#include "app/message_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include "app/application.h"
#include "desktop/window_texts.h"

namespace tv::app {

void PlaceModal(QWidget& dialog, const ModalOwner& owner) {
  if (owner.widget != nullptr) {
    // Adding Qt::Dialog keeps the reparented widget a separate top-level window rather than
    // turning it into a child inside the owner.
    dialog.setParent(owner.widget, dialog.windowFlags() | Qt::Dialog);
    return;
  }
  if (owner.host != nullptr) {
    dialog.winId();  // makes the native window that takes the transient parent
    if (QWindow* window = dialog.windowHandle()) window->setTransientParent(owner.host);
  }
}

void ShowMessageBox(const QString& text, BoxKind kind, const ModalOwner& owner) {
  // Starting with no buttons and adding a single one that is both default and escape makes Enter,
  // Escape and the close box give the same result.
  QMessageBox box(kind == BoxKind::kError ? QMessageBox::Critical : QMessageBox::NoIcon,
                  kApplicationTitle, text, QMessageBox::NoButton);
  box.setObjectName(QString::fromLatin1(kMessageBoxName));
  // Plain text, so markup characters in the message are shown exactly as written.
  box.setTextFormat(Qt::PlainText);
  QPushButton* ok = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.setWindowModality(Qt::ApplicationModal);
  PlaceModal(box, owner);
  box.exec();
}

bool AskYesNoBox(const QString& question, const ModalOwner& owner) {
  QMessageBox box(QMessageBox::Question, kApplicationTitle, question, QMessageBox::NoButton);
  box.setObjectName(QString::fromLatin1(kMessageBoxName));
  box.setTextFormat(Qt::PlainText);
  QPushButton* yes = box.addButton(QString::fromUtf8(desktop::texts::kYes), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QString::fromUtf8(desktop::texts::kNo), QMessageBox::NoRole);
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.setWindowModality(Qt::ApplicationModal);
  PlaceModal(box, owner);
  box.exec();
  // Escape and the close box both answer through the "No" button, so anything except a click on
  // "Sí" returns false.
  return box.clickedButton() == yes;
}

}  // namespace tv::app

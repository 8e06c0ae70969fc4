/*
 * Implements the export's user interface with Qt widgets on top of the main window's ModalOwner.
 * SetBusy keeps the wait cursor on the application, and each modal interaction places a
 * ModalCursor on top of it for as long as the modal window stays open. Text from the rules is
 * converted from code page 1252 before it is shown.
 */
#include "app/window_user_interface.h"

#include <QApplication>
#include <QCursor>

#include "app/paths.h"
#include "app/time_frame_dialog.h"
#include "desktop/window_texts.h"

namespace tv::app {

namespace texts = desktop::texts;

// Pushes an arrow onto Qt's override cursor stack only while busy, and its destructor pops it, so
// the wait cursor returns once the modal window closes.
class WindowUserInterface::ModalCursor {
 public:
  explicit ModalCursor(bool busy) : busy_(busy) {
    if (busy_) QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~ModalCursor() {
    if (busy_) QApplication::restoreOverrideCursor();
  }
  ModalCursor(const ModalCursor&) = delete;
  ModalCursor& operator=(const ModalCursor&) = delete;

 private:
  bool busy_;
};

WindowUserInterface::WindowUserInterface(const ModalOwner& owner) : owner_(owner) {}

// If a run ends while still busy, this pops the wait cursor so it does not outlive the interface.
WindowUserInterface::~WindowUserInterface() { SetBusy(false); }

QFileDialog& WindowUserInterface::OpenDialogXML() {
  // Made without a parent and kept between runs; PlaceModal gives it its owner each time it is
  // shown.
  if (open_dialog_xml_ == nullptr) {
    // A file that does not exist may be typed: the run then says "No existe archivo".
    open_dialog_xml_ = std::make_unique<QFileDialog>();
    open_dialog_xml_->setObjectName(QStringLiteral("OpenDialogXML"));
    open_dialog_xml_->setWindowTitle(Text(texts::kFileDialogTitle));
    open_dialog_xml_->setNameFilter(QStringLiteral("*.xml"));
    open_dialog_xml_->setDefaultSuffix(QStringLiteral("xml"));
    open_dialog_xml_->setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile also accepts names that do not exist; the rules report that case later.
    open_dialog_xml_->setFileMode(QFileDialog::AnyFile);
    open_dialog_xml_->setOption(QFileDialog::DontUseNativeDialog);
    open_dialog_xml_->setModal(true);
  }
  return *open_dialog_xml_;
}

std::optional<std::filesystem::path> WindowUserInterface::ChooseExchangeFile(
    const std::filesystem::path& previous) {
  ModalCursor cursor(busy_);
  QFileDialog& dialog = OpenDialogXML();
  // An empty previous path leaves the dialog wherever it last was.
  if (!previous.empty()) dialog.selectFile(ToQString(previous));
  // Placed on every call, because owner_ may have changed to a host window since the last one.
  PlaceModal(dialog, owner_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  // An accepted dialog with no selected file counts as cancelled.
  if (files.isEmpty()) return std::nullopt;
  return ToPath(files.front());
}

void WindowUserInterface::ShowMessage(const std::string& text) {
  ModalCursor cursor(busy_);
  ShowMessageBox(FromCp1252(text), BoxKind::kMessage, owner_);
}

void WindowUserInterface::ShowError(const std::string& text) {
  ModalCursor cursor(busy_);
  ShowMessageBox(FromCp1252(text), BoxKind::kError, owner_);
}

bool WindowUserInterface::AskYesNo(const std::string& question) {
  ModalCursor cursor(busy_);
  return AskYesNoBox(FromCp1252(question), owner_);
}

FrameChoice WindowUserInterface::AskForFrames(const std::vector<TimeFrame>& frames) {
  ModalCursor cursor(busy_);
  // A fresh dialog for every attempt: lists filled anew, nothing selected.
  TPlantillas dialog(frames, owner_);
  // The exec result is not used; the dialog's own choice says whether the frames were accepted,
  // refused or cancelled.
  dialog.exec();
  return dialog.Choice();
}

void WindowUserInterface::SetBusy(bool busy) {
  // Ignoring a repeated state keeps exactly one restore for each set override cursor.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace tv::app

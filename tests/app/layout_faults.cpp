#include "layout_faults.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

namespace tv::testing_support {

namespace {

// Pixels no one sees: controls that share an edge line, or a label whose blank margin
// touches the control below it, do not cover each other.
constexpr int kUnseen = 2;

// The controls a person reads or clicks, as opposed to panels and frames that hold them.
bool IsControl(const QWidget* widget) {
  return qobject_cast<const QAbstractButton*>(widget) != nullptr ||
         qobject_cast<const QLabel*>(widget) != nullptr ||
         qobject_cast<const QLineEdit*>(widget) != nullptr ||
         qobject_cast<const QAbstractItemView*>(widget) != nullptr;
}

// The text a control shows on one line, without its shortcut marks, and how wide it is.
int TextWidth(const QWidget* widget) {
  QString text;
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    text = button->text();
  } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    if (label->wordWrap() || label->text().contains(QLatin1Char('\n'))) return 0;
    text = label->text();
  }
  text.remove(QLatin1Char('&'));
  return QFontMetrics(widget->font()).horizontalAdvance(text);
}

int IconWidth(const QWidget* widget) {
  const auto* button = qobject_cast<const QAbstractButton*>(widget);
  return button != nullptr && !button->icon().isNull() ? button->iconSize().width() : 0;
}

}  // namespace

QStringList LayoutFaults(const QWidget& window) {
  QStringList faults;
  QList<const QWidget*> controls;
  for (const QWidget* widget : window.findChildren<const QWidget*>()) {
    if (widget->isHidden() || !IsControl(widget)) continue;
    // A control inside a list or a button (a viewport, an editor) is part of that one.
    if (widget->parentWidget() != nullptr && IsControl(widget->parentWidget())) continue;
    controls << widget;
  }
  for (const QWidget* control : controls) {
    const QRect place(control->mapTo(&window, QPoint(0, 0)), control->size());
    if (!window.rect().contains(place)) {
      faults << QStringLiteral("%1 lies outside the window").arg(control->objectName());
    }
    if (TextWidth(control) + IconWidth(control) > control->width()) {
      faults << QStringLiteral("%1 cuts its text off").arg(control->objectName());
    }
  }
  for (int a = 0; a < controls.size(); ++a) {
    for (int b = a + 1; b < controls.size(); ++b) {
      if (controls[a]->parentWidget() != controls[b]->parentWidget()) continue;
      const QRect shared = controls[a]->geometry().intersected(controls[b]->geometry());
      if (shared.width() > kUnseen && shared.height() > kUnseen) {
        faults << QStringLiteral("%1 and %2 overlap")
                      .arg(controls[a]->objectName(), controls[b]->objectName());
      }
    }
  }
  return faults;
}

}  // namespace tv::testing_support

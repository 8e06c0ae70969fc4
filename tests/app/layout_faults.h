// What a person would notice wrong in how a window is laid out, whatever the exact places
// of its controls: a control outside the window, two controls on top of each other, a
// button or label whose text is cut off.
#pragma once

#include <QStringList>
#include <QWidget>

namespace tv::testing_support {

// One line a fault, naming the controls by object name; empty when the window looks right.
// The window need not be shown.
QStringList LayoutFaults(const QWidget& window);

}  // namespace tv::testing_support

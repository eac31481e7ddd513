#pragma once

#include <QRect>
#include <QString>

class QGroupBox;
class QPushButton;
class QWidget;

// Named controls at their places, as the secondary windows build them.
namespace window_controls {

QGroupBox* frame(QWidget* parent, const char* name, const QString& title, QRect place);
// A button that Enter does not press unless it has the focus.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, QRect place);

} // namespace window_controls

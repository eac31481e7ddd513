/*
 * Makes a named group box or button as a child of `parent` at a fixed rectangle. Buttons are never
 * auto-default, so Enter presses one only when it has the focus.
 */
#include "ui/windows/window_controls.h"

#include <QGroupBox>
#include <QPushButton>

namespace window_controls {

QGroupBox* frame(QWidget* parent, const char* name, const QString& title, QRect place) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->setAutoDefault(false);
    return b;
}

} // namespace window_controls

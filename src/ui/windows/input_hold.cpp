/*
 * Holds back mouse button, key and wheel input aimed at the widgets of one window while the object
 * lives. An application-wide event filter stores a clone of each such event with its receiver and
 * swallows the original. The destructor removes the filter, then posts the clones back in the
 * order they came.
 */
#include "ui/windows/input_hold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

bool is_user_input(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

InputHold::InputHold(QWidget* window) : window_(window) {
    if (window_ && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

InputHold::~InputHold() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    for (Held& held : held_) {
        if (held.receiver)
            QCoreApplication::postEvent(held.receiver, held.event.release());
    }
}

bool InputHold::eventFilter(QObject* watched, QEvent* event) {
    if (!window_ || !is_user_input(event->type()) || !watched->isWidgetType())
        return false;
    if (static_cast<QWidget*>(watched)->window() != window_)
        return false;
    // A receiver deleted meanwhile reads as null here, so its clone is freed with the vector
    // instead of being posted.
    held_.push_back({QPointer<QObject>(watched), std::unique_ptr<QEvent>(event->clone())});
    return true;
}

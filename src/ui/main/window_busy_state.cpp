/*
 * Turns BusyState's transitions into disabling and re-enabling the menus and the registered
 * controls.
 */
#include "ui/main/window_busy_state.h"

#include "ui/main/main_menus.h"

#include <QApplication>

void WindowBusyState::set_controls(MainMenus* menus, QList<QWidget*> controls) {
    menus_ = menus;
    controls_.clear();
    for (QWidget* w : controls)
        controls_.append(w);
}

void WindowBusyState::enter_busy() {
    BusyState::enter_busy();
    set_enabled(false);
}

void WindowBusyState::leave_busy() {
    BusyState::leave_busy();
    set_enabled(true);
}

// QPointer skips deleted controls; processEvents lets the change show before the busy work goes
// on.
void WindowBusyState::set_enabled(bool enabled) {
    if (menus_)
        menus_->set_enabled(enabled);
    for (const auto& w : controls_)
        if (w)
            w->setEnabled(enabled);
    QApplication::processEvents();
}

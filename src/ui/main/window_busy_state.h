#pragma once

#include "core/busy_state.h"

#include <QList>
#include <QPointer>
#include <QWidget>

struct MainMenus;

// The window's BusyState: while a transfer runs or a sound plays it disables the menus, the
// two transfer buttons, both tab strips and the open, delete and play buttons of every row.
class WindowBusyState : public BusyState {
public:
    void set_controls(MainMenus* menus, QList<QWidget*> controls);

    void enter_busy() override;
    void leave_busy() override;

private:
    void set_enabled(bool enabled);

    MainMenus* menus_ = nullptr;
    QList<QPointer<QWidget>> controls_;
};

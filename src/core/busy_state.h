#pragma once

// The locked state of the main window while a transfer runs: the window disables its
// menus, transfer buttons, tab strips and slot buttons; the CLI only counts.
class BusyState {
public:
    virtual ~BusyState() = default;
    virtual void enter_busy() { busy_ = true; }
    virtual void leave_busy() { busy_ = false; }
    bool is_busy() const { return busy_; }

private:
    bool busy_ = false;
};

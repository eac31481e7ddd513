#pragma once

#include "core/frontend.h"

class DialogProvider;
class StatusFrame;

// The window's Frontend: message boxes and file dialogs through the dialog provider, the
// status line and progress in the status frame, the hourglass as override cursor. It exists
// before the window (the session's link speaks through it), which attaches its dialogs and
// status frame while it stands; unattached, it shows nothing and answers Cancel.
class QtFrontend : public Frontend {
public:
    QtFrontend() = default;
    ~QtFrontend() override;

    void attach(DialogProvider& dialogs, StatusFrame& status);
    void detach();

    MsgAnswer message(const QString& title, const QString& text, MsgIcon icon,
                      MsgButtons buttons = MsgButtons::Ok) override;
    QString choose_open_file(const FileDialogRequest& request) override;
    QString choose_save_file(const FileDialogRequest& request) override;
    void set_status(const QString& text) override;
    void show_progress(const QString& caption, int value, int maximum) override;
    void hide_progress() override;
    void set_wait_cursor(bool on) override;
    void offer_cancel(CancelOffer offer) override;
    void process_events() override;

    bool wait_cursor() const { return wait_cursor_; }

private:
    DialogProvider* dialogs_ = nullptr;
    StatusFrame* status_ = nullptr;
    bool wait_cursor_ = false;
};

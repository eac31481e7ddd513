#pragma once

#include "core/busy_state.h"
#include "core/frontend.h"

#include <QList>

// The command line's front end: messages, status lines and progress go to standard error;
// questions take the answers queued for them (No when none is queued). Progress is redrawn in
// place on a terminal and written at most once per 10 % otherwise (a log file, a pipe).
class CliFrontend : public Frontend {
public:
    QList<MsgAnswer> answers;

    MsgAnswer message(const QString& title, const QString& text, MsgIcon icon,
                      MsgButtons buttons) override;
    QString choose_open_file(const FileDialogRequest&) override { return {}; }
    QString choose_save_file(const FileDialogRequest&) override { return {}; }
    void set_status(const QString& text) override;
    void show_progress(const QString& caption, int value, int maximum) override;
    void hide_progress() override;
    void set_wait_cursor(bool) override {}

    int messages_shown = 0;
    bool quiet = false;    // --quiet: no progress
    bool terminal = false; // standard error is a terminal

    CliFrontend();

private:
    // Ends a progress line drawn in place, before other text.
    void end_line();

    int last_percent_ = -1;
    QString last_caption_;
    bool drawn_ = false;
};

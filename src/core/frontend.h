#pragma once

#include <QString>
#include <QStringList>

// How the GUI-free core talks to the user. The window, the CLI and the tests each
// implement it; the core never shows anything itself.

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// Whether the transfer under way can be stopped: not at all (no transfer, or one too short to
// stop), now, or no longer (a firmware update past its point of no return).
enum class CancelOffer { none, available, too_late };

struct FileDialogRequest {
    QString title;
    QString initial_folder;
    QString default_extension; // without the dot
    QString filter;            // "Name (*.x)|*.x|..." as the texts write it
    QString file_name;
};

class Frontend {
public:
    virtual ~Frontend() = default;

    // A modal message; returns the button chosen.
    virtual MsgAnswer message(const QString& title, const QString& text, MsgIcon icon,
                              MsgButtons buttons = MsgButtons::Ok) = 0;

    // File dialogs; an empty result means the user cancelled.
    virtual QString choose_open_file(const FileDialogRequest& request) = 0;
    virtual QString choose_save_file(const FileDialogRequest& request) = 0;

    // The status line `lab_status`.
    virtual void set_status(const QString& text) = 0;

    // The transfer caption `lab_uebertragung` and the bar `bar_uebertragung`.
    virtual void show_progress(const QString& caption, int value, int maximum) = 0;
    virtual void hide_progress() = 0;

    // The hourglass pointer during transfers.
    virtual void set_wait_cursor(bool on) = 0;

    // The Cancel button beside the progress; the CLI stops on Ctrl-C instead.
    virtual void offer_cancel(CancelOffer) {}

    // Lets the window paint and handle events in the middle of long work.
    virtual void process_events() {}
};

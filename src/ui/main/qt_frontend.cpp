/*
 * Forwards the core's Frontend calls to the dialog provider and the status frame that the window
 * attaches, and keeps at most one wait cursor on Qt's override-cursor stack. Each call checks its
 * pointer first: between detach and the next attach, messages answer Cancel, file choices return
 * an empty string and status calls do nothing.
 */
#include "ui/main/qt_frontend.h"

#include "ui/main/dialog_provider.h"
#include "ui/main/status_frame.h"

#include <QApplication>
#include <QCursor>

void QtFrontend::attach(DialogProvider& dialogs, StatusFrame& status) {
    dialogs_ = &dialogs;
    status_ = &status;
}

void QtFrontend::detach() {
    dialogs_ = nullptr;
    status_ = nullptr;
}

QtFrontend::~QtFrontend() {
    // Pops a wait cursor that is still up when the frontend is destroyed.
    set_wait_cursor(false);
}

MsgAnswer QtFrontend::message(const QString& title, const QString& text, MsgIcon icon,
                              MsgButtons buttons) {
    // A question must be answerable with the ordinary pointer, even in the middle of a transfer.
    if (!dialogs_)
        return MsgAnswer::Cancel;
    // While the wait cursor is up, an arrow is pushed over it for the dialog and popped
    // afterwards, which leaves the wait cursor as it was.
    const bool waiting = wait_cursor_;
    if (waiting)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const MsgAnswer answer = dialogs_->message(title, text, icon, buttons);
    if (waiting)
        QApplication::restoreOverrideCursor();
    return answer;
}

QString QtFrontend::choose_open_file(const FileDialogRequest& request) {
    return dialogs_ ? dialogs_->choose_open_file(request) : QString();
}

QString QtFrontend::choose_save_file(const FileDialogRequest& request) {
    return dialogs_ ? dialogs_->choose_save_file(request) : QString();
}

void QtFrontend::set_status(const QString& text) {
    if (status_)
        status_->set_status(text);
}

void QtFrontend::show_progress(const QString& caption, int value, int maximum) {
    if (status_)
        status_->show_progress(caption, value, maximum);
}

void QtFrontend::hide_progress() {
    if (status_)
        status_->hide_progress();
}

void QtFrontend::set_wait_cursor(bool on) {
    // The guard keeps pushes and pops paired: repeated calls with true push once, so a single
    // false pops it.
    if (on == wait_cursor_)
        return;
    wait_cursor_ = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtFrontend::offer_cancel(CancelOffer offer) {
    if (status_)
        status_->offer_cancel(offer);
}

void QtFrontend::process_events() {
    QApplication::processEvents();
}

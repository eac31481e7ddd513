#pragma once

#include "core/frontend.h"

#include <QList>
#include <QString>

#include <functional>

// A front end for tests: records every message and answers from a queue (default Ok/No).
class FakeFrontend : public Frontend {
public:
    struct Message {
        QString title;
        QString text;
        MsgIcon icon;
        MsgButtons buttons;
    };

    QList<Message> messages;
    QList<MsgAnswer> answers; // taken in order; when empty: Ok, or No for questions
    QStringList open_answers; // file names for choose_open_file, in order
    QStringList save_answers; // file names for choose_save_file, in order
    QStringList statuses;
    bool progress_visible = false;
    bool wait_cursor = false;
    QList<CancelOffer> cancel_offers; // every change of the Cancel button
    // Called with every status line, after it is noted (a test may press Cancel here).
    std::function<void(const QString&)> on_status;

    MsgAnswer message(const QString& title, const QString& text, MsgIcon icon,
                      MsgButtons buttons) override {
        messages.append({title, text, icon, buttons});
        if (!answers.isEmpty())
            return answers.takeFirst();
        return buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel ? MsgAnswer::Ok
                                                                            : MsgAnswer::No;
    }
    QString choose_open_file(const FileDialogRequest&) override {
        return open_answers.isEmpty() ? QString() : open_answers.takeFirst();
    }
    QString choose_save_file(const FileDialogRequest&) override {
        return save_answers.isEmpty() ? QString() : save_answers.takeFirst();
    }
    void set_status(const QString& text) override {
        statuses.append(text);
        if (on_status)
            on_status(text);
    }
    void offer_cancel(CancelOffer offer) override { cancel_offers.append(offer); }
    void show_progress(const QString&, int, int) override { progress_visible = true; }
    void hide_progress() override { progress_visible = false; }
    void set_wait_cursor(bool on) override { wait_cursor = on; }
};

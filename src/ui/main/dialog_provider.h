#pragma once

#include "core/frontend.h"

class QWidget;

// The modal parts of the front end: message boxes and file dialogs. The window uses the Qt
// dialogs; tests put answers of their own in their place.
class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    virtual MsgAnswer message(const QString& title, const QString& text, MsgIcon icon,
                              MsgButtons buttons) = 0;
    virtual QString choose_open_file(const FileDialogRequest& request) = 0;
    virtual QString choose_save_file(const FileDialogRequest& request) = 0;
};

class QtDialogs : public DialogProvider {
public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}
    MsgAnswer message(const QString& title, const QString& text, MsgIcon icon,
                      MsgButtons buttons) override;
    QString choose_open_file(const FileDialogRequest& request) override;
    QString choose_save_file(const FileDialogRequest& request) override;

private:
    QWidget* parent_;
};

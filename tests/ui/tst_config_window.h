#pragma once

// A main window with the configuration editor installed and a new project shown, for the
// configuration tests. Messages are recorded instead of shown.

#include "core/new_project.h"
#include "support/user_folders.h"
#include "ui/main/config_editor.h"
#include "ui/main/dialog_provider.h"
#include "ui/main/main_window.h"
#include "ui/main/window_session.h"

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

struct RecordingDialogs : DialogProvider {
    struct Message {
        QString title;
        QString text;
        MsgIcon icon;
    };
    QList<Message> messages;
    MsgAnswer message(const QString& title, const QString& text, MsgIcon icon,
                      MsgButtons) override {
        messages.append({title, text, icon});
        return MsgAnswer::Ok;
    }
    QString choose_open_file(const FileDialogRequest&) override { return {}; }
    QString choose_save_file(const FileDialogRequest&) override { return {}; }
};

class ConfigWindow {
public:
    ConfigWindow() {
        use_own_user_folders(dir);
        MainWindowOptions options;
        options.program_folder = dir.path();
        options.dialogs = &dialogs;
        options.use_system_ports = false;
        window = std::make_unique<MainWindow>(session, options);
        new ConfigEditor(session, *window);
        new_project(session.project());
        emit window->project_replaced();
        project().projekt_changed = false;
    }

    Project& project() { return session.project(); }
    const TextTable& texte() { return session.texte(); }

    template <class T> T* find(const QString& name) {
        T* w = window->findChild<T*>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }

    // Shows the window on configuration tab `tab` (1..6) so its controls take the focus.
    bool show_tab(int tab) {
        if (auto* ts_1 = find<QTabBar>(QStringLiteral("ts_1")))
            ts_1->setCurrentIndex(4);
        window->config_tabs()->setCurrentIndex(tab - 1);
        // The whole page in view, as on a screen large enough for it (the pages scroll else).
        window->resize(window->sizeHint());
        window->show();
        QApplication::setActiveWindow(window.get());
        return QTest::qWaitForWindowActive(window.get());
    }

    // Replaces the project by a new one with `change` applied, as opening a file would.
    template <class F> void reload(F change) {
        new_project(project());
        change(project());
        emit window->project_replaced();
        project().projekt_changed = false;
    }

    QString status() {
        auto* label = find<QLabel>(QStringLiteral("lab_status"));
        return label ? label->text() : QString();
    }

    QTemporaryDir dir;
    RecordingDialogs dialogs;
    WindowSession session;
    std::unique_ptr<MainWindow> window;
};

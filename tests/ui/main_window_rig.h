#pragma once

// A main window in a temporary program folder with scripted dialogs, for the main-window
// tests. The search tries no port unless a test gives it some.

#include "support/fake_frontend.h"
#include "support/user_folders.h"
#include "ui/main/dialog_provider.h"
#include "ui/main/main_window.h"
#include "ui/main/window_session.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

struct ScriptedDialogs : DialogProvider {
    struct Message {
        QString title;
        QString text;
        MsgButtons buttons;
    };
    QList<Message> messages;
    QList<MsgAnswer> answers; // taken in order; when empty: Ok, or No for questions
    QStringList open_answers;
    QStringList save_answers;
    QList<FileDialogRequest> save_requests;
    QList<FileDialogRequest> file_requests; // every file dialog asked for, in order

    MsgAnswer message(const QString& title, const QString& text, MsgIcon icon,
                      MsgButtons buttons) override {
        messages.append({title, text, buttons});
        // The answers of the test front end: from the queue, else Ok or No.
        FakeFrontend answering;
        std::swap(answering.answers, answers);
        const MsgAnswer answer = answering.message(title, text, icon, buttons);
        std::swap(answering.answers, answers);
        return answer;
    }
    QString choose_open_file(const FileDialogRequest& request) override {
        file_requests.append(request);
        return open_answers.isEmpty() ? QString() : open_answers.takeFirst();
    }
    QString choose_save_file(const FileDialogRequest& request) override {
        save_requests.append(request);
        file_requests.append(request);
        return save_answers.isEmpty() ? QString() : save_answers.takeFirst();
    }
};

class MainWindowRig {
public:
    // `settings`: the content of soundmodul.ini; null = no file.
    explicit MainWindowRig(const char* settings = nullptr, QStringList ports = {}) {
        if (settings)
            write_file(QStringLiteral("soundmodul.ini"), settings);
        use_own_user_folders(dir);
        MainWindowOptions options;
        options.program_folder = dir.path();
        options.dialogs = &dialogs;
        options.use_system_ports = false;
        options.candidate_ports = std::move(ports);
        window = std::make_unique<MainWindow>(session, options);
    }

    void write_file(const QString& name, const QByteArray& content) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
    }
    QByteArray settings_file() const {
        QFile f(dir.filePath(QStringLiteral("soundmodul.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString folder() const { return dir.path(); }

    template <class T> T* find(const QString& name) const {
        T* w = window->findChild<T*>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }

    // Clicks `action_name` in the Schnittstelle menu as the user would.
    void click_in_interface_menu(const char* action_name) {
        auto* menu = find<QMenu>(QStringLiteral("mnu_schnittstelle"));
        auto* action = find<QAction>(QString::fromLatin1(action_name));
        menu->popup(window->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    // What the window shows and works on; it outlives the window.
    WindowSession session;
    std::unique_ptr<MainWindow> window;
};

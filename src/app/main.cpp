#include "core/program_version.h"
#include "ui/main/config_editor.h"
#include "ui/main/main_window.h"
#include "ui/main/window_session.h"
// The secondary windows' header keeps guarded pointers to these two windows.
#include "ui/windows/frm_diagnose.h"
#include "ui/windows/frm_usbtest.h"
#include "ui/windows/secondary_windows.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    // Answered before a display is needed, so that it works on a terminal without one.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--help") == 0 || qstrcmp(argv[i], "-h") == 0) {
            QTextStream(stdout)
                << "usage: tonlotse [PROJECT.skp]\n       tonlotse --help | -h | --version\n\n"
                   "The sound tool for the KORA-8 module. Settings: "
                   "~/.config/Tonlotse/Tonlotse/soundmodul.ini\n(beside the program only when a "
                   "soundmodul.ini already lies there). See man tonlotse;\n"
                   "for scripted use tonlotse-cli --help.\n";
            return 0;
        }
        if (qstrcmp(argv[i], "--version") == 0) {
            std::printf("tonlotse %d.%d.%d\n", programm_version[0], programm_version[1],
                        programm_version[2]);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tonlotse"));
    QApplication::setOrganizationName(QStringLiteral("Tonlotse"));

    MainWindowOptions options;
    options.program_folder = QCoreApplication::applicationDirPath();
    // A .skp file opened from the desktop's file manager.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        options.project_file = QFileInfo(arguments.at(1)).absoluteFilePath();
    // The session outlives the window that shows it; the editor and the secondary windows are
    // the window's children.
    WindowSession session;
    MainWindow window(session, options);
    new ConfigEditor(session, window);
    new SecondaryWindows(session, window);
    window.start();
    return app.exec();
}

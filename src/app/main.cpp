#include "ui/main/config_editor.h"
#include "ui/main/main_window.h"
// The secondary windows' header keeps guarded pointers to these two windows.
#include "ui/windows/frm_diagnose.h"
#include "ui/windows/frm_usbtest.h"
#include "ui/windows/secondary_windows.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tonlotse"));
    QApplication::setOrganizationName(QStringLiteral("Tonlotse"));

    MainWindowOptions options;
    options.program_folder = QCoreApplication::applicationDirPath();
    // A .skp file opened from the desktop's file manager.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        options.project_file = QFileInfo(arguments.at(1)).absoluteFilePath();
    MainWindow window(options);
    install_config_editor(window);
    install_secondary_windows(window);
    window.start();
    return app.exec();
}

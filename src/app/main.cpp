#include "ui/main/config_editor.h"
#include "ui/main/main_window.h"
// The secondary windows' header keeps guarded pointers to these two windows.
#include "ui/windows/frm_diagnose.h"
#include "ui/windows/frm_usbtest.h"
#include "ui/windows/secondary_windows.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tonlotse"));
    QApplication::setOrganizationName(QStringLiteral("Tonlotse"));

    MainWindowOptions options;
    options.program_folder = QCoreApplication::applicationDirPath();
    MainWindow window(options);
    install_config_editor(window);
    install_secondary_windows(window);
    window.start();
    return app.exec();
}

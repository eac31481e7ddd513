#include "ui/main/config_editor.h"
#include "ui/main/main_window.h"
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

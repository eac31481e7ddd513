#include "cli/lib/cli.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The window's names: an installed CLI reads the user's settings that the window wrote.
    QCoreApplication::setApplicationName(QStringLiteral("Tonlotse"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tonlotse"));
    return run_cli(app.arguments());
}

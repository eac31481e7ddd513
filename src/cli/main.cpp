#include "cli/lib/cli.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return run_cli(app.arguments());
}

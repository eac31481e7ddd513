#include "cli/lib/cli.h"

#include <QTextStream>

int run_cli(const QStringList& arguments) {
    QTextStream err(stderr);
    if (arguments.size() < 2) {
        err << "usage: tonlotse-cli [--lang de|en|fr] [--settings FILE] COMMAND ...\n";
        return 64;
    }
    err << "unknown command: " << arguments.at(1) << "\n";
    return 64;
}

#include "cli/lib/cli_context.h"

// Not built yet.
int cmd_new(CliContext&, const QStringList&) {
    return ExitUsage;
}
int cmd_save(CliContext&, const QStringList&) {
    return ExitUsage;
}

#include "cli/lib/cli_context.h"

// Not built yet.
int cmd_check(CliContext&, const QStringList&) {
    return ExitUsage;
}
int cmd_image(CliContext&, const QStringList&) {
    return ExitUsage;
}

#include "cli/lib/cli_context.h"

// Not built yet.
int cmd_firmware(CliContext&, const QStringList&) {
    return ExitUsage;
}
int cmd_decode(CliContext&, const QStringList&) {
    return ExitUsage;
}

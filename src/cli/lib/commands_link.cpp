#include "cli/lib/cli_context.h"

// Not built yet.
int cmd_search(CliContext&, const QStringList&) {
    return ExitUsage;
}
int cmd_upload(CliContext&, const QStringList&) {
    return ExitUsage;
}
int cmd_config(CliContext&, const QStringList&) {
    return ExitUsage;
}

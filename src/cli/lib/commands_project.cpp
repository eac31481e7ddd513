#include "cli/lib/cli_context.h"

// Not built yet: the settings and the project reader follow.
bool cli_load_settings(CliContext& ctx) {
    ctx.texte.apply_language(ctx.language < 0 ? 0 : ctx.language);
    return true;
}

bool cli_open_project(CliContext&, const QString&, Project&) {
    return false;
}

int cmd_new(CliContext&, const QStringList&) {
    return ExitUsage;
}
int cmd_save(CliContext&, const QStringList&) {
    return ExitUsage;
}

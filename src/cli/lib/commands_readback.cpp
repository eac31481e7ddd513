#include "cli/lib/cli.h"
#include "cli/lib/cli_link.h"

#include "core/new_project.h"
#include "core/project_commands.h"
#include "link/readback.h"

#include <QDir>
#include <QTextStream>

namespace {} // namespace

int cmd_read_config(CliContext& ctx, const QStringList& args) {
    QString device, out;
    if (!word_and_port(args, out, device))
        return command_usage_error("read-config");
    if (!cli_load_settings(ctx))
        return ExitUsage;
    CliLink module(ctx);
    std::optional<DecodedConfig> config;
    {
        // The port found stays open for the read.
        const Transfer transfer = module.link.begin_transfer();
        if (!module.find_module(device))
            return ExitTransfer;
        config = read_module_config(module.link);
    }
    if (!config)
        return module.interrupt.exit_code(ExitTransfer);

    Project project;
    new_project(project);
    Project before = project;
    // What differs from a new project, one CV a line: "cv<TAB>new value<TAB>read value".
    QTextStream stdout_stream(stdout);
    for (int cv : take_over_config(project, *config))
        stdout_stream << cv << '\t' << before.txt_cv(cv) << '\t' << project.txt_cv(cv) << '\n';
    stdout_stream.flush();
    FileDialogState dialog;
    ProjectCommands commands(project, ctx.settings, dialog, ctx.frontend, ctx.texte);
    return commands.write_project(out) ? ExitOk : ExitRefused;
}

int cmd_backup(CliContext& ctx, const QStringList& args) {
    QString device, outdir;
    if (!word_and_port(args, outdir, device))
        return command_usage_error("backup");
    if (!cli_load_settings(ctx))
        return ExitUsage;
    CliLink module(ctx);
    const Transfer transfer = module.link.begin_transfer();
    if (!module.find_module(device))
        return ExitTransfer;
    const BackupResult result =
        backup_module(module.link, QDir(outdir).filePath(QStringLiteral("backup.skp")));
    switch (result.outcome) {
    case BackupOutcome::Cancelled:
        return module.interrupt.exit_code(ExitTransfer);
    case BackupOutcome::Done:
        return ExitOk;
    case BackupOutcome::WriteFailed:
        return ExitRefused;
    default:
        return ExitTransfer;
    }
}

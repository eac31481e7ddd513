/*
 * Two commands that talk to a module over a port: read-config reads the module's configuration
 * into a new project and writes it as a project file, and backup copies the module into a folder.
 * Both load settings first, then hold a Transfer while find_module looks for the module on the
 * given device; a failed search ends with ExitTransfer.
 */
#include "cli/lib/cli.h"
#include "cli/lib/cli_link.h"

#include "core/new_project.h"
#include "core/project_commands.h"
#include "link/readback.h"
#include "workflow/config_takeover.h"
#include "workflow/module_backup.h"

#include <QTextStream>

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
    // The transfer ended at the closing brace above, before the project is built and written; when
    // no configuration came back, the status is left to the interrupt's exit_code with
    // ExitTransfer passed in.
    if (!config)
        return module.interrupt.exit_code(ExitTransfer);

    Project& project = module.session.project();
    new_project(project);
    // What differs from a new project, one CV a line: "cv<TAB>new value<TAB>read value"; the
    // same list by caption on stderr, as the window shows it.
    const QList<SettingChange> changes = take_over_config(project, *config);
    QTextStream stdout_stream(stdout);
    for (const SettingChange& c : changes)
        stdout_stream << c.cv << '\t' << c.before << '\t' << c.after << '\n';
    stdout_stream.flush();
    report_config_taken_over(ctx.frontend, ctx.texte, changes);
    return module.session.commands().write_project(out) ? ExitOk : ExitRefused;
}

int cmd_backup(CliContext& ctx, const QStringList& args) {
    QStringList words = args;
    BackupTarget target;
    // --force may stand anywhere and any number of times; every occurrence is removed before the
    // remaining words are parsed as folder and port.
    target.replace = words.removeAll(QStringLiteral("--force")) > 0;
    target.name = QStringLiteral("backup");
    QString device;
    if (!word_and_port(words, target.folder, device))
        return command_usage_error("backup");
    if (!cli_load_settings(ctx))
        return ExitUsage;
    if (!backup_folder_allowed(ctx.frontend, ctx.texte, target)) {
        QTextStream(stderr) << "tonlotse-cli: --force replaces the folder's content\n";
        return ExitRefused;
    }
    CliLink module(ctx);
    const Transfer transfer = module.link.begin_transfer();
    if (!module.find_module(device))
        return ExitTransfer;
    const BackupResult result = backup_module(module.link, target);
    switch (result.outcome) {
    case BackupOutcome::Cancelled:
        return module.interrupt.exit_code(ExitTransfer);
    case BackupOutcome::Done:
        return ExitOk;
    case BackupOutcome::WriteFailed:
    case BackupOutcome::NotEmpty:
        return ExitRefused;
    // Any outcome not named above ends as a transfer failure.
    default:
        return ExitTransfer;
    }
}

#include "cli/lib/cli_context.h"

#include "core/new_project.h"
#include "core/project_commands.h"
#include "link/link_messages.h"
#include "link/module_link.h"
#include "link/module_search.h"
#include "link/qt_serial_port.h"
#include "link/readback.h"

#include <QDir>
#include <QTextStream>

namespace {

int readback_usage(const char* line) {
    QTextStream(stderr) << "usage: tonlotse-cli " << line << '\n';
    return ExitUsage;
}

// "--port DEV OUT" in either order.
bool port_and_target(const QStringList& args, QString& device, QString& target) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--port") && i + 1 < args.size() && device.isEmpty())
            device = args[++i];
        else if (target.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            target = args[i];
        else
            return false;
    }
    return !device.isEmpty() && !target.isEmpty();
}

// The module on DEV, identified as the search does for that one port.
struct FoundModule {
    explicit FoundModule(CliContext& ctx) : link(port, ctx.frontend, ctx.busy, ctx.texte) {
        port.set_settings(QString::fromLatin1(ModuleLink::line_settings));
    }
    bool find(const QString& device) {
        link.candidates = QStringList{device};
        const QByteArray reply = mnu_schnittstelle_suchen_Click(link);
        if (link.module_port != 0)
            return true;
        link.report_transfer_error(link_messages::not_identified(link.texte(), reply));
        return false;
    }
    QtSerialPort port;
    ModuleLink link;
};

} // namespace

int cmd_read_config(CliContext& ctx, const QStringList& args) {
    QString device, out;
    if (!port_and_target(args, device, out))
        return readback_usage("read-config --port DEV OUT.skp");
    if (!cli_load_settings(ctx))
        return ExitUsage;
    FoundModule module(ctx);
    if (!module.find(device))
        return ExitTransfer;
    const auto config = read_module_config(module.link);
    if (!config)
        return ExitTransfer;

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
    if (!port_and_target(args, device, outdir))
        return readback_usage("backup --port DEV OUTDIR");
    if (!cli_load_settings(ctx))
        return ExitUsage;
    FoundModule module(ctx);
    if (!module.find(device))
        return ExitTransfer;
    const BackupResult result =
        backup_module(module.link, QDir(outdir).filePath(QStringLiteral("backup.skp")));
    switch (result.outcome) {
    case BackupOutcome::Done:
        return ExitOk;
    case BackupOutcome::WriteFailed:
        return ExitRefused;
    default:
        return ExitTransfer;
    }
}

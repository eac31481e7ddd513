#include "cli/lib/cli_context.h"

#include "core/new_project.h"
#include "core/profile_file.h"
#include "core/project_commands.h"
#include "core/project_file_reader.h"
#include "core/safe_file.h"
#include "text/texts_safety.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

QString program_folder() {
    const QString folder = QCoreApplication::applicationDirPath();
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

// Writes as the save command does: the copy offer (answered No unless an answer is queued),
// then the file. `carry`: the file read, whose other content goes along. Exit 1 when the
// file could not be written.
int write_to(CliContext& ctx, Project& project, const QString& out,
             const ProfileFile* carry = nullptr) {
    FileDialogState dialog;
    ProjectCommands commands(project, ctx.settings, dialog, ctx.frontend, ctx.texte);
    return commands.write_project(out, carry) ? ExitOk : ExitRefused;
}

int usage_of(const char* line) {
    QTextStream(stderr) << "usage: tonlotse-cli " << line << '\n';
    return ExitUsage;
}

} // namespace

bool cli_load_settings(CliContext& ctx) {
    const QString folder = program_folder();
    QString path = ctx.settings_file;
    if (path.isEmpty()) {
        path = settings_read_path(folder);
    } else if (!QFileInfo(path).isFile()) {
        QTextStream(stderr) << "tonlotse-cli: no settings file '" << path << "'\n";
        return false;
    }
    ctx.settings = read_settings(path, folder);
    ctx.texte.apply_language(ctx.language >= 0 ? ctx.language : ctx.settings.sprache);
    return true;
}

bool cli_write_file(CliContext& ctx, const QString& path, const QByteArray& bytes) {
    const QString reason = write_file_whole(path, bytes);
    if (reason.isEmpty())
        return true;
    cli_report_not_written(ctx, reason);
    return false;
}

bool cli_output_is_input(CliContext& ctx, const QString& output, const QStringList& inputs) {
    for (const QString& input : inputs) {
        if (!is_same_file(output, input))
            continue;
        cli_report_not_written(ctx, ctx.texte(texts_safety::output_is_input).arg(output, input));
        return true;
    }
    return false;
}

void cli_report_not_written(CliContext& ctx, const QString& reason) {
    ctx.frontend.message(ctx.texte(texts_safety::file_not_written_title),
                         ctx.texte(texts_safety::file_not_written) + QStringLiteral("\r\n\r\n") +
                             reason,
                         MsgIcon::Exclamation, MsgButtons::Ok);
}

bool cli_open_project(CliContext& ctx, const QString& path, Project& project) {
    new_project(project);
    FileDialogState dialog;
    ProjectCommands commands(project, ctx.settings, dialog, ctx.frontend, ctx.texte);
    return commands.read_project(path);
}

int cmd_new(CliContext& ctx, const QStringList& args) {
    if (args.size() != 1)
        return usage_of("new OUT.skp");
    if (!cli_load_settings(ctx))
        return ExitUsage;
    Project project;
    new_project(project);
    return write_to(ctx, project, args[0]);
}

int cmd_save(CliContext& ctx, const QStringList& args) {
    if (args.size() != 2)
        return usage_of("save IN.skp OUT.skp");
    if (!cli_load_settings(ctx))
        return ExitUsage;
    Project project;
    if (!cli_open_project(ctx, args[0], project))
        return ExitRefused;
    // Keys and sections of another tool survive the conversion into a new file too.
    ProfileFile read(ProfileFile::project_value_limit);
    read.load(project.projektdatei);
    return write_to(ctx, project, args[1], &read);
}

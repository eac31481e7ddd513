/*
 * Loads the CLI's settings and language, and holds the small file helpers the commands share, plus
 * the new and save commands, which build a project in memory and write it the way the window's
 * save does. Each command here calls cli_load_settings first, because it fills ctx.settings and
 * picks the language that every later message uses. cli_open_project and write_to each build a
 * short-lived ProjectCommands around the same project, settings and frontend. Errors go to stderr
 * or through ctx.frontend, and the functions answer with a bool or an exit status for the caller
 * to return.
 */
#include "cli/lib/cli.h"
#include "cli/lib/cli_context.h"

#include "core/new_project.h"
#include "core/profile_file.h"
#include "core/project_commands.h"
#include "core/project_file_reader.h"
#include "core/safe_file.h"
#include "text/texts_cli.h"
#include "text/texts_safety.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

QString program_folder() {
    const QString folder = QCoreApplication::applicationDirPath();
    // An empty application folder falls back to the current directory, so settings_read_path and
    // read_settings still get a folder.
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

} // namespace

int cli_language_code(const QString& name) {
    static const QStringList languages{QStringLiteral("de"), QStringLiteral("en"),
                                       QStringLiteral("fr")};
    // Only the first two letters count, and only when the name ends there or its third character
    // is not a letter: "de_DE.UTF-8" gives 0, "en" gives 1, "fr" gives 2, while "deu", "C" or
    // "es_ES" give -1.
    const QString code = name.left(2);
    return name.size() == 2 || (name.size() > 2 && !name.at(2).isLetter())
               ? int(languages.indexOf(code))
               : -1;
}

namespace {

// The language of the locale's messages: the first of LC_ALL, LC_MESSAGES and LANG that is set.
int environment_language() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        // The first variable that is set decides, even when its value names no known language; the
        // later variables are not consulted then.
        if (!value.isEmpty())
            return cli_language_code(value);
    }
    return -1;
}

void report_missing(CliContext& ctx, const QString& path) {
    QTextStream(stderr) << "tonlotse-cli: " << ctx.texte(texts_cli::file_missing) << ' ' << path
                        << '\n';
}

} // namespace

bool cli_load_settings(CliContext& ctx) {
    const QString folder = program_folder();
    QString path = ctx.settings_file;
    if (path.isEmpty())
        path = settings_read_path(folder);
    // An explicit language in ctx wins; otherwise the environment's choice applies, and a language
    // stored in the settings file replaces that further down.
    int language = ctx.language >= 0 ? ctx.language : environment_language();
    // Only a settings file named on the command line has to exist; the language is applied first
    // so that the missing-file message comes out in it.
    if (!ctx.settings_file.isEmpty() && !QFileInfo(path).isFile()) {
        ctx.texte.apply_language(language);
        report_missing(ctx, path);
        return false;
    }
    ctx.settings_path = path;
    ctx.settings = read_settings(path, folder);
    // The settings' own language replaces the environment's only when no language was given
    // explicitly.
    if (ctx.language < 0 && ctx.settings.sprache_set)
        language = ctx.settings.sprache;
    ctx.texte.apply_language(language);
    return true;
}

bool cli_input_exists(CliContext& ctx, const QString& path) {
    if (QFileInfo::exists(path))
        return true;
    report_missing(ctx, path);
    return false;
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
        // The first input that names the same file as the output is reported and the answer is
        // true, so the caller can refuse before anything is overwritten.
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
    // The read starts from a new project's state rather than from whatever the project held
    // before.
    new_project(project);
    FileDialogState dialog;
    ProjectCommands commands(project, ctx.settings, dialog, ctx.frontend, ctx.texte);
    return commands.read_project(path);
}

int cmd_new(CliContext& ctx, const QStringList& args) {
    if (args.size() != 1)
        return command_usage_error("new");
    if (!cli_load_settings(ctx))
        return ExitUsage;
    Project project;
    new_project(project);
    // A new project goes through the same write path as save, copy offer included.
    return write_to(ctx, project, args[0]);
}

int cmd_save(CliContext& ctx, const QStringList& args) {
    if (args.size() != 2)
        return command_usage_error("save");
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

#pragma once

#include "cli/lib/cli_frontend.h"
#include "core/project.h"
#include "core/settings.h"
#include "text/text_table.h"

#include <QString>
#include <QStringList>

// What every command of tonlotse-cli shares: the texts, the front end and the options.
struct CliContext {
    TextTable texte;
    CliFrontend frontend;
    BusyState busy;
    QString settings_file; // --settings; empty = the program's own settings file
    int language = -1;     // --lang; -1 = the language of the settings
    Settings settings;     // filled by cli_load_settings
    QString settings_path; // the file cli_load_settings read (or would have read)
};

// 130: stopped by Ctrl-C (128 + SIGINT), as a shell reports it.
enum CliExit {
    ExitOk = 0,
    ExitRefused = 1,
    ExitTransfer = 2,
    ExitUsage = 64,
    ExitInterrupted = 130
};

// Reads the settings (--settings FILE, else the program's own soundmodul.ini) into
// ctx.settings and fills ctx.texte for --lang, else for the settings' language, else for
// LC_ALL/LC_MESSAGES/LANG (de, en, fr), else German. False (with a message) when --settings
// names a file that does not exist; the command then exits 64.
bool cli_load_settings(CliContext& ctx);

// 0, 1, 2 for "de", "en", "fr" (a locale name such as "fr_CH.UTF-8" counts by its first two
// letters); -1 for anything else.
int cli_language_code(const QString& name);

// True when `path` names an existing file; otherwise says that it is missing, with its path,
// in the messages' language, and gives false (the command then exits 1).
bool cli_input_exists(CliContext& ctx, const QString& path);

// Starts from a new project, as start-up does when there is no last project, then reads `path`
// as the open command does (conversions, the rules that run while loading). False when the
// file is refused; its message has been shown and the command exits 1. The WAV analysis that
// ends opening is left to the commands that need it (check, image, upload): they run
// analyse_sounds right afterwards, with their own report.
bool cli_open_project(CliContext& ctx, const QString& path, Project& project);

// Writes `bytes` to `path` whole or not at all; a failure is reported as the window would
// (with the path and the system's reason) and gives false, so the command exits 1.
bool cli_write_file(CliContext& ctx, const QString& path, const QByteArray& bytes);
// True, after the message, when `output` is the same file as one of `inputs` (links and
// other names of it included): the command then exits 1 without writing.
bool cli_output_is_input(CliContext& ctx, const QString& output, const QStringList& inputs);
// The message of a file that was not written; `reason` names the path and the cause.
void cli_report_not_written(CliContext& ctx, const QString& reason);

// One function per command; `args` are the words after the command's name.
int cmd_new(CliContext& ctx, const QStringList& args);
int cmd_save(CliContext& ctx, const QStringList& args);
int cmd_check(CliContext& ctx, const QStringList& args);
int cmd_image(CliContext& ctx, const QStringList& args);
int cmd_search(CliContext& ctx, const QStringList& args);
int cmd_upload(CliContext& ctx, const QStringList& args);
int cmd_config(CliContext& ctx, const QStringList& args);
int cmd_firmware(CliContext& ctx, const QStringList& args);
int cmd_decode(CliContext& ctx, const QStringList& args);
int cmd_render(CliContext& ctx, const QStringList& args);
int cmd_read_config(CliContext& ctx, const QStringList& args);
int cmd_backup(CliContext& ctx, const QStringList& args);
int cmd_probe(CliContext& ctx, const QStringList& args);
int cmd_loops(CliContext& ctx, const QStringList& args);
int cmd_loudness(CliContext& ctx, const QStringList& args);

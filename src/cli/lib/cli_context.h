#pragma once

#include "cli/lib/cli_frontend.h"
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
};

enum CliExit { ExitOk = 0, ExitRefused = 1, ExitTransfer = 2, ExitUsage = 64 };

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

#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct CliContext;

// Runs `tonlotse-cli` with its arguments (the program name first); returns the exit status.
int run_cli(const QStringList& arguments);

// One option of a command as `--help` and the man page show it.
struct CliOption {
    const char* name;    // "--rate"
    const char* value;   // "22050|11025"; "" for a switch
    const char* meaning; // one line
};

// One command of tonlotse-cli: its usage, declared once. `--help`, the usage shown on a wrong
// call and the man-page test are all made from this table (`commands` in cli.cpp).
struct CliCommand {
    const char* name;
    const char* arguments; // the words after the name, options in brackets
    const char* summary;   // what it does, one line
    std::vector<CliOption> options;
    int (*run)(CliContext&, const QStringList&);
};

// Prints the usage of `command` on standard error; returns the usage exit status (64).
int command_usage_error(const char* command);

// convert IN OUT.wav [--rate 22050|11025] [--normalize peak|off|LUFS] [--trim] [--loop]
int cmd_convert(CliContext& ctx, const QStringList& args);

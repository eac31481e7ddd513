#pragma once

#include <QStringList>

struct CliContext;

// Runs `tonlotse-cli` with its arguments (the program name first); returns the exit status.
int run_cli(const QStringList& arguments);

// convert IN OUT.wav [--rate 22050|11025] [--normalize peak|off|LUFS] [--trim] [--loop]
int cmd_convert(CliContext& ctx, const QStringList& args);

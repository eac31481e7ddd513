#pragma once

#include <QStringList>

// Runs `tonlotse-cli` with its arguments (the program name first); returns the exit status.
int run_cli(const QStringList& arguments);

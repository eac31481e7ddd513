#pragma once

#include "sim/lib/fault_plan.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Kora8Sim;

namespace kora8 {

// The settings of the program kora8-sim, read from its command line.
struct SimOptions {
    bool help = false;
    bool version = false;
    QString link;
    int firmware = 130;
    QString identification; // empty: made from the firmware version
    double erase_time = 0.02;
    double byte_rate = 0;
    QList<FaultSpec> faults;
    QString load; // a flash image loaded from address 0 before the start
    QString dump; // where the flash goes at exit and on SIGUSR1
    QString log;  // the frame log
    bool log_times = false;
    QStringList values; // "POS=VALUE" or "NAME=VALUE"
    QString script;     // a file of diagnostics replies
    bool walk = false;  // the built-in walk through the test program

    // Nothing (and `error` set) for an unknown option or a malformed value.
    static std::optional<SimOptions> parse(const QStringList& arguments, QString* error);
    static QString help_text();

    // Sets up `sim` before its start: version, identification, timing, faults, flash,
    // log and diagnostics. False (and `error` set) when a file cannot be read or written.
    bool apply(Kora8Sim& sim, QString* error) const;
};

} // namespace kora8

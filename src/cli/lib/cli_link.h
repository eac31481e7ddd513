#pragma once

#include "cli/lib/cli_context.h"
#include "cli/lib/cli_interrupt.h"
#include "link/module_link.h"
#include "link/qt_serial_port.h"

// The link of one command on a real (or pseudo-) terminal.
struct CliLink {
    explicit CliLink(CliContext& ctx, LinkSetup setup = {});
    // Identifies the module on `device` alone, as the search does for that one port. A port
    // that was named and does not answer as the module is a transfer error here, where the
    // window's search would end quietly: false after its report. Inside a transfer (see
    // `session`) the port found stays open for it.
    bool find_module(const QString& device);

    QtSerialPort port;
    ModuleLink link;
    CliInterrupt interrupt{link};
};

// The record of an interrupted upload: beside the settings file in use.
QString cli_resume_record_path(const CliContext& ctx);

// "WORD --port DEV" in either order; false when anything else is given.
bool word_and_port(const QStringList& args, QString& word, QString& device);

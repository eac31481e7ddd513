#pragma once

#include "cli/lib/cli_context.h"
#include "cli/lib/cli_interrupt.h"
#include "link/module_link.h"
#include "link/qt_serial_port.h"
#include "workflow/session.h"

// The session of one command that talks to the module on a real (or pseudo-) terminal: the
// port, and a Session in the command's texts, settings and front end that holds the link, the
// project and the flash image the command works on.
struct CliLink {
    explicit CliLink(CliContext& ctx, LinkSetup setup = {});
    // Identifies the module on `device` alone, as the search does for that one port. A port
    // that was named and does not answer as the module is a transfer error here, where the
    // window's search would end quietly: false after its report. Inside a transfer (see
    // `session`) the port found stays open for it.
    bool find_module(const QString& device);

    QtSerialPort port;
    Session session;
    ModuleLink& link = session.link();
    CliInterrupt interrupt{link};
};

// The record of an interrupted upload: beside the settings file in use.
QString cli_resume_record_path(const CliContext& ctx);

// "WORD --port DEV" in either order; false when anything else is given.
bool word_and_port(const QStringList& args, QString& word, QString& device);

#pragma once

#include "cli/lib/cli_context.h"
#include "link/module_link.h"
#include "link/qt_serial_port.h"

// The link of one command on a real (or pseudo-) terminal.
struct CliLink {
    explicit CliLink(CliContext& ctx) : link(port, ctx.frontend, ctx.busy, ctx.texte) {
        port.set_settings(QString::fromLatin1(ModuleLink::line_settings));
    }
    // Identifies the module on `device` alone, as the search does for that one port. A port
    // that was named and does not answer as the module is a transfer error here, where the
    // window's search would end quietly: false after its report.
    bool find_module(const QString& device);

    QtSerialPort port;
    ModuleLink link;
};

// "WORD --port DEV" in either order; false when anything else is given.
bool word_and_port(const QStringList& args, QString& word, QString& device);

#include "cli/lib/cli_context.h"

#include "link/firmware_decoder.h"
#include "link/firmware_update.h"
#include "link/module_link.h"
#include "link/qt_serial_port.h"
#include "sound/flash_image.h"

#include <QTextStream>

namespace {

int usage_line(const char* line) {
    QTextStream(stderr) << "usage: tonlotse-cli " << line << '\n';
    return ExitUsage;
}

int exit_status(FirmwareUpdateResult result) {
    switch (result) {
    case FirmwareUpdateResult::Installed:
    case FirmwareUpdateResult::Cancelled: // the question answered No: nothing to report
        return ExitOk;
    case FirmwareUpdateResult::FileRejected:
        return ExitRefused;
    case FirmwareUpdateResult::NoModule:
    case FirmwareUpdateResult::Failed:
        break;
    }
    return ExitTransfer;
}

} // namespace

int cmd_firmware(CliContext& ctx, const QStringList& args) {
    const char* const usage = "firmware FILE --port DEV [--yes]";
    QString file, device;
    bool yes = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--yes"))
            yes = true;
        else if (args[i] == QLatin1String("--port") && i + 1 < args.size())
            device = args[++i];
        else if (file.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            file = args[i];
        else
            return usage_line(usage);
    }
    if (file.isEmpty() || device.isEmpty())
        return usage_line(usage);
    if (!cli_load_settings(ctx))
        return ExitUsage;

    QtSerialPort port;
    port.set_settings(QString::fromLatin1(ModuleLink::line_settings));
    ModuleLink link(port, ctx.frontend, ctx.busy, ctx.texte);
    link.apply_port_settings(0, device);
    if (yes)
        ctx.frontend.answers = {MsgAnswer::Yes};
    FlashImage image;
    QString pfad_firmware = ctx.settings.pfad_firmware;
    const FirmwareUpdateTarget target{image, FirmwareKey::from_settings(ctx.settings),
                                      pfad_firmware};
    return exit_status(firmware_update(link, target, file));
}

int cmd_decode(CliContext& ctx, const QStringList& args) {
    if (args.size() != 2 || args[0].startsWith(QLatin1String("--")))
        return usage_line("decode FILE OUT");
    if (!cli_load_settings(ctx))
        return ExitUsage;
    if (cli_output_is_input(ctx, args[1], {args[0]}))
        return ExitRefused;
    QTextStream err(stderr);
    const FirmwareKey key = FirmwareKey::from_settings(ctx.settings);
    const QByteArray image = decode_firmware(read_firmware_file(args[0]), key);
    if (image.isEmpty()) {
        err << "tonlotse-cli: " << args[0] << ": not a firmware file of " << firmware::file_bytes
            << " bytes or more\n";
        ctx.frontend.set_status(ctx.texte[252]);
        return ExitRefused;
    }
    if (!cli_write_file(ctx, args[1], image))
        return ExitRefused;
    if (!firmware_check_ok(image, key)) {
        // Written all the same, so that a wrong key can be looked into.
        ctx.frontend.set_status(ctx.texte[252]);
        return ExitRefused;
    }
    return ExitOk;
}

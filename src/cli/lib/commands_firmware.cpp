/*
 * Two commands. firmware installs a firmware file on the module at a named port through
 * firmware_update, with an optional --yes for its question. decode decodes a firmware file with
 * the key from the settings and writes the image. Both load the settings and check their input
 * first, and both exit 64, 1 or 0; firmware can also exit 2 or 130.
 */
#include "cli/lib/cli.h"
#include "cli/lib/cli_context.h"
#include "cli/lib/cli_link.h"

#include "link/firmware_decoder.h"
#include "link/firmware_update.h"
#include "link/module_link.h"
#include "sound/flash_image.h"
#include "text/texts_cli.h"

#include <QTextStream>

namespace {

// Installed gives 0, Cancelled and FileRejected give 1, and NoModule, Failed or any other value
// give 2.
int exit_status(FirmwareUpdateResult result) {
    switch (result) {
    case FirmwareUpdateResult::Installed:
        return ExitOk;
    case FirmwareUpdateResult::Cancelled: // the question answered No: nothing was installed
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
    QString file, device;
    bool yes = false;
    // Options may stand in any order; a second file or an unknown word is a usage error, and a
    // repeated --port keeps the last device.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--yes"))
            yes = true;
        else if (args[i] == QLatin1String("--port") && i + 1 < args.size())
            device = args[++i];
        else if (file.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            file = args[i];
        else
            return command_usage_error("firmware");
    }
    if (file.isEmpty() || device.isEmpty())
        return command_usage_error("firmware");
    if (!cli_load_settings(ctx))
        return ExitUsage;
    if (!cli_input_exists(ctx, file))
        return ExitRefused;

    CliLink cli(ctx);
    cli.link.apply_port_settings(0, device);
    // Only one Yes is queued: it answers the first question, and any later one gets the front
    // end's default.
    if (yes)
        ctx.frontend.answers = {MsgAnswer::Yes};
    const FirmwareUpdateTarget target{cli.session.flash_image(),
                                      FirmwareKey::from_settings(ctx.settings),
                                      cli.session.settings().pfad_firmware};
    const FirmwareUpdateResult result = firmware_update(cli.link, target, file);
    // Without --yes the question was answered No by default, so the note says it was declined.
    if (result == FirmwareUpdateResult::Cancelled && !yes)
        QTextStream(stderr) << "tonlotse-cli: " << ctx.texte(texts_cli::firmware_declined) << '\n';
    // Becomes 130 when Ctrl-C stopped the transfer.
    return cli.interrupt.exit_code(exit_status(result));
}

int cmd_decode(CliContext& ctx, const QStringList& args) {
    // Exactly IN and OUT, and IN must not look like an option.
    if (args.size() != 2 || args[0].startsWith(QLatin1String("--")))
        return command_usage_error("decode");
    if (!cli_load_settings(ctx))
        return ExitUsage;
    if (!cli_input_exists(ctx, args[0]) || cli_output_is_input(ctx, args[1], {args[0]}))
        return ExitRefused;
    QTextStream err(stderr);
    const FirmwareKey key = FirmwareKey::from_settings(ctx.settings);
    const QByteArray image = decode_firmware(read_firmware_file(args[0]), key);
    // An empty image means the file could not be decoded.
    if (image.isEmpty()) {
        err << "tonlotse-cli: " << args[0] << ": not a firmware file of " << firmware::file_bytes
            << " bytes or more\n";
        ctx.frontend.set_status(ctx.texte[252]);
        return ExitRefused;
    }
    // The image is written before the check, so a failing check still leaves the file.
    if (!cli_write_file(ctx, args[1], image))
        return ExitRefused;
    if (!firmware_check_ok(image, key)) {
        // Written all the same, so that a wrong key can be looked into.
        ctx.frontend.set_status(ctx.texte[252]);
        return ExitRefused;
    }
    return ExitOk;
}

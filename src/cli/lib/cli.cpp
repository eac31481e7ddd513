#include "cli/lib/cli.h"
#include "cli/lib/cli_context.h"
#include "link/frame_trace.h"

#include <QTextStream>

namespace {

const char* const usage_text =
    "usage: tonlotse-cli [--lang de|en|fr] [--settings FILE] [--trace] COMMAND ...\n"
    "\n"
    "  new OUT.skp\n"
    "  save IN.skp OUT.skp\n"
    "  check PROJECT.skp\n"
    "  image PROJECT.skp OUTDIR [--firmware-version N]\n"
    "  upload PROJECT.skp --port DEV [--verify]\n"
    "  config PROJECT.skp --port DEV [--verify]\n"
    "  firmware FILE --port DEV [--yes]\n"
    "  decode FILE OUT\n"
    "  search\n"
    "  convert IN OUT.wav [--rate 22050|11025] [--normalize peak|off|LUFS] [--trim] [--loop]\n"
    "  loops PROJECT.skp\n"
    "  loudness PROJECT.skp [--match [LUFS]] [--slots LIST]\n"
    "  render PROJECT.skp OUT.wav --throttle \"SECONDS:POSITION,...\"\n"
    "  read-config --port DEV OUT.skp\n"
    "  backup --port DEV OUTDIR\n"
    "\n"
    "  --trace (any command)        every frame sent and received, with time, on stderr\n"
    "  --help                       this text\n";

int usage() {
    QTextStream(stderr) << usage_text;
    return ExitUsage;
}

int help() {
    QTextStream(stdout) << usage_text;
    return ExitOk;
}

struct Command {
    const char* name;
    int (*run)(CliContext&, const QStringList&);
};

const Command commands[] = {
    {"new", cmd_new},         {"save", cmd_save},         {"check", cmd_check},
    {"image", cmd_image},     {"search", cmd_search},     {"upload", cmd_upload},
    {"config", cmd_config},   {"firmware", cmd_firmware}, {"decode", cmd_decode},
    {"convert", cmd_convert}, {"render", cmd_render},     {"read-config", cmd_read_config},
    {"backup", cmd_backup},   {"loops", cmd_loops},       {"loudness", cmd_loudness},
};

} // namespace

int run_cli(const QStringList& arguments) {
    CliContext ctx;
    QStringList words = arguments.mid(1);
    if (words.contains(QStringLiteral("--help")))
        return help();
    // The trace is a switch of its own, allowed before or after the command.
    if (words.removeAll(QStringLiteral("--trace")) > 0)
        frame_trace::to_stderr();
    while (!words.isEmpty() && words.first().startsWith(QStringLiteral("--"))) {
        const QString option = words.takeFirst();
        if (words.isEmpty())
            return usage();
        const QString value = words.takeFirst();
        if (option == QStringLiteral("--lang")) {
            static const QStringList languages{QStringLiteral("de"), QStringLiteral("en"),
                                               QStringLiteral("fr")};
            ctx.language = int(languages.indexOf(value));
            if (ctx.language < 0)
                return usage();
        } else if (option == QStringLiteral("--settings")) {
            ctx.settings_file = value;
        } else {
            return usage();
        }
    }
    if (words.isEmpty())
        return usage();
    const QString name = words.takeFirst();
    for (const Command& command : commands) {
        if (name == QLatin1String(command.name))
            return command.run(ctx, words);
    }
    return usage();
}

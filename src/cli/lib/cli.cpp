/*
 * Holds the table of commands and the dispatcher that runs one of them. run_cli first strips the
 * global options from anywhere on the line, then answers --version or --help, and finally looks
 * the first remaining word up in the table and hands it the words that follow. The general usage,
 * each command's usage and usage errors are all written from the same table through write_usage,
 * write_command_usage and write_options. The table is built once and lives until the program ends,
 * so the command pointers that find_command returns stay valid.
 */
#include "cli/lib/cli.h"
#include "cli/lib/cli_context.h"
#include "core/program_version.h"
#include "link/frame_trace.h"

#include <QTextStream>

#include <cstdio>

namespace {

// Every command, its usage and its options: the one table that --help, the usage shown on a
// wrong call and the man-page test read. A new command or option is a row or a line here
// (and its section in packaging/man/tonlotse-cli.1, which the man-page test asks for).
const std::vector<CliCommand>& commands() {
    // A function-local static, built on the first call, so every caller reads one shared table
    // whatever the order of initialisation.
    static const std::vector<CliCommand> table{
        {"new", "OUT.skp", "write a new project with all defaults", {}, cmd_new},
        {"save",
         "IN.skp OUT.skp",
         "open IN as the window does (conversions, rules) and write it to OUT",
         {},
         cmd_save},
        {"check",
         "PROJECT.skp",
         "analyse the recordings; print each placed slot and the bytes used",
         {},
         cmd_check},
        {"image",
         "PROJECT.skp OUTDIR [--firmware-version N]",
         "write sound.bin, config.bin and fahrstufen.log into OUTDIR",
         {{"--firmware-version", "N", "the module's firmware, 130 = V1.30 (default 130)"}},
         cmd_image},
        {"upload",
         "PROJECT.skp --port DEV [--verify] [--resume]",
         "upload the sounds and the configuration to the module on DEV",
         {{"--port", "DEV", "the module's serial device, e.g. /dev/ttyACM0"},
          {"--verify", "", "read back what was written before the end command"},
          {"--resume", "", "go on where the last upload of the same sounds stopped"}},
         cmd_upload},
        {"config",
         "PROJECT.skp --port DEV [--verify]",
         "upload the configuration only",
         {{"--port", "DEV", "the module's serial device"},
          {"--verify", "", "read back what was written before the end command"}},
         cmd_config},
        {"firmware",
         "FILE --port DEV [--yes]",
         "update the module's firmware with FILE",
         {{"--port", "DEV", "the module's serial device"},
          {"--yes", "", "answer the question before the update with Yes (else: exit 1)"}},
         cmd_firmware},
        {"decode",
         "FILE OUT",
         "decode a firmware file and write its 28,672 decoded bytes to OUT",
         {},
         cmd_decode},
        {"search", "", "search the serial ports for the module; print its device", {}, cmd_search},
        {"convert",
         "IN OUT.wav [--rate 22050|11025] [--normalize peak|off|LUFS] [--trim] [--loop]",
         "convert any recording into a module-ready 8-bit mono WAV",
         {{"--rate", "22050|11025", "the sample rate of OUT (default 22050)"},
          {"--normalize", "peak|off|LUFS",
           "peak to -1 dBFS (default), off, or a LUFS target (-16)"},
          {"--trim", "", "remove silence below about -60 dBFS at both ends"},
          {"--loop", "",
           "make OUT an endless loop: whole periods, the seam crossfaded; says what was done"}},
         cmd_convert},
        {"loops",
         "PROJECT.skp",
         "check the wrap of every looping slot: slot, file, clean|seam, what is wrong there",
         {},
         cmd_loops},
        {"loudness",
         "PROJECT.skp [--match [LUFS]] [--slots LIST]",
         "loudness and peak of every filled slot; --match brings slots to one loudness",
         {{"--match", "[LUFS]",
           "bring the slots to one loudness (default: the highest with peaks at -1 dBFS)"},
          {"--slots", "LIST", "the slots to match, e.g. 2,39-53 (default: the driving sounds)"}},
         cmd_loudness},
        {"render",
         "PROJECT.skp OUT.wav --throttle SECONDS:POSITION,...",
         "the drive preview along a throttle trajectory, as a WAV file",
         {{"--throttle", "SECONDS:POSITION,...",
           "times (0-600 s, never back) and positions (0-255)"}},
         cmd_render},
        {"read-config",
         "--port DEV OUT.skp",
         "read the module's configuration into a new project",
         {{"--port", "DEV", "the module's serial device"}},
         cmd_read_config},
        {"backup",
         "--port DEV OUTDIR [--force]",
         "read the whole module back into a project with its recordings",
         {{"--port", "DEV", "the module's serial device"},
          {"--force", "",
           "replace what OUTDIR holds (else a folder that is not empty is refused)"}},
         cmd_backup},
        {"probe",
         "--port DEV",
         "try the module without writing to it: identification, round trip, requests ahead, "
         "read rate",
         {{"--port", "DEV", "the module's serial device"}},
         cmd_probe},
    };
    return table;
}

// The options every command takes, anywhere on the line.
const std::vector<CliOption> global_options{
    {"--lang", "de|en|fr", "language of the messages (else the settings, else LANG)"},
    {"--settings", "FILE", "read the settings from FILE"},
    {"--trace", "", "every frame sent and received, with time, on stderr"},
    {"--quiet", "", "no progress"},
    {"-h, --help", "", "this help, or a command's (COMMAND --help); exit 0"},
    {"--version", "", "the program's version; exit 0"},
};

// Compares whole names only: "load" finds nothing, even though it is close to "loudness".
const CliCommand* find_command(const QString& name) {
    for (const CliCommand& command : commands()) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

QString synopsis(const CliCommand& command) {
    QString line = QStringLiteral("tonlotse-cli ") + QLatin1String(command.name);
    // Commands whose arguments string is empty, such as "search", get no trailing space.
    if (*command.arguments != '\0')
        line += QLatin1Char(' ') + QLatin1String(command.arguments);
    return line;
}

// Each option is one line: the name and its value placeholder, padded to 30 columns, then its
// meaning.
void write_options(QTextStream& out, const std::vector<CliOption>& options) {
    for (const CliOption& option : options) {
        QString head = QLatin1String(option.name);
        if (*option.value != '\0')
            head += QLatin1Char(' ') + QLatin1String(option.value);
        // leftJustified only pads and never cuts, so a head longer than 30 characters pushes its
        // meaning further right instead of being shortened.
        out << "  " << head.leftJustified(30) << ' ' << option.meaning << '\n';
    }
}

void write_usage(QTextStream& out) {
    out << "usage: tonlotse-cli [OPTIONS] COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const CliCommand& command : commands()) {
        out << "  " << QLatin1String(command.name);
        if (*command.arguments != '\0')
            out << ' ' << command.arguments;
        out << "\n      " << command.summary << '\n';
    }
    out << "\nOptions:\n";
    write_options(out, global_options);
    // The exit codes listed here are the ones commands return; they should be kept in step with
    // the Exit constants.
    out << "\n'tonlotse-cli COMMAND --help' shows a command's options. Results go to standard\n"
           "output as tab-separated lines, everything else to standard error.\n"
           "Exit status: 0 success, 1 refused input, 2 transfer error, 64 usage, 130 "
           "cancelled.\n";
}

// Written to stdout for COMMAND --help and to stderr by command_usage_error.
void write_command_usage(QTextStream& out, const CliCommand& command) {
    out << "usage: " << synopsis(command) << "\n\n" << command.summary << '\n';
    if (!command.options.empty()) {
        out << "\nOptions:\n";
        write_options(out, command.options);
    }
    out << "\nThe options of every command: tonlotse-cli --help\n";
}

// With an empty reason, such as a call with no command, only the general usage is printed. The
// exit is ExitUsage (64) either way.
int usage_error(const QString& why) {
    QTextStream err(stderr);
    if (!why.isEmpty())
        err << "tonlotse-cli: " << why << "\n\n";
    write_usage(err);
    return ExitUsage;
}

// Takes `name` and its value out of `words`, anywhere; false when the value is missing.
bool take_value(QStringList& words, const QString& name, QString& value) {
    // An absent option is not an error: the function returns true and leaves `value` as it was.
    const qsizetype at = words.indexOf(name);
    if (at < 0)
        return true;
    // The option is the last word, so it has no value to take.
    if (at + 1 >= words.size())
        return false;
    value = words[at + 1];
    // Removes the option and its value, so the command never sees either. Only the first
    // occurrence is taken.
    words.remove(at, 2);
    return true;
}

} // namespace

// Prints the usage of the named command to stderr. An unknown name prints nothing, but the result
// is still ExitUsage.
int command_usage_error(const char* name) {
    QTextStream err(stderr);
    if (const CliCommand* command = find_command(QLatin1String(name)))
        write_command_usage(err, *command);
    return ExitUsage;
}

int run_cli(const QStringList& arguments) {
    CliContext ctx;
    // Drops the program's name. Everything below works on the words that remain.
    QStringList words = arguments.mid(1);
    // Uses + rather than || so that both removeAll calls run. With ||, a "-h" that comes after
    // "--help" would stay behind and be read as the command.
    const bool help =
        words.removeAll(QStringLiteral("--help")) + words.removeAll(QStringLiteral("-h")) > 0;
    const bool version = words.removeAll(QStringLiteral("--version")) > 0;
    if (words.removeAll(QStringLiteral("--trace")) > 0)
        frame_trace::to_stderr();
    // The flags are removed before the options that take values, so a flag is never taken as the
    // value of --lang or --settings.
    ctx.frontend.quiet = words.removeAll(QStringLiteral("--quiet")) > 0;
    QString language;
    if (!take_value(words, QStringLiteral("--lang"), language) ||
        !take_value(words, QStringLiteral("--settings"), ctx.settings_file))
        return usage_error(QStringLiteral("an option lacks its value"));
    // An empty value keeps the language from the settings. A code that cli_language_code does not
    // know comes back negative and is refused.
    if (!language.isEmpty()) {
        ctx.language = cli_language_code(language);
        if (ctx.language < 0)
            return usage_error(QStringLiteral("--lang takes de, en or fr"));
    }

    // --version is checked after --lang is validated, so "--version --lang xx" still ends with a
    // usage error. It takes precedence over --help.
    if (version) {
        std::printf("tonlotse-cli %d.%d.%d\n", programm_version[0], programm_version[1],
                    programm_version[2]);
        std::fflush(stdout);
        return ExitOk;
    }
    // The command is looked up before help is handled, so "--help check" and "check --help" both
    // show the usage of check.
    const CliCommand* command = words.isEmpty() ? nullptr : find_command(words.first());
    // Help never runs a command. A known command shows its own usage, a bare --help shows the
    // general usage, and an unknown word is a usage error (64) rather than exit 0.
    if (help) {
        QTextStream out(stdout);
        if (command)
            write_command_usage(out, *command);
        else if (words.isEmpty())
            write_usage(out);
        else
            return usage_error(QStringLiteral("unknown command '%1'").arg(words.first()));
        return ExitOk;
    }
    // No command after the options: only the usage is printed, and the result is 64.
    if (words.isEmpty())
        return usage_error({});
    if (!command)
        return usage_error(QStringLiteral("unknown command '%1'").arg(words.first()));
    // The command receives only its own arguments. For example, "--quiet check a.skp" leaves
    // ["check", "a.skp"], so check receives ["a.skp"].
    return command->run(ctx, words.mid(1));
}

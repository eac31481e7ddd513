/*
 * Turns the kora8-sim command line into a SimOptions, and a SimOptions into settings of a
 * Kora8Sim. describe fills a QCommandLineParser with the description and the options, and both
 * parse and help_text build a fresh parser through it, so the help always matches what parse
 * accepts. parse checks each value it can without touching a file and stops at the first problem.
 * apply, called before the module starts, pushes the values into the module and reads the load and
 * script files.
 */
#include "sim/lib/sim_options.h"

#include "core/safe_file.h"
#include "sim/lib/kora8_sim.h"

#include <QCommandLineParser>

namespace kora8 {
namespace {

// Shown by help_text ahead of the option list, as the description of the fault and --var syntax.
const char* const summary =
    R"(A software KORA-8 module on a pseudo-terminal. The first line of standard
output is the path of the device to open (115,200 baud, 8N1). It answers every
command frame as the module does; its flash is 4 MB of NOR flash (64 KB sectors
below 0x3F0000, 8 KB above; erased to 0xFF, a write only clears bits).

The program ends on SIGTERM, SIGINT or SIGHUP, and when a "close" fault takes
the line away; the flash is dumped (--dump) then, and on SIGUSR1.

Faults (--fault TARGET:N:KIND, repeatable): at the N-th (from 1) exchange that
matches TARGET the module misbehaves. TARGET is a command code in hex (03,
0x0A) or a name: ident, erase, writebyte, write, readbyte, read, begin (08 00),
end (08 01), install, announce (0A), block (the data block after 0A), copy
(0B), vars (11). KIND: silent (no answer, not carried out), echo (wrong first
byte, not carried out), checksum (carried out, check wrong: a block's sum,
the sum of the block after an announcement, every data byte after the echo
inverted (identification text, bytes read, variables), and a reply that is
only the echo gets a wrong echo), close (the line goes away), short (carried
out, only the first half of the reply sent), delay=MS (carried out, the reply
sent MS milliseconds late), twice (carried out, the reply sent twice),
garbage (carried out, the three bytes FE 00 55 sent before the reply),
corrupt (carried out, one bit of the reply's last data byte flipped; a reply
that is only the echo stays right), nobuffer (carried out; from then on every
byte that arrives while the module sends a reply is lost, as with a module that
does not buffer a request during its answer: requests sent ahead go missing).

Variables of 0x11 (--var POS=VALUE, repeatable): POS is a reply position (2 to
60, 1 being the echo) or a name: porta..portg, an0..an4, prop1..prop4, speed,
tmr0, layout, mode, volume, nautic1..nautic14, table, sound, ch1, ch2motor,
hyst. A script (--diag-script FILE) has one reply per line, each a list of
POS=VALUE changes to the base values ('#' starts a comment); one line is used
per request and the last one is kept. A request's pattern byte switches the
outputs it names on.
)";

// Each option's long name is held once, so describe and the isSet and value lookups use the same
// string; a mismatch would make an option read as unset.
struct Names {
    static inline const QString link = QStringLiteral("link");
    static inline const QString firmware = QStringLiteral("firmware");
    static inline const QString ident = QStringLiteral("ident");
    static inline const QString erase = QStringLiteral("erase-time");
    static inline const QString rate = QStringLiteral("byte-rate");
    static inline const QString fault = QStringLiteral("fault");
    static inline const QString load = QStringLiteral("load");
    static inline const QString dump = QStringLiteral("dump");
    static inline const QString log = QStringLiteral("log");
    static inline const QString log_times = QStringLiteral("log-times");
    static inline const QString var = QStringLiteral("var");
    static inline const QString script = QStringLiteral("diag-script");
    static inline const QString walk = QStringLiteral("diag-walk");
    static inline const QString help = QStringLiteral("help");
    static inline const QString version = QStringLiteral("version");
};

// Options given a value name take an argument; log-times, diag-walk, help and version are plain
// flags, and help also has the short name h.
void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(QString::fromLatin1(summary));
    parser.addOptions({
        {Names::link, QStringLiteral("Make PATH a symbolic link to the device."),
         QStringLiteral("PATH")},
        {Names::firmware,
         QStringLiteral("Firmware version, 130 = V1.30 (default 130). From 110 the module "
                        "knows the 0x0A blocks; from 120 it answers diagnostics with 60 "
                        "bytes."),
         QStringLiteral("N")},
        {Names::ident,
         QStringLiteral("The 13 characters of identification (default \"KORA-8 V1.30 \" "
                        "from --firmware); cut or filled with blanks."),
         QStringLiteral("TEXT")},
        {Names::erase,
         QStringLiteral("Seconds an erase keeps the module busy (default 0.02; a real "
                        "chip: about 1)."),
         QStringLiteral("SECONDS")},
        {Names::rate,
         QStringLiteral("Bytes per second on the wire in both directions, 0 = unpaced "
                        "(default 0; 11520 = 115,200 baud)."),
         QStringLiteral("N")},
        {Names::fault, QStringLiteral("Inject a fault (see above); repeatable."),
         QStringLiteral("TARGET:N:KIND")},
        {Names::load, QStringLiteral("Load the flash from FILE (from address 0) first."),
         QStringLiteral("FILE")},
        {Names::dump, QStringLiteral("Write the 4 MB flash to FILE at exit and on SIGUSR1."),
         QStringLiteral("FILE")},
        {Names::log,
         QStringLiteral("Log every frame received to FILE, one line each in hex "
                        "(\"AA 08 00\", \"block: ..\", \"stray: ..\")."),
         QStringLiteral("FILE")},
        {Names::log_times, QStringLiteral("Begin each log line with the seconds since the start.")},
        {Names::var, QStringLiteral("Set a variable of the 0x11 reply (see above); repeatable."),
         QStringLiteral("POS=VALUE")},
        {Names::script, QStringLiteral("Answer 0x11 from a script of replies (see above)."),
         QStringLiteral("FILE")},
        {Names::walk, QStringLiteral("Answer 0x11 with a walk that passes every item of the test "
                                     "program (thresholds 60, 20, 20, 60), then rest.")},
        {{QStringLiteral("h"), Names::help}, QStringLiteral("Show this help.")},
        {Names::version, QStringLiteral("Show the program's version.")},
    });
}

// Writes `out` only on success. Example: "0.5" with minimum 0 gives 0.5 and true, while "-1" and
// "fast" give false and leave `out` as it was.
bool number(const QString& text, double minimum, double* out) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || value < minimum)
        return false;
    *out = value;
    return true;
}

} // namespace

// Only options that are set overwrite a field, so the rest keep the struct's initialisers; value()
// of an unset option is an empty string, which apply takes as no file given.
std::optional<SimOptions> SimOptions::parse(const QStringList& arguments, QString* error) {
    QCommandLineParser parser;
    describe(parser);
    auto fail = [&](const QString& why) -> std::optional<SimOptions> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // parse, not process, so a bad option comes back as errorText instead of the parser printing
    // and exiting, and the caller picks the exit code.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments()[0]));
    SimOptions o;
    o.help = parser.isSet(Names::help);
    o.version = parser.isSet(Names::version);
    o.link = parser.value(Names::link);
    if (parser.isSet(Names::firmware)) {
        bool ok = false;
        // Example: "130" gives 130; "1.3" fails toInt, and "1000" is out of range.
        o.firmware = parser.value(Names::firmware).toInt(&ok);
        if (!ok || o.firmware < 0 || o.firmware > 999)
            return fail(QStringLiteral("--firmware: a number from 0 to 999"));
    }
    o.identification = parser.value(Names::ident);
    if (parser.isSet(Names::erase) && !number(parser.value(Names::erase), 0, &o.erase_time))
        return fail(QStringLiteral("--erase-time: seconds, 0 or more"));
    if (parser.isSet(Names::rate) && !number(parser.value(Names::rate), 0, &o.byte_rate))
        return fail(QStringLiteral("--byte-rate: bytes per second, 0 or more"));
    // Each --fault is parsed here, so a bad one stops the program before the module starts; the
    // specs keep the order in which they were given.
    for (const QString& text : parser.values(Names::fault)) {
        QString why;
        const std::optional<FaultSpec> spec = FaultSpec::parse(text, &why);
        if (!spec)
            return fail(why);
        o.faults.append(*spec);
    }
    // The --var text is only checked here; the text itself is kept and parsed again in apply,
    // where it takes effect.
    for (const QString& text : parser.values(Names::var)) {
        QString why;
        if (!DiagnosticsState::parse_setting(text, &why))
            return fail(QStringLiteral("--var ") + why);
        o.values.append(text);
    }
    o.load = parser.value(Names::load);
    o.dump = parser.value(Names::dump);
    o.log = parser.value(Names::log);
    o.log_times = parser.isSet(Names::log_times);
    o.script = parser.value(Names::script);
    o.walk = parser.isSet(Names::walk);
    // Both would install a script of replies, so the pair is refused outright.
    if (o.walk && !o.script.isEmpty())
        return fail(QStringLiteral("--diag-walk and --diag-script exclude each other"));
    return o;
}

QString SimOptions::help_text() {
    QCommandLineParser parser;
    describe(parser);
    return parser.helpText();
}

// The identification is set only when given, so an empty one leaves the text made from the
// firmware version. Variables are then applied in command-line order.
bool SimOptions::apply(Kora8Sim& sim, QString* error) const {
    sim.set_firmware_version(firmware);
    if (!identification.isEmpty())
        sim.set_identification(identification.toLatin1());
    sim.set_erase_time(erase_time);
    sim.set_byte_rate(byte_rate);
    for (const FaultSpec& spec : faults)
        sim.add_fault(spec);
    for (const QString& text : values) {
        const auto setting = DiagnosticsState::parse_setting(text, error);
        if (!setting)
            return false;
        sim.diagnostics().set_value(setting->first, setting->second);
    }
    const auto read_file = [error](const QString& path, QByteArray* out) {
        // Caps what read_regular_file may take for either file at 64 MB.
        constexpr qint64 largest_input = 64 * 1024 * 1024;
        const std::optional<QByteArray> bytes = read_regular_file(path, largest_input, error);
        if (bytes)
            *out = *bytes;
        return bytes.has_value();
    };
    if (!load.isEmpty()) {
        QByteArray image;
        if (!read_file(load, &image))
            return false;
        // An image longer than the chip is cut to its first flash_size bytes; a shorter one
        // overwrites only its own length from address 0 and leaves the rest as it was (0xFF on a
        // new chip).
        sim.flash().load(0, image.left(qsizetype(NorFlash::size())));
    }
    if (!script.isEmpty()) {
        QByteArray text;
        if (!read_file(script, &text))
            return false;
        QString why;
        // The script is read as UTF-8, and a parse error is reported with the file's path in
        // front.
        const auto parsed = DiagnosticsState::parse_script(QString::fromUtf8(text), &why);
        if (!parsed) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(script, why);
            return false;
        }
        sim.diagnostics().set_script(*parsed);
    }
    // Runs after the script, but parse refuses the two together, so options from parse call
    // set_script at most once.
    if (walk)
        sim.diagnostics().set_script(DiagnosticsState::test_program_walk());
    // The log is opened last, so any earlier failure returns before a log file is opened.
    if (!log.isEmpty() && !sim.set_log_file(log, log_times, error))
        return false;
    return true;
}

} // namespace kora8

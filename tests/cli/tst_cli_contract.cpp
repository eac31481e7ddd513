// The command-line contract of the three programs: help and version everywhere, the language
// of the messages, and man pages that list every command, option and fault the programs know.

#include "sim/lib/fault_plan.h"
#include "support/cli_run.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The built programs are run from here. A missing program is skipped only by help_and_version.
const QString bin_dir = QStringLiteral(TONLOTSE_BIN_DIR);
// The man pages, reached from the test fixtures folder two levels up.
const QString man_dir = QStringLiteral(TONLOTSE_FIXTURES_DIR "/../../packaging/man/");

struct Result {
    // A value of -1 also marks a run that timed out or crashed.
    int exit_code = -1;
    QString out, err;
};

Result run(const QString& program, const QStringList& args,
           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(bin_dir + QLatin1Char('/') + program, args);
    // A program still running after 60 seconds gives the default Result, so the test fails instead
    // of hanging.
    if (!p.waitForFinished(60000))
        return {};
    // A crash counts as exit -1, not as its last exit code.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The lines of `text` under the heading `heading` (e.g. "Commands:") up to a blank line.
QStringList block_after(const QString& text, const QString& heading) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The heading must be a whole line; without it `at` is -1 and the block stays empty.
    const qsizetype at = lines.indexOf(heading);
    QStringList block;
    for (qsizetype i = at + 1; at >= 0 && i < lines.size() && !lines[i].isEmpty(); ++i)
        block << lines[i];
    return block;
}

// The option names at the head of each option line ("  -h, --help   ..." gives -h, --help).
QStringList option_names(const QStringList& lines) {
    static const QRegularExpression head(QStringLiteral("^\\s+(-[^ ,]*(?:, -[^ ,]*)*)"));
    QStringList names;
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = head.match(line);
        if (!m.hasMatch())
            continue;
        for (QString name : m.captured(1).split(QStringLiteral(", "))) {
            name.remove(QRegularExpression(QStringLiteral("[=<].*$")));
            names << name;
        }
    }
    return names;
}

// The command names that `tonlotse-cli --help` lists.
QStringList cli_commands() {
    QStringList names;
    for (const QString& line : block_after(run("tonlotse-cli", {"--help"}).out, "Commands:")) {
        // Command lines are indented by exactly two spaces. More deeply indented continuation
        // lines are skipped, and the first word of a command line is its name.
        if (line.startsWith(QLatin1String("  ")) && !line.at(2).isSpace())
            names << line.mid(2).section(QLatin1Char(' '), 0, 0);
    }
    return names;
}

QString read_text(const QString& path) {
    QFile f(path);
    // An unreadable page reads as empty, which the man page tests reject.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The roff text from the line starting with `start` up to the next line starting with one of
// `ends` (".SS", ".SH").
QString roff_section(const QString& page, const QRegularExpression& start,
                     const QStringList& ends) {
    const QStringList lines = page.split(QLatin1Char('\n'));
    QString section;
    bool inside = false;
    // The start line is kept and the end line is not. Only the first section after a start match
    // is taken.
    for (const QString& line : lines) {
        if (inside) {
            bool ended = false;
            for (const QString& end : ends)
                ended = ended || line.startsWith(end);
            if (ended)
                break;
            section += line + QLatin1Char('\n');
        } else if (start.match(line).hasMatch()) {
            inside = true;
            section += line + QLatin1Char('\n');
        }
    }
    return section;
}

QString roff(const QString& option) {
    // roff writes each hyphen as backslash-hyphen, so "--log" becomes "\-\-log".
    return QString(option).replace(QLatin1Char('-'), QStringLiteral("\\-"));
}

// `option` as a whole word of the roff text: "--log" is not found in "--log-times".
bool mentions(const QString& text, const QString& option) {
    // The escaped option must not be followed by a letter, a digit or a roff hyphen.
    const QRegularExpression word(QRegularExpression::escape(roff(option)) +
                                  QStringLiteral("(?![A-Za-z0-9]|\\\\-)"));
    return word.match(text).hasMatch();
}

} // namespace

// Each test starts the programs as separate processes and checks only their exit code, their
// output and the man pages.
class TestCliContract : public QObject {
    Q_OBJECT

private slots:
    // -h, --help and --version: exit 0, on standard output, nothing on standard error. Every
    // command that the global help lists answers its own --help with its own usage.
    void help_and_version_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("starts_with");
        // Each program answers -h and --help with its usage, and --version with its name and
        // version.
        for (const char* program : {"tonlotse-cli", "kora8-sim", "tonlotse"}) {
            const QString name = QLatin1String(program);
            // Qt's parser names the program by the path it was started with.
            const QString usage = name == "kora8-sim" ? "Usage: " : "usage: " + name;
            QTest::addRow("%s -h", program) << name << QStringList{"-h"} << usage;
            QTest::addRow("%s --help", program) << name << QStringList{"--help"} << usage;
            QTest::addRow("%s --version", program)
                << name << QStringList{"--version"} << name + " 1.3.0\n";
        }
        // The commands come from the program's own --help. The check keeps an empty or broken list
        // from adding no rows and passing.
        const QStringList commands = cli_commands();
        QVERIFY(commands.contains("convert") && commands.contains("upload"));
        for (const QString& command : commands) {
            const QString usage = "usage: tonlotse-cli " + command;
            QTest::addRow("%s --help", qPrintable(command))
                << "tonlotse-cli" << QStringList{command, "--help"} << usage;
            // A global --lang before the command must not stop the command's -h from printing its
            // usage.
            QTest::addRow("%s -h after --lang", qPrintable(command))
                << "tonlotse-cli" << QStringList{"--lang", "fr", command, "-h"} << usage;
            // A command's --version prints the program's version, not one of the command's own.
            QTest::addRow("%s --version", qPrintable(command))
                << "tonlotse-cli" << QStringList{command, "--version"} << "tonlotse-cli 1.3.0\n";
        }
    }
    void help_and_version() {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QString, starts_with);
        // A program that is not in the build folder is skipped, not failed.
        if (!QFile::exists(bin_dir + QLatin1Char('/') + program))
            QSKIP("program not built");
        const Result r = run(program, args);
        QCOMPARE(r.exit_code, 0);
        // On failure, the message shown is what the program printed.
        QVERIFY2(r.out.startsWith(starts_with), qPrintable(r.out));
        QCOMPARE(r.err, QString());
    }

    void wrong_usage_data() {
        QTest::addColumn<QStringList>("args");
        // Each row is a wrong call that must end with exit 64, the usage on standard error and
        // nothing on standard output.
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"fly"};
        QTest::newRow("help of an unknown command") << QStringList{"fly", "--help"};
        // --lang given as the last argument, with no value after it.
        QTest::newRow("--lang without value") << QStringList{"new", "x.skp", "--lang"};
        QTest::newRow("--lang unknown") << QStringList{"--lang", "xx", "new", "x.skp"};
    }
    void wrong_usage() {
        QFETCH(QStringList, args);
        const Result r = run("tonlotse-cli", args);
        QCOMPARE(r.exit_code, 64);
        QVERIFY2(r.err.contains("usage: tonlotse-cli"), qPrintable(r.err));
        QCOMPARE(r.out, QString());
    }

    // The messages' language: --lang, else the settings file, else the locale, else German.
    void language_data() {
        QTest::addColumn<QStringList>("lang_option");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("says");
        // The start of the missing-file message in each language; the path follows it.
        const QString de = "Die Datei fehlt: ";
        const QString en = "The file is missing: ";
        const QString fr = "Le fichier est introuvable : ";
        QTest::newRow("LANG en") << QStringList{} << QByteArray() << "en_US.UTF-8" << en;
        QTest::newRow("LANG fr") << QStringList{} << QByteArray() << "fr_CH.UTF-8" << fr;
        // C and an unsupported Italian locale both fall back to German.
        QTest::newRow("LANG C") << QStringList{} << QByteArray() << "C" << de;
        QTest::newRow("LANG it") << QStringList{} << QByteArray() << "it_IT.UTF-8" << de;
        // These two rows set a settings language that differs from the locale, or from --lang, so
        // the expected text shows which source won.
        QTest::newRow("settings beat LANG")
            << QStringList{} << QByteArray("[SETTINGS]\r\nLANGUAGE=2\r\n") << "en_US.UTF-8" << fr;
        QTest::newRow("--lang beats settings")
            << QStringList{"--lang", "en"} << QByteArray("[SETTINGS]\r\nLANGUAGE=0\r\n") << "C"
            << en;
    }
    void language() {
        QFETCH(QStringList, lang_option);
        QFETCH(QByteArray, settings);
        QFETCH(QString, lang);
        QFETCH(QString, says);
        // The temporary folder holds the settings file and the missing input, and is removed with
        // the test.
        QTemporaryDir dir;
        const QString ini = dir.filePath("soundmodul.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(settings);
        f.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both override LANG when they are set, so they are removed to let LANG alone pick the
        // locale.
        env.remove("LC_ALL");
        env.remove("LC_MESSAGES");
        env.insert("LANG", lang);
        // This file is never created, so decode must fail with exit 1 and name this path after the
        // message.
        const QString missing = dir.filePath("missing.bin");
        const Result r = run("tonlotse-cli",
                             lang_option + QStringList{"--settings", ini, "decode", missing,
                                                       dir.filePath("out.bin")},
                             env);
        QCOMPARE(r.exit_code, 1);
        QVERIFY2(r.err.contains(says + missing), qPrintable(r.err));
    }

    // Every command and option that --help lists has its place in tonlotse-cli(1): a section
    // ".SS COMMAND" under COMMANDS naming each of its options, what it prints and its exit
    // status; the global options under OPTIONS.
    void cli_man_page_lists_everything() {
        const QString page = read_text(man_dir + "tonlotse-cli.1");
        QVERIFY(!page.isEmpty());
        QStringList missing;
        // The OPTIONS section runs to the next .SH heading.
        const QString options = roff_section(page, QRegularExpression("^\\.SH OPTIONS"), {".SH"});
        for (const QString& option :
             option_names(block_after(run("tonlotse-cli", {"--help"}).out, "Options:"))) {
            if (!mentions(options, option))
                missing << QString("option %1 (any command): a .TP entry under .SH OPTIONS, "
                                   "written %2")
                               .arg(option, roff(option));
        }
        for (const QString& command : cli_commands()) {
            // ".SS", an optional quote, the command in roff form, then a space, a quote or the end
            // of the line: "convert" matches ".SS convert FILE" but not ".SS converter".
            const QRegularExpression heading(
                "^\\.SS \"?" + QRegularExpression::escape(roff(command)) + "( |\"|$)");
            const QString section = roff_section(page, heading, {".SS", ".SH"});
            if (section.isEmpty()) {
                missing << QString("command %1: a section \".SS %2 ...\" under .SH COMMANDS with "
                                   "its meaning, its options, \"Output:\" and \"Exit status:\"")
                               .arg(command, roff(command));
                continue;
            }
            // Plain substring checks, so "Exit status" also matches "Exit status:".
            for (const char* part : {"Output:", "Exit status"}) {
                if (!section.contains(QLatin1String(part)))
                    missing << QString("command %1: \"%2\" in its section").arg(command, part);
            }
            const Result help = run("tonlotse-cli", {command, "--help"});
            // Each option of the command's own --help must appear in its section as a whole word.
            for (const QString& option : option_names(block_after(help.out, "Options:"))) {
                if (!mentions(section, option))
                    missing << QString("command %1: option %2 in its section (.SS %3), "
                                       "written %4 with its meaning")
                                   .arg(command, option, roff(command), roff(option));
            }
        }
        // Every gap is collected first and reported in one failure, each with what to write.
        QVERIFY2(missing.isEmpty(),
                 qPrintable("packaging/man/tonlotse-cli.1 lacks:\n  " + missing.join("\n  ")));
    }

    // Every option of kora8-sim --help and every fault kind it knows is in kora8-sim(1).
    void sim_man_page_lists_everything() {
        const QString page = read_text(man_dir + "kora8-sim.1");
        QVERIFY(!page.isEmpty());
        QStringList missing;
        const QString options = roff_section(page, QRegularExpression("^\\.SH OPTIONS"), {".SH"});
        const Result help = run("kora8-sim", {"--help"});
        for (const QString& option : option_names(block_after(help.out, "Options:"))) {
            if (!mentions(options, option))
                missing << QString("option %1: a .TP entry under .SH OPTIONS, written %2")
                               .arg(option, roff(option));
        }
        // The FAULTS section runs to the next .SH heading.
        const QString faults = roff_section(page, QRegularExpression("^\\.SH FAULTS"), {".SH"});
        for (const QString& kind : kora8::fault_kind_names()) {
            // Each fault kind must open a line as ".B kind" or ".BI kind". The multiline option
            // lets ^ match at the start of every line.
            if (!QRegularExpression("^\\.BI? " + kind + "\\b", QRegularExpression::MultilineOption)
                     .match(faults)
                     .hasMatch())
                missing
                    << QString("fault %1: a \".TP\" + \".B %1\" entry under .SH FAULTS").arg(kind);
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable("packaging/man/kora8-sim.1 lacks:\n  " + missing.join("\n  ")));
    }
};

// A test main built on a core application, so the tests run without a display.
QTEST_GUILESS_MAIN(TestCliContract)
#include "tst_cli_contract.moc"

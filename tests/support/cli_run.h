#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// One run of the real tonlotse-cli: its exit status and what it wrote.
struct CliRun {
    int exit_code = -1; // -1 when the program crashed or did not end
    QByteArray out;
    QString err;
};

// Runs `program` (tonlotse-cli) with `--settings SETTINGS` before `args`, in `folder` when
// one is given, in this process's environment unless `environment` is given. The one runner
// of the program for every test and benchmark.
inline CliRun run_cli_program(const QString& program, const QString& settings,
                              const QStringList& args, const QString& folder = {},
                              const QProcessEnvironment& environment = {}) {
    QProcess cli;
    if (!folder.isEmpty())
        cli.setWorkingDirectory(folder);
    if (!environment.isEmpty())
        cli.setProcessEnvironment(environment);
    cli.start(program, QStringList{QStringLiteral("--settings"), settings} + args);
    if (!cli.waitForFinished(120000))
        return {};
    return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
            cli.readAllStandardOutput(), QString::fromUtf8(cli.readAllStandardError())};
}

// For a run that waits out the time-out of a reply that never comes (the module stays silent
// or loses the request; a line that goes away is noticed at once): pauses skipped, a quarter of
// each time-out (the suite gives the programs half). Every other reply still has a quarter of
// its time-out, 125 ms at the least, against the few milliseconds the simulator takes.
constexpr double unanswered_timeout_scale = 0.25;
inline QProcessEnvironment unanswered_timeouts() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TONLOTSE_LINK_TIMING"),
                       QStringLiteral("0,%1").arg(unanswered_timeout_scale));
    return environment;
}

#ifdef TONLOTSE_BIN_DIR
// The built tonlotse-cli in `folder`, with an empty settings file there (made when missing), so
// that the program's own soundmodul.ini stays out of the tests; in this process's environment
// unless `environment` is given.
inline CliRun run_tonlotse_cli(const QString& folder, const QStringList& args,
                               const QProcessEnvironment& environment = {}) {
    const QString settings = QDir(folder).filePath(QStringLiteral("soundmodul.ini"));
    if (!QFile::exists(settings)) {
        QFile f(settings);
        f.open(QIODevice::WriteOnly);
    }
    return run_cli_program(QStringLiteral(TONLOTSE_BIN_DIR "/tonlotse-cli"), settings, args, folder,
                           environment);
}
#endif

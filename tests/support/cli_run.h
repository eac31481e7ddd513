#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// One run of the real tonlotse-cli in `folder`, with an empty settings file there so that the
// program's own soundmodul.ini stays out of the tests.
struct CliRun {
    int exit_code = -1; // -1 when the program crashed or did not end
    QByteArray out;
    QString err;
};

#ifdef TONLOTSE_BIN_DIR
inline CliRun run_tonlotse_cli(const QString& folder, QStringList args) {
    const QString settings = QDir(folder).filePath(QStringLiteral("soundmodul.ini"));
    if (!QFile::exists(settings)) {
        QFile f(settings);
        f.open(QIODevice::WriteOnly);
    }
    args.prepend(settings);
    args.prepend(QStringLiteral("--settings"));
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(TONLOTSE_BIN_DIR "/tonlotse-cli"), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            QString::fromUtf8(p.readAllStandardError())};
}
#endif

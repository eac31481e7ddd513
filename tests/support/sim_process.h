#pragma once

// The kora8-sim and tonlotse-cli programs run from tests and benchmarks.

#include "cli_run.h"
#include "file_bytes.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The kora8-sim program; its first line of output is the device of its pseudo-terminal.
class SimProcess {
public:
    SimProcess(const QString& program, const QStringList& args) {
        process_.start(program, args);
        while (process_.state() != QProcess::NotRunning && !process_.canReadLine())
            process_.waitForReadyRead(5000);
        device_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~SimProcess() { stop(); }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Empty when the program did not start.
    QString device() const { return device_; }
    // Ends the program, which dumps its flash (a closed line may have ended it already).
    void stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(10000))
                process_.kill();
        }
        process_.waitForFinished();
    }

private:
    QProcess process_;
    QString device_;
};

#ifdef TONLOTSE_BIN_DIR
// The kora8-sim program with a frame log and a flash dump in `dir`.
class LoggingSim : public SimProcess {
public:
    LoggingSim(const QTemporaryDir& dir, const QStringList& extra = {})
        : SimProcess(
              QStringLiteral(TONLOTSE_BIN_DIR "/kora8-sim"),
              QStringList{QStringLiteral("--log"), dir.filePath(QStringLiteral("frames.log")),
                          QStringLiteral("--dump"), dir.filePath(QStringLiteral("flash.bin"))} +
                  extra),
          dir_(dir) {}
    QStringList frames() const {
        return QString::fromLatin1(
                   test_files::read_bytes(dir_.filePath(QStringLiteral("frames.log"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QByteArray flash() const {
        return test_files::read_bytes(dir_.filePath(QStringLiteral("flash.bin")));
    }

private:
    const QTemporaryDir& dir_;
};
#endif

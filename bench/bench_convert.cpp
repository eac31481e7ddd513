// Converting 60 s of 48,000 Hz 24-bit stereo to 22,050 Hz 8-bit mono, beside Debian's sox doing
// the same (`sox IN -r 22050 -c 1 -b 8 OUT`) in the same run; best of three each, in processor
// time (user + system: on a shared machine the wall clock mostly measures the others) and in
// wall time.

#include "../tests/sound/audio_signals.h"
#include "sound/audio_convert.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

double cpu_ms(int who) {
    rusage u{};
    getrusage(who, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

struct Best {
    double cpu = 1e9;
    double wall = 1e9;
    bool ok = true;
};

// Best of three runs of `run`; `who` is whose processor time counts (the process or its
// children).
Best best_of_three(int who, const std::function<bool()>& run) {
    Best best;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        const double c0 = cpu_ms(who);
        best.ok = run() && best.ok;
        best.cpu = std::min(best.cpu, cpu_ms(who) - c0);
        best.wall = std::min(best.wall, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.wav"));
    // A sweep from 50 Hz to 15 kHz on the left, a sine with noise-like harmonics on the right.
    const auto x = audio_signals::make(48000, 2, 60.0, [](int c, double t) {
        if (c == 0)
            return 0.5 * std::sin(2 * std::numbers::pi * (50 * t + (15000.0 - 50) / 120 * t * t));
        return audio_signals::sine(440, 0.3, t) + audio_signals::sine(3520, 0.1, t);
    });
    if (!audio_signals::write(in, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2, x)) {
        std::fprintf(stderr, "cannot write the input\n");
        return 1;
    }

    const Best ours = best_of_three(RUSAGE_SELF, [&] {
        return convert_file(in, dir.filePath(QStringLiteral("ours.wav")), {}).fault ==
               ConvertFault::None;
    });
    if (!ours.ok) {
        std::fprintf(stderr, "conversion failed\n");
        return 1;
    }
    std::printf("tonlotse convert (peak normalise, TPDF dither): cpu %7.1f ms, wall %7.1f ms\n",
                ours.cpu, ours.wall);

    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (sox.isEmpty()) {
        std::printf("sox: not installed\n");
        return 0;
    }
    const Best theirs = best_of_three(RUSAGE_CHILDREN, [&] {
        QProcess p;
        p.start(sox, {in, QStringLiteral("-r"), QStringLiteral("22050"), QStringLiteral("-c"),
                      QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("8"),
                      dir.filePath(QStringLiteral("sox.wav"))});
        return p.waitForFinished(-1) && p.exitCode() == 0;
    });
    std::printf("sox IN -r 22050 -c 1 -b 8 OUT:                   cpu %7.1f ms, wall %7.1f ms\n",
                theirs.cpu, theirs.wall);
    std::printf("ratio tonlotse / sox: cpu %.2f, wall %.2f\n", ours.cpu / theirs.cpu,
                ours.wall / theirs.wall);

    // Peak memory of each as a program of its own (GNU time's maximum resident set size).
    const QString gnu_time = QStandardPaths::findExecutable(QStringLiteral("time"));
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/tonlotse-cli");
    if (gnu_time.isEmpty() || !QFile::exists(cli))
        return 0;
    const QString settings = dir.filePath(QStringLiteral("soundmodul.ini"));
    QFile(settings).open(QIODevice::WriteOnly);
    auto peak_kb = [&](const QStringList& command) {
        QProcess p;
        p.start(gnu_time, QStringList{QStringLiteral("-f"), QStringLiteral("%M")} + command);
        p.waitForFinished(-1);
        const QList<QByteArray> lines = p.readAllStandardError().trimmed().split('\n');
        return lines.isEmpty() ? 0L : lines.last().toLong();
    };
    const long ours_kb =
        peak_kb({cli, QStringLiteral("--settings"), settings, QStringLiteral("convert"), in,
                 dir.filePath(QStringLiteral("cli.wav"))});
    const long sox_kb = peak_kb({sox, in, QStringLiteral("-r"), QStringLiteral("22050"),
                                 QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-b"),
                                 QStringLiteral("8"), dir.filePath(QStringLiteral("sox2.wav"))});
    std::printf("peak memory: tonlotse-cli convert %.1f MB, sox %.1f MB\n", ours_kb / 1024.0,
                sox_kb / 1024.0);
    return 0;
}

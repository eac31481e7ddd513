// The WAV analysis over 63 slots and the build of an image whose recordings fill the whole
// sound area (63 × 65,536 bytes = 4,128,768), with their times.

#include "core/busy_state.h"
#include "core/frontend.h"
#include "core/new_project.h"
#include "core/project.h"
#include "sound/flash_image.h"
#include "text/text_table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Every message is answered with Ok and counted; main treats any message during the analysis as
// failure, so a correct run leaves the count at zero.
class QuietFrontend : public Frontend {
public:
    int messages = 0;
    MsgAnswer message(const QString&, const QString&, MsgIcon, MsgButtons) override {
        ++messages;
        return MsgAnswer::Ok;
    }
    QString choose_open_file(const FileDialogRequest&) override { return {}; }
    QString choose_save_file(const FileDialogRequest&) override { return {}; }
    void set_status(const QString&) override {}
    void show_progress(const QString&, int, int) override {}
    void hide_progress() override {}
    void set_wait_cursor(bool) override {}
};

// Builds an 8-bit mono PCM WAV at 22,050 Hz behind a 44-byte header. The buffer holds samples + 1
// data bytes while the data chunk declares only samples, e.g. 65,535 declared and 65,536 written.
QByteArray wav(qint64 samples, int seed) {
    QByteArray b(44 + samples + 1, '\0');
    char* p = b.data();
    auto put32 = [&](int at, quint32 v) { qToLittleEndian<quint32>(v, p + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian<quint16>(v, p + at); };
    std::memcpy(p, "RIFF", 4);
    // The RIFF size excludes the eight bytes of the "RIFF" tag and the size field itself.
    put32(4, quint32(b.size() - 8));
    std::memcpy(p + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, 22050);
    // With one channel of one byte, the byte rate equals the sample rate and the block alignment
    // is 1.
    put32(28, 22050);
    put16(32, 1);
    put16(34, 8);
    std::memcpy(p + 36, "data", 4);
    put32(40, quint32(samples));
    // Adding the seed shifts the ramp per slot, so no two slots hold the same bytes.
    for (qint64 i = 0; i <= samples; ++i)
        p[44 + i] = char((i + seed) & 0xFF);
    return b;
}

struct Figures {
    double min_ms = 1e9, median_ms = 0;
};

// The times are sorted so that the minimum is the front and the median is the element at size / 2;
// for 50 runs that is index 25, the upper of the two middle values.
template <typename F> Figures measure(int runs, F&& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    constexpr qint64 per_slot = 65535; // footprint 65,536
    Project project;
    new_project(project);
    for (int n = 1; n <= Project::slot_count; ++n) {
        const QString path = dir.filePath(QStringLiteral("s%1.wav").arg(n));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(wav(per_slot, n)) < 0)
            return 1;
        project.slot(n).filename = path;
    }

    TextTable texte;
    QuietFrontend frontend;
    BusyState busy;
    const AnalysisContext ctx{frontend, texte, busy, QLatin1Char(',')};
    const Figures analysis = measure(50, [&] { analyse_sounds(project, ctx); });
    // The analysis must count 63 × 65,535 = 4,128,705 bytes in use.
    if (frontend.messages != 0 || project.used_bytes != 63 * per_slot)
        return 1;

    auto image = std::make_unique<FlashImage>();
    ConfigBlock block;
    FlashBuildOptions options;
    options.firmware_version = 130;
    const Figures build = measure(30, [&] { load_flashbuffer(project, options, *image, block); });
    // 0x3F0000 is 4,128,768 = 63 × 65,536, the whole sound area.
    if (image->sound_data_end != 0x3F0000)
        return 1;
    // The third measurement differs from the second only by this log folder.
    options.log_folder = dir.path();
    const Figures with_log =
        measure(30, [&] { load_flashbuffer(project, options, *image, block); });

    std::printf("analyse_sounds, 63 slots:                   min %7.3f ms, median %7.3f ms\n",
                analysis.min_ms, analysis.median_ms);
    // The rate is megabytes over the median in seconds; a median of 10 ms gives about 413 MB/s.
    std::printf("load_flashbuffer, 4,128,768 bytes:          min %7.3f ms, median %7.3f ms "
                "(%.0f MB/s)\n",
                build.min_ms, build.median_ms, 4.128768 / (build.median_ms / 1000.0));
    std::printf("load_flashbuffer with fahrstufen.log:       min %7.3f ms, median %7.3f ms\n",
                with_log.min_ms, with_log.median_ms);
    return 0;
}

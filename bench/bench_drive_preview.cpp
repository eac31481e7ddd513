// The drive preview: 60 s of a trajectory through all five gears and back, rendered from
// sine recordings; the share of one core that playing it live takes is time / 60 s.

#include "sound/drive_preview.h"
#include "sound/sine_project.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const Project project = sine_project::make(dir.path());
    const auto points =
        *parse_throttle(QStringLiteral("0:128,10:255,20:128,30:0,40:255,45:90,50:128,60:230"));
    // Wall time suffers from a busy machine; the process's CPU time shows the work itself.
    double best = 1e9;
    double best_cpu = 1e9;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        const std::clock_t cpu = std::clock();
        const std::vector<qint16> samples = render_drive(project, points);
        best_cpu = std::min(best_cpu, double(std::clock() - cpu) / CLOCKS_PER_SEC);
        best = std::min(best, timer.nsecsElapsed() / 1e9);
        if (samples.size() != size_t(60 * DrivePreview::output_rate))
            return 1;
    }
    std::printf("render 60 s, five gears: %.3f s wall, %.3f s CPU (best of 5); "
                "%.2f %% of one core while playing live\n",
                best, best_cpu, 100.0 * best_cpu / 60.0);
    return 0;
}

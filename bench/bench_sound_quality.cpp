// Seamless loops and loudness matching: the time to find a loop in a 10 s recording, the time
// of `tonlotse-cli loudness --match` over 35 slots, and the seam figures of the synthesised
// recordings before and after the loop is made (step across the wrap over the 99.9th
// percentile step, 2 ms RMS at the wrap over the 1st percentile, period difference across
// the wrap over the largest elsewhere).

#include "core/new_project.h"
#include "core/project.h"
#include "core/project_file_writer.h"
#include "sound/audio_dsp.h"
#include "sound/loop_signals.h"
#include "sound/seamless_loop.h"
#include "sound/wav_writer.h"
#include "support/cli_run.h"
#include "support/fake_frontend.h"
#include "text/text_table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void print_seam(const char* name, const std::vector<float>& y, int rate) {
    const SeamFigures f = seam_figures(y, rate);
    std::printf("  %-28s step %6.2f x p99.9   rms %+6.1f dB vs p1   periods %s\n", name,
                f.wrap_step / std::max(f.step_p999, 1e-12),
                20 * std::log10(std::max(f.wrap_rms, 1e-12) / std::max(f.rms_p1, 1e-12)),
                f.period > 0 ? qPrintable(QString::asprintf(
                                   "%6.2f x elsewhere",
                                   f.period_diff_wrap / std::max(f.period_diff_elsewhere, 1e-12)))
                             : "(no period)");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rate = loop_signals::rate;

    const std::vector<float> ten =
        loop_signals::engine(10.0 + 0.4 * loop_signals::engine_period_seconds);
    double best = 1e9;
    LoopPlan plan;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        plan = plan_loop(ten, rate);
        const auto loop = render_loop(ten, plan);
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    std::printf("loop in a 10 s engine recording: %.1f ms (best of 3), %d periods\n", best,
                plan.periods);

    std::printf("seam figures, before -> after:\n");
    const std::pair<const char*, std::vector<float>> recordings[] = {
        {"engine, ends mid-period", loop_signals::engine(3.0)},
        {"engine, click at its end", loop_signals::with_end_click(loop_signals::engine(3.0))},
        {"wind", loop_signals::wind(3.0)},
        {"wind, click at its end", loop_signals::with_end_click(loop_signals::wind(3.0))},
    };
    for (const auto& [name, x] : recordings) {
        print_seam(name, x, rate);
        print_seam("  looped", render_loop(x, plan_loop(x, rate)), rate);
    }

    // 35 slots of 1 to 4 s each at levels spread over 20 dB.
    QTemporaryDir dir;
    Project project;
    new_project(project);
    for (int slot = 1; slot <= 35; ++slot) {
        std::vector<float> x =
            slot % 2 ? loop_signals::engine(1.0 + slot % 4) : loop_signals::wind(1.0 + slot % 4);
        const double gain = std::pow(10.0, -double(slot % 7) * 3.0 / 20.0);
        for (float& v : x)
            v = float(v * gain);
        const QString path = dir.filePath(QStringLiteral("s%1.wav").arg(slot));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(module_wav_bytes(quantise_8bit(x, 1.0, 1), rate)) < 0)
            return 1;
        project.slot(slot).filename = path;
    }
    FakeFrontend frontend;
    TextTable texte;
    const QString skp = dir.filePath(QStringLiteral("many.skp"));
    if (!write_project(project, skp, frontend, texte))
        return 1;
    const QString settings = dir.filePath(QStringLiteral("soundmodul.ini"));
    QFile(settings).open(QIODevice::WriteOnly);
    QElapsedTimer t;
    t.start();
    const CliRun run = run_cli_program(
        QCoreApplication::applicationDirPath() + QStringLiteral("/tonlotse-cli"), settings,
        {QStringLiteral("loudness"), skp, QStringLiteral("--match"), QStringLiteral("--slots"),
         QStringLiteral("1-35")});
    std::printf("tonlotse-cli loudness --match, 35 slots: %.0f ms wall, exit %d\n",
                t.nsecsElapsed() / 1e6, run.exit_code);
    return run.exit_code == 0 ? 0 : 1;
}

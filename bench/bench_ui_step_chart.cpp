// One full redraw of the driving-sound step chart, as it happens on every mouse move of a
// drag and every diagnostics poll: building the drawing steps and painting them.

#include "core/new_project.h"
#include "core/project.h"
#include "text/text_table.h"
#include "ui/main/step_chart.h"
#include "ui/main/step_chart_scene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Project project;
    new_project(project);
    project.set_modus(Project::Digital);
    project.set_fg_vw(4); // five gears each way: the most lines and handles
    project.set_fg_rw(4);
    TextTable texte;

    StepChart chart(project, texte);
    chart.set_live_position(180);
    chart.resize(chart.sizeHint() * 2);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);

    constexpr int rounds = 2000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        QPainter painter(&image);
        chart.paint_chart(painter);
    }
    const double redraw_us = timer.nsecsElapsed() / 1000.0 / rounds;

    timer.restart();
    int found = 0;
    const ChartScale scale = chart.scale();
    for (int i = 0; i < rounds; ++i) {
        const StepChartScene scene = chart.scene();
        found += handle_at(scene, scale, scale.to_twips({double(i % 256), 100})) != 0;
    }
    const double hover_us = timer.nsecsElapsed() / 1000.0 / rounds;

    std::printf("step chart %dx%d px, %d drawing steps\n", chart.width(), chart.height(),
                int(chart.scene().ops.size()));
    std::printf("full redraw: %.1f us\n", redraw_us);
    std::printf("scene + hover test: %.1f us (%d hits)\n", hover_us, found);
    return 0;
}

#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QVector>
#include <optional>

class Project;
class TextTable;

// The driving-sound step chart as a list of drawing steps in chart values (x = channel
// value 0..255, y = speed in percent), in the order they are drawn: later steps cover
// earlier ones, except that texts are painted over every line and handle. Painting,
// hit-testing and the benchmark all use the same list.
struct ChartOp {
    enum Kind { Line, Handle, Text };
    Kind kind;
    QPointF a;    // line start, handle centre, text top-left
    QPointF b;    // line end
    QColor color; // a handle's colour names its item exactly
    QString text;
    bool right_aligned = false; // a text whose `a` is its top-right corner (the y-axis labels)
};

struct StepChartScene {
    QVector<ChartOp> ops;
};

// Whole twips per chart unit, from the chart's size in twips.
struct ChartScale {
    int sx = 21;
    int sy = 9;
    static ChartScale for_size(double width_twips, double height_twips);
    QPointF to_twips(QPointF chart) const;
    // Nearest chart values of a point in twips.
    int x_value(double x_twips) const;
    int y_value(double y_twips) const;
};

inline constexpr double handle_size_twips = 100;

// The chart of the project as it stands; `live` is the module's table position while the
// diagnostics window is open.
StepChartScene build_step_chart(const Project& project, const TextTable& texte,
                                std::optional<int> live);

// The CV a handle of this colour drags, or 0.
int handle_cv(const QColor& color);

// The CV of the topmost handle whose square holds the point (in twips), or 0.
int handle_at(const StepChartScene& scene, const ChartScale& scale, QPointF twips);

// The value that dragging `cv` to the chart point (x_v, y_v) writes, or none when the
// position breaks the bounds (strict, keeping the hysteresis CV103 to the neighbours).
std::optional<int> drag_value(const Project& project, int cv, int x_v, int y_v);

// The value line `lab_fg` for the hovered CV (0: empty).
QString step_chart_value_text(const Project& project, const TextTable& texte, int cv,
                              QChar decimal_point);

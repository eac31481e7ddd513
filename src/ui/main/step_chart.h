#pragma once

#include "ui/main/step_chart_scene.h"

#include <QWidget>
#include <functional>
#include <optional>

class Project;
class TextTable;

// `pic_fg`: the driving-sound step chart. It draws in the twips of its designed size
// (6135 x 3255, so 21 and 9 twips per chart unit) stretched to the widget, so labels around
// the plot keep their room at any size; every change redraws it from the project. Dragged values go
// out through `write_cv`, which writes them into the CV's field.
class StepChart : public QWidget {
    Q_OBJECT
public:
    StepChart(const Project& project, const TextTable& texte, QWidget* parent = nullptr);

    std::function<void(int cv, int value)> write_cv;

    // `draw_fg`: redraws the whole chart.
    void draw_fg();
    // While the diagnostics window is open (`diagnose_aktiv`) it passes the module's table
    // position 0..255 after every poll; std::nullopt when it closes. Each call redraws.
    void set_live_position(std::optional<int> position);
    bool diagnose_aktiv() const { return live_.has_value(); }
    std::optional<int> live_position() const { return live_; }

    // The value shown beside the pointer while a handle is dragged; empty otherwise.
    QString drag_note() const { return drag_note_; }
    int fg_hover() const { return hover_; }
    int fg_drag() const { return drag_; }
    bool fg_dragging() const { return dragging_; }

    // Twips per pixel of the screen, the chart's scale and how its twips stretch to pixels.
    double twips_per_pixel() const;
    ChartScale scale() const;
    QPointF pixels_per_twip() const;
    // Widget position (pixels) of a chart point, for tests and tools.
    QPoint to_pixels(QPointF chart) const;
    StepChartScene scene() const;

    // Paints the chart onto any device of the widget's size.
    void paint_chart(QPainter& painter) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The value line `lab_fg` under the chart.
    void value_text_changed(const QString& text);
    // A handle was grabbed / let go: everything written between is one edit.
    void drag_started();
    void drag_finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where a label at `at_twips` goes, in device pixels: moved inside the chart's margin.
    QRectF label_rect(const QPainter& painter, QPointF at_twips, const QString& text,
                      bool right_aligned) const;

    const Project& project_;
    const TextTable& texte_;
    std::optional<int> live_;
    int hover_ = 0;
    int drag_ = 0;
    bool dragging_ = false;
    QString drag_note_;
    QPoint drag_at_;
};

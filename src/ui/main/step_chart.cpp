/*
 * Draws a chart that is rebuilt from the project by build_step_chart on each paint and each mouse
 * move. It is drawn in a fixed twip area stretched to the widget's size. Lines and handles are
 * painted scaled, then labels are painted unscaled on top. Mouse tracking keeps hover_ on the
 * handle under the pointer. A left press on a handle starts a drag, and each move writes the new
 * value through write_cv and shows it beside the pointer.
 */
#include "ui/main/step_chart.h"

#include "core/project.h"
#include "ui/main/step_chart_text.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The chart's designed size in twips.
constexpr double design_width = 6135;
constexpr double design_height = 3255;
// Labels keep this many pixels from the chart's edges; the font does not shrink with the
// chart, so the corner labels would otherwise run over them.
constexpr double label_margin = 3;
// Label font size in points; labels do not scale with the chart.
constexpr double label_points = 8;

} // namespace

StepChart::StepChart(const Project& project, const TextTable& texte, QWidget* parent)
    : QWidget(parent), project_(project), texte_(texte) {
    setObjectName(QStringLiteral("pic_fg"));
    setMouseTracking(true);
    // paint_chart fills the whole widget white first, so no background is needed.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

double StepChart::twips_per_pixel() const {
    // 1440 twips per inch: at 96 dpi a pixel is 15 twips. The max guards against a zero dpi.
    return 1440.0 / std::max(1, logicalDpiX());
}

QSize StepChart::sizeHint() const {
    const double t = twips_per_pixel();
    // Example: at 96 dpi the hint is 6135/15 = 409 by 3255/15 = 217 pixels.
    return {qRound(design_width / t), qRound(design_height / t)};
}

ChartScale StepChart::scale() const {
    return ChartScale::for_size(design_width, design_height);
}

QPointF StepChart::pixels_per_twip() const {
    // x and y are scaled separately, so the chart fills the widget without keeping its aspect. The
    // max avoids a zero factor.
    return {std::max(1, width()) / design_width, std::max(1, height()) / design_height};
}

// Chart values go to twips through the scale, then to pixels.
QPoint StepChart::to_pixels(QPointF chart) const {
    const QPointF twips = scale().to_twips(chart);
    const QPointF k = pixels_per_twip();
    return QPointF(twips.x() * k.x(), twips.y() * k.y()).toPoint();
}

// Each call builds a new scene from the project's current state and the live position.
StepChartScene StepChart::scene() const {
    return build_step_chart(project_, texte_, live_);
}

void StepChart::draw_fg() {
    update();
}

void StepChart::set_live_position(std::optional<int> position) {
    live_ = position;
    draw_fg();
}

QRectF StepChart::label_rect(const QPainter& painter, QPointF at_twips, const QString& text,
                             bool right_aligned) const {
    const QFontMetricsF metrics(rotated_text_font(painter, label_points));
    // The anchor is mapped from twips to pixels through the painter's scaling; the size is the
    // text's in the label font.
    QRectF r(painter.transform().map(at_twips),
             QSizeF(metrics.horizontalAdvance(text), metrics.height()));
    if (right_aligned)
        r.moveRight(r.left());
    const double right = width() - label_margin - r.width();
    const double bottom = height() - label_margin - r.height();
    r.moveLeft(std::max(label_margin, std::min(r.left(), right)));
    r.moveTop(std::max(label_margin, std::min(r.top(), bottom)));
    return r;
}

void StepChart::paint_chart(QPainter& painter) const {
    painter.fillRect(QRect(QPoint(0, 0), size()), Qt::white);
    const ChartScale s = scale();
    const QPointF k = pixels_per_twip();
    painter.save();
    painter.scale(k.x(), k.y());
    // Handle size is in twips, so handles grow and shrink with the chart.
    const double half = handle_size_twips / 2;
    const StepChartScene chart = scene();
    for (const ChartOp& op : chart.ops) {
        switch (op.kind) {
        case ChartOp::Line:
            // Pen width 0 draws one-pixel lines at any scale.
            painter.setPen(QPen(op.color, 0));
            painter.drawLine(s.to_twips(op.a), s.to_twips(op.b));
            break;
        case ChartOp::Handle: {
            const QPointF c = s.to_twips(op.a);
            painter.fillRect(QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half), op.color);
            break;
        }
        case ChartOp::Text:
            break;
        }
    }
    // The texts last: the font keeps its size on a small chart, and no line may cover them.
    for (const ChartOp& op : chart.ops) {
        if (op.kind != ChartOp::Text)
            continue;
        const QRectF r = label_rect(painter, s.to_twips(op.a), op.text, op.right_aligned);
        painter.setPen(op.color);
        painter.save();
        // With the scaling removed, the text is drawn in pixels at its own font size.
        painter.resetTransform();
        // On a narrow chart a y-axis label reaches the end line: it stays readable over it.
        if (op.right_aligned)
            painter.fillRect(r, Qt::white);
        draw_rotated_text(painter, r.topLeft(), op.text, 0, label_points);
        painter.restore();
    }
    painter.restore();
}

void StepChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_chart(painter);
    if (drag_note_.isEmpty())
        return;
    // Above and right of the pointer, kept inside the chart.
    const QFontMetrics metrics(font());
    // The note's box is its text size plus padding, placed 12 pixels right of and above the
    // pointer, then clamped into the widget.
    QRect box(QPoint(), metrics.size(0, drag_note_) + QSize(8, 4));
    box.moveBottomLeft(drag_at_ + QPoint(12, -12));
    box.moveLeft(std::clamp(box.left(), 0, std::max(0, width() - box.width())));
    box.moveTop(std::clamp(box.top(), 0, std::max(0, height() - box.height())));
    painter.fillRect(box, QColor(255, 255, 225));
    painter.setPen(Qt::black);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box, Qt::AlignCenter, drag_note_);
}

void StepChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || dragging_)
        return;
    // hover_ 0 means no handle is under the pointer, so the press starts nothing.
    drag_ = hover_;
    if (drag_ != 0) {
        dragging_ = true;
        setCursor(Qt::CrossCursor);
        emit drag_started();
    }
}

void StepChart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // A release always clears the note and the value text; drag_finished is emitted only if a drag
    // was running.
    const bool was_dragging = dragging_;
    dragging_ = false;
    unsetCursor();
    drag_note_.clear();
    update();
    emit value_text_changed(QString());
    drag_ = 0;
    if (was_dragging)
        emit drag_finished();
}

void StepChart::mouseMoveEvent(QMouseEvent* event) {
    const QPointF k = pixels_per_twip();
    // The pointer's pixels are converted back to twips with the same factors used for drawing.
    const QPointF twips(event->position().x() / k.x(), event->position().y() / k.y());
    const ChartScale s = scale();
    // The handle under the pointer as the chart stood before this move.
    const int under = handle_at(scene(), s, twips);
    if (dragging_) {
        // drag_value maps the pointer to a value for the dragged handle. It is written only when
        // it differs from the stored CV and a write_cv callback is set.
        const auto v = drag_value(project_, drag_, s.x_value(twips.x()), s.y_value(twips.y()));
        if (v && *v != project_.txt_cv(drag_) && write_cv)
            write_cv(drag_, *v);
        draw_fg();
    }
    // While dragging, the dragged handle stays the hovered one even after the pointer leaves it.
    hover_ = dragging_ ? drag_ : under;
    const QString point = QLocale().decimalPoint();
    // The value uses the locale's decimal point, with a comma when the locale gives none.
    const QString value = step_chart_value_text(project_, texte_, hover_,
                                                point.isEmpty() ? QLatin1Char(',') : point.at(0));
    emit value_text_changed(value);
    // The value also beside the pointer, where the eye is while dragging.
    drag_note_ = dragging_ ? value : QString();
    drag_at_ = event->position().toPoint();
    // Only a drag repaints; a hover change alone just updates the value text.
    if (dragging_)
        update();
}

/*
 * Draws the outputs table's column headings, turned by 90 degrees over the option widgets of the
 * first row. A channel-3 mode box sits over the first column. redraw takes one caption for each
 * entry of output_columns, fixes the strip's height from the longest caption and sets the box's
 * text and visibility. The box is placed again on each redraw and resize. paintEvent reads where
 * each column stands at that moment.
 */
#include "ui/main/config_outputs_headings.h"

#include "core/cv_catalogue.h"
#include "text/text_table.h"
#include "ui/main/step_chart_text.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <utility>

namespace {

// The font size in points; it is turned into pixels and is also passed to draw_rotated_text.
constexpr double heading_points = 8;

} // namespace

ConfigOutputsHeadings::ConfigOutputsHeadings(QVector<QWidget*> columns, QWidget* parent)
    : QWidget(parent), columns_(std::move(columns)) {
    setObjectName(QStringLiteral("pic_label_ausgaenge"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    shp_ekmfa_ = new QFrame(this);
    shp_ekmfa_->setObjectName(QStringLiteral("shp_ekmfa"));
    shp_ekmfa_->setFrameShape(QFrame::Box);
    lab_ekmfa_ = new QLabel(QStringLiteral("EKMFA"), shp_ekmfa_);
    lab_ekmfa_->setObjectName(QStringLiteral("lab_ekmfa"));
    lab_ekmfa_->setAlignment(Qt::AlignCenter);
    auto* inner = new QHBoxLayout(shp_ekmfa_);
    inner->setContentsMargins(2, 1, 2, 1);
    inner->addWidget(lab_ekmfa_);
    shp_ekmfa_->hide();
}

QFont ConfigOutputsHeadings::heading_font() const {
    QFont f = font();
    // Points become pixels at the logical DPI: at 96 dpi, 8 * 96 / 72 = 10.67, which rounds to 11
    // pixels.
    f.setPixelSize(qRound(heading_points * logicalDpiY() / 72.0));
    return f;
}

void ConfigOutputsHeadings::redraw(const TextTable& texte, int prop3) {
    headings_.clear();
    for (int f : output_columns)
        headings_.append(ausgang_funktion(texte, f));
    int longest = 0;
    const QFontMetrics metrics(heading_font());
    for (const QString& h : headings_)
        longest = std::max(longest, metrics.horizontalAdvance(h));
    // The layout is asked again only when the longest caption's width changes.
    if (longest != text_height_) {
        text_height_ = longest;
        updateGeometry();
    }
    shp_ekmfa_->setVisible(prop3 != 0);
    // Any mode other than 0 and 1 reads "Nautic".
    lab_ekmfa_->setText(prop3 == 1 ? QStringLiteral("EKMFA") : QStringLiteral("Nautic"));
    place_indicator();
    update();
}

QSize ConfigOutputsHeadings::sizeHint() const {
    return {200, text_height_ + 10};
}

void ConfigOutputsHeadings::resizeEvent(QResizeEvent*) {
    place_indicator();
}

void ConfigOutputsHeadings::place_indicator() {
    // Over the first columns, above their (short) headings.
    if (columns_.isEmpty())
        return;
    // The column belongs to another widget, so its left edge goes through global coordinates. A
    // negative x is clamped to 0.
    const int left = mapFromGlobal(columns_.first()->mapToGlobal(QPoint(0, 0))).x();
    // adjustSize fits the box to the label's current text before it is moved.
    shp_ekmfa_->adjustSize();
    shp_ekmfa_->move(std::max(0, left), 0);
}

void ConfigOutputsHeadings::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(heading_font());
    const int bottom = height() - 4;
    // Only as many headings are drawn as there are both captions and columns.
    for (int c = 0; c < headings_.size() && c < columns_.size(); ++c) {
        // An option draws its indicator at the left of its room.
        const QWidget* column = columns_[c];
        // Half the column's height is taken as the x offset, so the heading aims at the indicator
        // at the option's left rather than at the middle of its width.
        const int centre = mapFromGlobal(column->mapToGlobal(QPoint(column->height() / 2, 0))).x();
        // Moving back by half the line height centres the turned text on that point.
        draw_rotated_text(painter, QPointF(centre - metrics.height() / 2.0, bottom), headings_[c],
                          90, heading_points);
    }
}

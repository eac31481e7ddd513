/*
 * Draws the column headings of the sound page, turned by 90 degrees over the columns of a
 * SoundRow. redraw pairs each caption with the widget of its column and fixes the strip's height.
 * paintEvent then places every caption from where its column now stands in the window. The
 * headings therefore follow the columns' layout, but the captions only change when redraw is
 * called again.
 */
#include "ui/main/column_headings.h"

#include "text/text_table.h"
#include "text/texts_sound_quality.h"
#include "ui/main/sound_row.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

ColumnHeadings::ColumnHeadings(const SoundRow* columns, QWidget* parent)
    : QWidget(parent), columns_(columns) {
    setObjectName("pic_label_sound");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QFont ColumnHeadings::heading_font() const {
    QFont f = font();
    // A fixed 8-point size, whatever the widget's own font size, so the strip's height depends
    // only on the captions.
    f.setPointSizeF(8);
    return f;
}

void ColumnHeadings::redraw(const TextTable& t, bool sound_page, bool play_modes) {
    headings_.clear();
    if (sound_page) {
        // Four mode columns, captioned by texts 47 to 50.
        if (play_modes)
            for (int m = 0; m < 4; ++m)
                headings_.append({t[47 + m], columns_->mode[m]});
        for (int k = 0; k < 7; ++k)
            headings_.append({t[51] + QStringLiteral(" %1").arg(k + 1), columns_->ausgang[k]});
        headings_.append({t[52], columns_->samplerate});
        headings_.append({t[53], columns_->laenge});
        headings_.append({t(loudness_column), columns_->loudness});
        headings_.append({t[54], columns_->mem});
    }
    // The strip is as tall as the longest heading in any of the captions it may show.
    const QFontMetrics metrics(heading_font());
    int longest = 0;
    // Every caption redraw may append is measured, even when the list stays empty, so the strip
    // keeps one height on all tabs.
    for (int n : {47, 48, 49, 50, 52, 53, 54})
        longest = std::max(longest, metrics.horizontalAdvance(t[n]));
    longest = std::max(longest, metrics.horizontalAdvance(t[51] + " 7"));
    longest = std::max(longest, metrics.horizontalAdvance(t(loudness_column)));
    // updateGeometry only when the height changes, so the layout asks sizeHint again just then.
    if (longest != text_height_) {
        text_height_ = longest;
        updateGeometry();
    }
    update();
}

QStringList ColumnHeadings::headings() const {
    QStringList texts;
    for (const auto& h : headings_)
        texts.append(h.text);
    return texts;
}

QSize ColumnHeadings::sizeHint() const {
    // The height is the longest caption plus 10 pixels, which holds the 4-pixel bottom margin used
    // in paintEvent.
    return {200, text_height_ + 10};
}

void ColumnHeadings::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(heading_font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(painter.font());
    const int bottom = height() - 4;
    for (const auto& h : headings_) {
        // Radio buttons and check boxes draw their indicator at the left of their room.
        const bool indicator = qobject_cast<const QAbstractButton*>(h.column) != nullptr;
        const int centre_in_column = indicator ? 8 : h.column->width() / 2;
        // The columns live elsewhere in the window, so the point goes through window coordinates
        // into this widget's.
        const QPoint at = h.column->mapTo(window(), QPoint(centre_in_column, 0));
        const int x = mapFrom(window(), at).x();
        painter.save();
        // Shifting by half of (ascent - descent) centres the turned line on x; after rotate(-90)
        // the text reads upwards from 4 pixels above the bottom.
        painter.translate(x + (metrics.ascent() - metrics.descent()) / 2, bottom);
        painter.rotate(-90);
        painter.drawText(0, 0, h.text);
        painter.restore();
    }
}

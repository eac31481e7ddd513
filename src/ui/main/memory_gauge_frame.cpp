/*
 * Draws a fixed-height gauge inside a group box: a green widget fills the area, a red widget grows
 * from the left edge by the used fraction, and a bold white centred label sits over both.
 * show_gauge turns a MemoryGauge into that fraction and the label text, then place lays the three
 * children out from the area's current size. The event filter on the area re-runs place on every
 * resize, so the red width follows the frame's width.
 */
#include "ui/main/memory_gauge_frame.h"

#include "sound/memory_gauge.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// Builds a plain child painted in one colour: with autoFillBackground, Qt fills it with the
// palette's Window role, which is set to that colour here.
QWidget* shape(const char* name, QColor colour, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
    return w;
}

} // namespace

MemoryGaugeFrame::MemoryGaugeFrame(QWidget* parent) : QGroupBox(parent) {
    setObjectName("fra_speicherbelegung");
    area_ = new QWidget(this);
    area_->setFixedHeight(20);
    area_->installEventFilter(this);
    full_ = shape("shp_speicher(0)", QColor(0, 128, 0), area_);
    used_bar_ = shape("shp_speicher(1)", QColor(192, 0, 0), area_);
    share_ = new QLabel(area_);
    share_->setObjectName("lab_speicher");
    QFont bold = share_->font();
    bold.setBold(true);
    share_->setFont(bold);
    QPalette p = share_->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    share_->setPalette(p);
    share_->setAttribute(Qt::WA_TranslucentBackground);
    share_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(area_);
    // Shows what speicherbelegung returns for 0 with the locale's decimal point, so bar and label
    // are set before the first outside show_gauge.
    show_gauge(speicherbelegung(0, QLocale().decimalPoint().at(0)));
}

QString MemoryGaugeFrame::share_text() const {
    return share_->text();
}

void MemoryGaugeFrame::show_gauge(const MemoryGauge& gauge) {
    // The used width is a share of MemoryGauge::bar_width, clamped to 0..1 so an oversize
    // used_width draws a full red bar and never one wider than the area; if bar_width is 2895, a
    // used_width of 1448 gives about 0.5.
    fraction_ = std::clamp(double(gauge.used_width) / MemoryGauge::bar_width, 0.0, 1.0);
    share_->setText(gauge.share_text);
    place();
}

void MemoryGaugeFrame::place() {
    const int width = area_->width();
    const int height = area_->height();
    full_->setGeometry(0, 0, width, height);
    // The red width is rounded from the area's width; for example, 0.5 of a 300-pixel area gives
    // 150 pixels.
    used_bar_->setGeometry(0, 0, qRound(width * fraction_), height);
    share_->setGeometry(0, 0, width, height);
    // Keeps the label stacked above both bars, so the text stays readable over the red part.
    share_->raise();
}

bool MemoryGaugeFrame::eventFilter(QObject* watched, QEvent* event) {
    // Only the area's resizes matter; every event still goes on to QGroupBox, so none is
    // swallowed.
    if (watched == area_ && event->type() == QEvent::Resize)
        place();
    return QGroupBox::eventFilter(watched, event);
}

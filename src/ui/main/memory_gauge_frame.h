#pragma once

#include <QGroupBox>

class QLabel;

// `fra_speicherbelegung`: the green bar of the whole sound capacity, the red part in use
// drawn over it, and the share in white in the middle.
struct MemoryGauge;

class MemoryGaugeFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit MemoryGaugeFrame(QWidget* parent = nullptr);

    // show_speicherbelegung: the red part is `used_width` of the bar's 2,895 twips.
    void show_gauge(const MemoryGauge& gauge);
    QString share_text() const;
    double used_fraction() const { return fraction_; }

    QWidget* full_bar() const { return full_; }
    QWidget* used_bar() const { return used_bar_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QWidget* area_ = nullptr;
    QWidget* full_ = nullptr;
    QWidget* used_bar_ = nullptr;
    QLabel* share_ = nullptr;
    double fraction_ = 0;
};

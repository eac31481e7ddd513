#pragma once

#include "core/frontend.h"
#include "core/progress_clock.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class TextTable;

// `fra_status`: the status line, the transfer caption and the progress bar.
class StatusFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit StatusFrame(QWidget* parent = nullptr);

    // The texts for the time left; without them the caption stands alone.
    void set_texte(const TextTable* texte) { texte_ = texte; }
    // Milliseconds of a steady clock; tests set their own.
    std::function<qint64()> now;

    QLabel* status() const { return status_; }
    QLabel* transfer_label() const { return transfer_label_; }
    QProgressBar* bar() const { return bar_; }
    QPushButton* cancel() const { return cancel_; }

    // Texts hold CR LF line breaks as the text table builds them.
    void set_status(const QString& text);
    // The caption is followed by the time left once the rate is known.
    void show_progress(const QString& caption, int value, int maximum);
    void hide_progress();
    // The small Cancel button beside the bar: hidden, ready, or disabled with a note.
    void offer_cancel(CancelOffer offer);

Q_SIGNALS:
    void cancel_clicked();

private:
    QLabel* status_ = nullptr;
    QLabel* transfer_label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    const TextTable* texte_ = nullptr;
    QElapsedTimer steady_;
    ProgressClock clock_;
};

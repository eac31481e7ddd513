/*
 * A group box holding the status line, the transfer caption, a progress bar and a Cancel button.
 * show_progress gives every update, stamped by now, to a progress clock. When texts are set and
 * the clock can estimate, it adds the time left to the caption. offer_cancel shows or hides the
 * button, and a click disables it and emits cancel_clicked.
 */
#include "ui/main/status_frame.h"

#include "text/text_table.h"
#include "text/texts_transfer.h"
#include "text/texts_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

StatusFrame::StatusFrame(QWidget* parent) : QGroupBox(parent) {
    setObjectName("fra_status");
    steady_.start();
    // By default now reads the timer started just above; it can be replaced.
    now = [this] { return steady_.elapsed(); };
    status_ = new QLabel(this);
    status_->setObjectName("lab_status");
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for three lines even while the status is short.
    status_->setMinimumHeight(status_->fontMetrics().lineSpacing() * 3);
    // Ignored horizontally, so a long status wraps instead of widening the window.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    transfer_label_ = new QLabel(this);
    transfer_label_->setObjectName("lab_uebertragung");
    transfer_label_->setAlignment(Qt::AlignCenter);
    bar_ = new QProgressBar(this);
    bar_->setObjectName("bar_uebertragung");
    bar_->setTextVisible(false);
    // The caption and bar keep their room when hidden, so the status line does not jump when a
    // transfer starts.
    for (QWidget* w : {static_cast<QWidget*>(transfer_label_), static_cast<QWidget*>(bar_)}) {
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keep);
    }
    cancel_ = new QPushButton(this);
    cancel_->setObjectName("cmd_transfer_cancel");
    cancel_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    cancel_->hide();
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // Heard: the transfer stops at its next block boundary.
        cancel_->setEnabled(false);
        Q_EMIT cancel_clicked();
    });
    auto* bar_row = new QHBoxLayout;
    bar_row->setContentsMargins(0, 0, 0, 0);
    bar_row->addWidget(bar_, 1);
    bar_row->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->addWidget(status_, 1);
    layout->addWidget(transfer_label_);
    layout->addLayout(bar_row);
    // Progress stays hidden until the first show_progress.
    hide_progress();
}

void StatusFrame::offer_cancel(CancelOffer offer) {
    if (offer == CancelOffer::none) {
        cancel_->hide();
        return;
    }
    // Without texts the button keeps whatever text it had.
    if (texte_)
        cancel_->setText((*texte_)(offer == CancelOffer::available
                                       ? texts_transfer::cancel_button
                                       : texts_transfer::cancel_too_late));
    // The too-late offer shows the button disabled with its note.
    cancel_->setEnabled(offer == CancelOffer::available);
    cancel_->show();
}

void StatusFrame::set_status(const QString& text) {
    QString shown = text;
    // Texts from the table carry CR LF; the label gets single line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    status_->setText(shown);
}

void StatusFrame::show_progress(const QString& caption, int value, int maximum) {
    const qint64 t = now();
    // remaining_ms gives nothing until the clock can estimate, and the caption then stands alone.
    clock_.update(t, value, maximum);
    const auto left = clock_.remaining_ms(t);
    transfer_label_->setText(texte_ && left
                                 ? caption + QStringLiteral(" – ") +
                                       (*texte_)(txt_time_left).arg(format_duration(*left))
                                 : caption);
    // A maximum of 0 or less becomes 1, so the range is never empty. Example: value 5 with maximum
    // 0 shows range 0..1 at 1.
    bar_->setRange(0, std::max(maximum, 1));
    bar_->setValue(std::clamp(value, 0, std::max(maximum, 1)));
    transfer_label_->show();
    bar_->show();
}

void StatusFrame::hide_progress() {
    transfer_label_->hide();
    bar_->hide();
}

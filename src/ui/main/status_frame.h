#pragma once

#include <QGroupBox>

class QLabel;
class QProgressBar;

// `fra_status`: the status line, the transfer caption and the progress bar.
class StatusFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit StatusFrame(QWidget* parent = nullptr);

    QLabel* status() const { return status_; }
    QLabel* uebertragung() const { return uebertragung_; }
    QProgressBar* bar() const { return bar_; }

    // Texts hold CR LF line breaks as the text table builds them.
    void set_status(const QString& text);
    void show_progress(const QString& caption, int value, int maximum);
    void hide_progress();

private:
    QLabel* status_ = nullptr;
    QLabel* uebertragung_ = nullptr;
    QProgressBar* bar_ = nullptr;
};

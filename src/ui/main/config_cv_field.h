#pragma once

#include <QLineEdit>

// One element of the field array `txt_cv`: the number-valued CV `cv`. Only digits and
// backspace reach it; leaving it reports `left` so the range check can run.
class CvField : public QLineEdit {
    Q_OBJECT
public:
    CvField(int cv, QWidget* parent = nullptr);

    int cv() const { return cv_; }
    // The number the field holds: its leading digits, 0 when empty.
    int value() const;
    // Shows a value from the model, leaving the text alone when it already reads so
    // (a field being typed into keeps its cursor).
    void show_value(int value);

signals:
    void left(CvField* field);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int cv_;
};

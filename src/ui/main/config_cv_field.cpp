#include "ui/main/config_cv_field.h"

#include "core/leading_digits.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

CvField::CvField(int cv, QWidget* parent) : QLineEdit(parent), cv_(cv) {
    setObjectName(QStringLiteral("txt_cv(%1)").arg(cv));
    // Pasted text obeys the same rule as typed keys.
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    setMaxLength(12);
    const int digits = fontMetrics().horizontalAdvance(QStringLiteral("0000"));
    setFixedWidth(digits + 12);
}

int CvField::value() const {
    return leading_digits(text());
}

void CvField::show_value(int v) {
    if (text().isEmpty() ? v != 0 : value() != v)
        setText(QString::number(v));
}

void CvField::keyPressEvent(QKeyEvent* event) {
    // Printable keys other than digits are discarded; backspace and the editing keys
    // (arrows, delete, copy and paste shortcuts) keep working.
    const QString t = event->text();
    if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit() &&
        !(event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CvField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Switching to another window or opening a menu does not leave the field.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit left(this);
}

// Every text of the diagnostics window and the debugger fully visible in German, English and
// French: captions as wide as they need, boxes as wide as their widest value, no caption under
// or against the box beside it and no indicator tick in a box; also at twice the scale.

#include "main_window_rig.h"
#include "ui/windows/frm_diagnose.h"
#include "ui/windows/frm_usbtest.h"
#include "ui/windows/secondary_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace {

QWidget* top_level(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

QByteArray settings(int sprache) {
    return QStringLiteral("[SETTINGS]\r\nLANGUAGE=%1\r\n[RS232]\r\nPORT=1\r\n")
        .arg(sprache)
        .toLatin1();
}

// Opens the diagnostics window or the debugger through the main window.
QWidget* open_window(MainWindowRig& rig, const QString& window) {
    new SecondaryWindows(rig.session, *rig.window);
    rig.window->start();
    if (window == QLatin1String("frm_diagnose"))
        emit rig.window->open_diagnostics_requested();
    else
        emit rig.window->open_debugger_requested();
    return top_level(window);
}

// A box shows `text` whole when the text and the box's inner margins fit its width.
bool holds(QLineEdit* box, const QString& text) {
    const QMargins m = box->textMargins() + box->contentsMargins();
    return box->fontMetrics().horizontalAdvance(text) + m.left() + m.right() + 6 <= box->width();
}

// The part of a frame below its title and inside its border, as the style draws it.
QRect frame_inside(QGroupBox* frame) {
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = frame->alignment();
    return frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents,
                                          frame);
}

} // namespace

class TestWindowCaptions : public QObject {
    Q_OBJECT
private slots:
    void texts_fit_data() {
        QTest::addColumn<int>("sprache");
        QTest::addColumn<QString>("window");
        for (const char* window : {"frm_diagnose", "frm_usbtest"}) {
            QTest::addRow("%s de", window) << 0 << window;
            QTest::addRow("%s en", window) << 1 << window;
            QTest::addRow("%s fr", window) << 2 << window;
        }
    }
    void texts_fit() {
        QFETCH(int, sprache);
        QFETCH(QString, window);
        MainWindowRig rig(settings(sprache).constData());
        QWidget* w = open_window(rig, window);
        QVERIFY(w);

        // The widest values the boxes show.
        const QList<std::pair<const char*, const char*>> widest = {{"txt_vol", "100%"},
                                                                   {"txt_adr", "000000"},
                                                                   {"txt_variable(1)", "00000000"},
                                                                   {"txt_variable(7)", "00000000"},
                                                                   {"txt_variable(18)", "255"}};
        for (const auto& [name, text] : widest) {
            if (auto* box = w->findChild<QLineEdit*>(QLatin1String(name)))
                QVERIFY2(holds(box, QLatin1String(text)), name);
        }
        const auto all = w->findChildren<QWidget*>();
        for (QWidget* c : all) {
            if (!c->isVisibleTo(w))
                continue;
            if (qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c))
                QVERIFY2(
                    c->width() >= c->sizeHint().width(),
                    qPrintable(
                        c->objectName() +
                        QStringLiteral(" %1 < %2").arg(c->width()).arg(c->sizeHint().width())));
            if (auto* frame = qobject_cast<QGroupBox*>(c))
                QVERIFY2(frame->width() >= frame->fontMetrics().horizontalAdvance(frame->title()),
                         qPrintable(frame->objectName()));
            // Inside the window: nothing cut by its edge.
            const QRect in_window(c->mapTo(w, QPoint()), c->size());
            QVERIFY2(w->rect().contains(in_window), qPrintable(c->objectName()));
        }
        // A caption's text never runs under the box beside it, nor touches it; an indicator's
        // tick never reaches into a box.
        for (QWidget* a : all) {
            auto* label = qobject_cast<QLabel*>(a);
            const bool tick = a->objectName().startsWith(QLatin1String("lin_prop"));
            if (!a->isVisibleTo(w) || (!tick && (!label || label->text().isEmpty())))
                continue;
            QRect ink = a->geometry();
            if (label)
                ink.setWidth(label->fontMetrics().horizontalAdvance(label->text()) + 2);
            for (QWidget* b : all) {
                if (qobject_cast<QLineEdit*>(b) && b->parentWidget() == a->parentWidget() &&
                    b->isVisibleTo(w))
                    QVERIFY2(!ink.intersects(b->geometry()),
                             qPrintable(a->objectName() + " / " + b->objectName()));
            }
        }
        w->close();
    }

    // Every button of a frame lies below the frame's title and inside its border.
    void buttons_inside_their_frames_data() { texts_fit_data(); }
    void buttons_inside_their_frames() {
        QFETCH(int, sprache);
        QFETCH(QString, window);
        MainWindowRig rig(settings(sprache).constData());
        QWidget* w = open_window(rig, window);
        QVERIFY(w);
        int checked = 0;
        for (QGroupBox* frame : w->findChildren<QGroupBox*>()) {
            if (!frame->isVisibleTo(w))
                continue;
            const QRect inside = frame_inside(frame);
            for (QPushButton* b : frame->findChildren<QPushButton*>()) {
                if (!b->isVisibleTo(w))
                    continue;
                ++checked;
                QVERIFY2(inside.contains(b->geometry()),
                         qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 outside %6,%7 %8x%9")
                                        .arg(b->objectName())
                                        .arg(b->x())
                                        .arg(b->y())
                                        .arg(b->width())
                                        .arg(b->height())
                                        .arg(inside.x())
                                        .arg(inside.y())
                                        .arg(inside.width())
                                        .arg(inside.height())));
            }
        }
        QVERIFY(checked > 0);
        w->close();
    }
};

QTEST_MAIN(TestWindowCaptions)
#include "tst_window_captions.moc"

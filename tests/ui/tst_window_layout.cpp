// The main window on the screens modellers have: the upload buttons, the memory gauge and the
// status stay inside the window and readable in German, English and French (switched live),
// the pages scroll inside, the sound list grows with the window and the size is remembered.
// Run once at scale 1 and once with QT_SCALE_FACTOR=1.5 (a 1600 x 1000 screen).

#include "core/slot_table.h"
#include "main_window_rig.h"
#include "ui/main/sound_page.h"
#include "ui/main/sound_row.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

namespace {

QByteArray settings(int sprache, const QByteArray& more = {}) {
    return QStringLiteral("[SETTINGS]\r\nLANGUAGE=%1\r\n[RS232]\r\nPORT=1\r\n")
               .arg(sprache)
               .toLatin1() +
           more;
}

bool scaled() {
    return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() > 1.0;
}

// The screens of the virtual display, in physical pixels: at scale 1 a 1280 x 720 screen and a
// 1920 x 1200 one beside it; at scale 1.5 a 1600 x 1000 screen.
QByteArray screens_config() {
    if (scaled())
        return R"({"screens": [{"name": "a", "x": 0, "y": 0, "width": 1600, "height": 1000}]})";
    return R"({"screens": [{"name": "a", "x": 0, "y": 0, "width": 1280, "height": 720},
                           {"name": "b", "x": 1280, "y": 0, "width": 1920, "height": 1200}]})";
}

QScreen* screen_of(QSize physical) {
    for (QScreen* s : QGuiApplication::screens()) {
        const QSizeF size = QSizeF(s->geometry().size()) * s->devicePixelRatio();
        if (qAbs(size.width() - physical.width()) < 2 &&
            qAbs(size.height() - physical.height()) < 2)
            return s;
    }
    return nullptr;
}

// Starts the window on `screen` (the screen it opens on decides its first size).
void start_on(MainWindowRig& rig, QScreen* screen) {
    rig.window->setScreen(screen);
    rig.window->move(screen->geometry().topLeft());
    rig.window->start();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
}

// `w` lies wholly inside the window and nothing cuts it.
void check_in_view(QWidget* w, QWidget* window) {
    QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    const QRect at(w->mapTo(window, QPoint()), w->size());
    QVERIFY2(window->rect().contains(at), qPrintable(w->objectName()));
    QCOMPARE(w->visibleRegion().boundingRect(), w->rect());
}

} // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT
private slots:
    // A 1280 x 720 screen with a title bar and a panel leaves about 620 pixels; a 1600 x 1000
    // screen at 150 % leaves 600 logical pixels.
    void main_actions_in_reach_data() {
        QTest::addColumn<int>("first");
        QTest::newRow("de, then en, fr") << 0;
        QTest::newRow("en, then fr, de") << 1;
        QTest::newRow("fr, then de, en") << 2;
    }
    void main_actions_in_reach() {
        QFETCH(int, first);
        MainWindowRig rig(settings(first).constData());
        QScreen* screen = screen_of(scaled() ? QSize(1600, 1000) : QSize(1280, 720));
        QVERIFY(screen);
        start_on(rig, screen);
        // The whole window, title bar and frame included.
        const QSize size = scaled() ? QSize(1067, 600) : QSize(1280, 620);
        rig.window->resize(size - (rig.window->frameGeometry().size() - rig.window->size()));
        auto* tabs = rig.find<QTabBar>("ts_1");
        for (int step = 0; step < 3; ++step) {
            const int sprache = (first + step) % 3;
            if (step > 0)
                rig.find<QAction>(QStringLiteral("mnu_sprache_nr(%1)").arg(sprache))->trigger();
            for (int tab : {0, 4}) {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
                QCOMPARE(tabs->currentIndex(), tab);
                QApplication::processEvents();
                QVERIFY(rig.window->frameGeometry().height() <= size.height());
                QVERIFY(rig.window->frameGeometry().width() <= screen->geometry().width());
                for (const char* name :
                     {"cmd_daten_uebertragen", "cmd_konfiguration_uebertragen"}) {
                    auto* button = rig.find<QPushButton>(QLatin1String(name));
                    check_in_view(button, rig.window.get());
                    // Readable: as wide as its caption asks.
                    QVERIFY2(button->width() >= button->sizeHint().width(),
                             qPrintable(button->text()));
                }
                check_in_view(rig.find<QGroupBox>("fra_speicherbelegung"), rig.window.get());
                check_in_view(rig.find<QGroupBox>("fra_status"), rig.window.get());
            }
        }
        // What does not fit scrolls inside the page.
        auto* pages = rig.find<QScrollArea>("scroll_pages");
        QVERIFY(pages->widget()->height() > pages->viewport()->height() ||
                pages->widget()->width() > pages->viewport()->width() ||
                !pages->verticalScrollBar()->isVisible());
    }

    // On a 1920 x 1200 screen the window uses the screen and page 1 shows all its rows; made
    // smaller, it scrolls them again, and the last row can be reached.
    void sound_list_grows() {
        if (scaled())
            QSKIP("the 1920 x 1200 screen is part of the run at scale 1");
        MainWindowRig rig(settings(0).constData());
        QScreen* screen = screen_of(QSize(1920, 1200));
        QVERIFY(screen);
        start_on(rig, screen);
        QVERIFY(rig.window->height() > 900);
        const int all = int(fahrsound_reihenfolge.size());
        SoundPage* page = rig.window->sound_page();
        QTRY_COMPARE(page->rows().visible, all);
        QVERIFY(!page->scroll()->isVisible());
        auto* pages = rig.find<QScrollArea>("scroll_pages");
        for (int r = 0; r < all; ++r) {
            SoundRow* row = page->row(r);
            QVERIFY(row->isVisible());
            const QRect at(row->mapTo(pages->viewport(), QPoint()), row->size());
            QVERIFY2(pages->viewport()->rect().contains(at), qPrintable(row->objectName()));
        }

        rig.window->resize(1280, 620);
        QTRY_COMPARE(page->rows().visible, PageRows::least_rows);
        QVERIFY(page->scroll()->isVisible());
        page->scroll()->setValue(page->scroll()->maximum());
        QCOMPARE(page->rows().slot[PageRows::least_rows - 1], fahrsound_reihenfolge.back());
    }

    // The size the window was closed at comes back; a maximised window opens maximised.
    void size_remembered() {
        if (scaled())
            QSKIP("the same at any scale");
        QScreen* screen = screen_of(QSize(1920, 1200));
        QVERIFY(screen);
        QByteArray ini;
        {
            MainWindowRig rig(settings(1).constData());
            start_on(rig, screen);
            rig.window->resize(1300, 900);
            QVERIFY(rig.window->close());
            ini = rig.settings_file();
        }
        QVERIFY2(ini.contains("[WINDOW]\r\nWIDTH=1300\r\nHEIGHT=900\r\nMAXIMIZED=0"), ini);
        MainWindowRig again(ini.constData());
        start_on(again, screen);
        QCOMPARE(again.window->size(), QSize(1300, 900));
    }
};

int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(screens_config()) < 0)
        return 2;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestWindowLayout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_layout.moc"

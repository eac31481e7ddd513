// The demo project of scripts/run.sh, and the pictures of the README and the manuals without a
// screen (scripts/pictures.sh makes them all):
//   tonlotse-demo project DIR                  writes DIR/demo.skp and its recordings
//   tonlotse-demo screenshot OUT.png [LANGUAGE 0..2] [PAGE 1..5] [CONFIGURATION TAB 1..6]
//   tonlotse-demo config OUT.png [LANGUAGE 0..2] [TAB 1..6]   a page of the configuration
//   tonlotse-demo preview OUT.png [LANGUAGE 0..2]   the drive preview with the engine running
//   tonlotse-demo convert-dialog OUT.png [LANGUAGE 0..2]   the offer to convert a recording
//   tonlotse-demo diagnose OUT.png [LANGUAGE 0..2]   the diagnostics window
//   tonlotse-demo debugger OUT.png [LANGUAGE 0..2]   the debugger
//   tonlotse-demo same DIR1 DIR2               exit 1 (naming them) when the PNG files of
//                                              DIR1 and DIR2 differ in a pixel or in number
// The pictures need QT_QPA_PLATFORM=offscreen (or a display); QT_SCALE_FACTOR=2 gives them
// at twice the size.

#include "ui/main/config_editor.h"
#include "ui/main/convert_dialog.h"
#include "ui/main/dialog_provider.h"
#include "ui/main/main_window.h"
#include "ui/main/window_session.h"
#include "ui/windows/frm_diagnose.h"
#include "ui/windows/frm_usbtest.h"
#include "ui/windows/secondary_windows.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <cmath>
#include <sndfile.h>
#include <vector>

namespace {

// An 8-bit mono WAV at 11,025 samples per second: a tone whose pitch moves from f0 to f1.
bool write_tone(const QString& path, double seconds, double f0, double f1) {
    constexpr int rate = 11025;
    const int count = int(seconds * rate);
    QByteArray samples(count, '\0');
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        phase += 2 * M_PI * (f0 + (f1 - f0) * i / count) / rate;
        samples[i] = char(128 + int(90 * std::sin(phase)));
    }
    auto le = [](quint32 v, int bytes) {
        QByteArray b(bytes, '\0');
        for (int i = 0; i < bytes; ++i)
            b[i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    const QByteArray wav = "RIFF" + le(36 + count, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) +
                           le(1, 2) + le(rate, 4) + le(rate, 4) + le(1, 2) + le(8, 2) + "data" +
                           le(count, 4) + samples;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(wav) == wav.size();
}

// Every question answered No: the tool never waits for a user.
struct SilentDialogs : DialogProvider {
    MsgAnswer message(const QString&, const QString&, MsgIcon, MsgButtons buttons) override {
        return buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel ? MsgAnswer::Ok
                                                                            : MsgAnswer::No;
    }
    QString choose_open_file(const FileDialogRequest&) override { return {}; }
    QString choose_save_file(const FileDialogRequest&) override { return {}; }
};

// An idle hum, gears that rise in pitch, a horn, a start and a stop.
void fill_demo(Project& project, const QString& folder) {
    struct Demo {
        int slot;
        const char* name;
        double seconds, f0, f1;
    };
    const Demo demo[] = {{1, "start.wav", 1.5, 60, 140},        {2, "idle.wav", 2.0, 70, 70},
                         {7, "stop.wav", 1.2, 140, 50},         {39, "fg1.wav", 1.5, 90, 90},
                         {42, "fg2.wav", 1.5, 120, 120},        {45, "fg3.wav", 1.5, 150, 150},
                         {48, "fg4.wav", 1.5, 180, 180},        {51, "fg5.wav", 1.5, 210, 210},
                         {10, "horn-start.wav", 0.3, 440, 440}, {11, "horn.wav", 1.0, 440, 440},
                         {12, "horn-stop.wav", 0.3, 440, 300}};
    project.projektordner = folder + QLatin1Char('/');
    for (const Demo& d : demo) {
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(d.name);
        if (write_tone(path, d.seconds, d.f0, d.f1))
            project.slot(d.slot).filename = path;
    }
    project.slot(10).ausgang = 0x05;
}

// The offer to convert a 2.5 s stereo recording at 44,100 Hz, 16 bit, as the window shows it.
int convert_dialog_picture(const QString& out, int language) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("horn-from-phone.wav"));
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::vector<float> x(size_t(2.5 * 44100) * 2);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = float(0.4 * std::sin(2 * M_PI * 440 * double(i / 2) / 44100));
    SNDFILE* sf = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!sf)
        return 1;
    sf_writef_float(sf, x.data(), sf_count_t(x.size() / 2));
    sf_close(sf);

    TextTable texte;
    texte.apply_language(language);
    const QLocale locale(language == 1 ? QLocale::English
                                       : (language == 2 ? QLocale::French : QLocale::German));
    ConvertDialog dialog(texte, path, locale.decimalPoint().at(0), locale.groupSeparator().at(0));
    dialog.show();
    if (!dialog.decode())
        return 1;
    QApplication::processEvents();
    return dialog.grab().save(out) ? 0 : 1;
}

// The PNG files of two folders, pixel for pixel; prints every difference.
int same_pictures(const QString& first, const QString& second) {
    const QStringList filter{QStringLiteral("*.png")};
    QStringList names = QDir(first).entryList(filter, QDir::Files);
    for (const QString& name : QDir(second).entryList(filter, QDir::Files)) {
        if (!names.contains(name))
            names << name;
    }
    names.sort();
    int differing = 0;
    for (const QString& name : names) {
        const QImage a(QDir(first).filePath(name));
        const QImage b(QDir(second).filePath(name));
        QString why;
        if (a.isNull() || b.isNull())
            why = QStringLiteral("only in %1").arg(a.isNull() ? second : first);
        else if (a.size() != b.size())
            why = QStringLiteral("%1x%2 against %3x%4")
                      .arg(a.width())
                      .arg(a.height())
                      .arg(b.width())
                      .arg(b.height());
        else if (a.convertToFormat(QImage::Format_ARGB32) !=
                 b.convertToFormat(QImage::Format_ARGB32))
            why = QStringLiteral("pixels differ");
        if (why.isEmpty())
            continue;
        ++differing;
        qWarning("%s: %s", qPrintable(name), qPrintable(why));
    }
    return differing == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString command = args.value(1);
    const QStringList commands = {"project",        "screenshot", "config",   "preview",
                                  "convert-dialog", "diagnose",   "debugger", "same"};
    if (args.size() < 3 || !commands.contains(command) || (command == "same" && args.size() < 4)) {
        qWarning("usage: tonlotse-demo project DIR | screenshot OUT.png [LANGUAGE] [PAGE] | "
                 "config OUT.png [LANGUAGE] [TAB] | preview OUT.png [LANGUAGE] | "
                 "convert-dialog OUT.png [LANGUAGE] | diagnose OUT.png [LANGUAGE] | "
                 "debugger OUT.png [LANGUAGE] | same DIR1 DIR2");
        return 64;
    }
    if (command == "same")
        return same_pictures(args[2], args[3]);
    const int language = args.value(3, QStringLiteral("0")).toInt();
    if (command == "convert-dialog")
        return convert_dialog_picture(args[2], language);
    const int page = qBound(1, args.value(4, QStringLiteral("1")).toInt(), 5);
    const int tab = qBound(1, args.value(4, QStringLiteral("1")).toInt(), 6);

    QTemporaryDir program;
    QFile ini(program.filePath(QStringLiteral("soundmodul.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write(QStringLiteral("[SETTINGS]\r\nLANGUAGE=%1\r\n[RS232]\r\nPORT=1\r\n")
                  .arg(language)
                  .toLatin1());
    ini.close();

    SilentDialogs dialogs;
    MainWindowOptions options;
    options.program_folder = program.path();
    options.dialogs = &dialogs;
    options.use_system_ports = false;
    WindowSession session;
    MainWindow window(session, options);
    new ConfigEditor(session, window);
    auto* secondary = new SecondaryWindows(session, window);
    window.start();
    // The offscreen screen is small: the pictures show the window at its full size.
    window.fit_into(QSize(4000, 3000));

    if (command == "project") {
        const QString folder = QDir(args[2]).absolutePath();
        QDir().mkpath(folder);
        fill_demo(session.project(), folder);
        window.analyse_sounds();
        return session.commands().write_project(folder + QStringLiteral("/demo.skp")) ? 0 : 1;
    }
    if (command == "diagnose" || command == "debugger") {
        const bool diagnose = command == "diagnose";
        if (diagnose)
            secondary->open_diagnostics();
        else
            secondary->open_debugger();
        QApplication::processEvents();
        const QString name =
            diagnose ? QStringLiteral("frm_diagnose") : QStringLiteral("frm_usbtest");
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible())
                return w->grab().save(args[2]) ? 0 : 1;
        }
        return 1;
    }
    fill_demo(session.project(), program.path());
    window.analyse_sounds();
    if (command == "config" || command == "preview") {
        window.findChild<QTabBar*>(QStringLiteral("ts_1"))->setCurrentIndex(4);
        window.config_tabs()->setCurrentIndex(command == "preview" ? 5 : tab - 1);
        // Every row of the nautical page and its manual frame.
        if (auto* nautic = window.findChild<QAbstractButton*>(QStringLiteral("opt_nautic_typ(2)")))
            nautic->click();
        if (command == "preview") {
            window.findChild<QAbstractButton*>(QStringLiteral("cmd_vorhoeren_motor"))->click();
            window.findChild<QAbstractSlider*>(QStringLiteral("sld_vorhoeren_gas"))->setValue(180);
            // A few ticks of the preview, so that the chart's live line stands at the throttle.
            QEventLoop ticks;
            QTimer::singleShot(200, &ticks, &QEventLoop::quit);
            ticks.exec();
        }
        QApplication::processEvents();
        return window.grab().save(args[2]) ? 0 : 1;
    }
    window.findChild<QTabBar*>(QStringLiteral("ts_1"))->setCurrentIndex(page - 1);
    window.config_tabs()->setCurrentIndex(qBound(1, args.value(5, QStringLiteral("1")).toInt(), 6) -
                                          1);
    window.ts_1_Click();
    window.redraw_column_headings();
    QApplication::processEvents();
    return window.grab().save(args[2]) ? 0 : 1;
}

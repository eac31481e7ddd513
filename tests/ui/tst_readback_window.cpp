// The Schnittstelle menu's readback items against the kora8-sim program, clicked in the
// open menu: the verify tick kept in soundmodul.ini, taking over a module's configuration,
// and a backup with the status area's progress, finished or cancelled with its Cancel button.

#include "core/new_project.h"
#include "link/module_link.h"
#include "main_window_rig.h"
#include "sound/flash_image.h"
#include "support/file_bytes.h"
#include "support/sim_process.h"
#include "text/texts_readback.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

// A module whose configuration comes from `project` and whose slot 1 holds `sound` bytes.
QByteArray module_flash(Project project, qint64 sound) {
    // A 4 MiB image filled with 0xFF wherever the code below writes nothing.
    QByteArray flash(0x400000, char(0xFF));
    auto image = std::make_unique<FlashImage>();
    ConfigBlock block;
    FlashBuildOptions options;
    options.firmware_version = 130;
    // Only the configuration block's uploaded bytes are used from this build; they become the
    // module's configuration.
    load_flashbuffer(project, options, *image, block);
    QByteArray config = block.uploaded();
    // With a sound, the first 8 configuration bytes become a slot entry whose bytes 3..5 hold the
    // sound's last address big-endian: for sound = 3000 the end is 2999 = 0x000BB7, giving 0x00,
    // 0x0B, 0xB7.
    if (sound > 0) {
        const qint64 end = sound - 1;
        const char entry[8] = {0, 0, 0, char(end >> 16), char(end >> 8), char(end), 0x01, 0};
        config.replace(0, 8, QByteArray(entry, 8));
        // The sound bytes cycle through the 50 values 0x80..0xB1, so the data read back varies
        // from byte to byte.
        for (qint64 i = 0; i < sound; ++i)
            flash[i] = char(0x80 + (i % 50));
    }
    // The configuration is written after the sound bytes, so wherever the two ranges meet, the
    // configuration wins.
    flash.replace(config_block_address, config.size(), config);
    return flash;
}

class ModuleSim : public SimProcess {
public:
    // Runs kora8-sim from the build's bin folder with the flash file loaded; extra arguments, such
    // as a byte rate, are appended.
    ModuleSim(const QString& flash_file, const QStringList& extra = {})
        : SimProcess(QStringLiteral(TONLOTSE_BIN_DIR "/kora8-sim"),
                     QStringList{QStringLiteral("--load"), flash_file} + extra) {}
};

// Builds settings text with CRLF line ends: the language index and the simulator's device, then
// `extra` appended raw, which must bring its own CRLF.
QByteArray settings_for(const QString& device, int sprache, const char* extra = "") {
    return "[SETTINGS]\r\nLANGUAGE=" + QByteArray::number(sprache) +
           "\r\n[RS232]\r\nDEVICE=" + device.toLocal8Bit() + "\r\n" + extra;
}

} // namespace

class TestReadbackWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Writes the image into the test's temporary folder and returns an empty path when opening or
    // writing fails; the simulator then gets that empty path after --load.
    QString flash_file(const QString& name, const QByteArray& flash) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(flash) != flash.size())
            return {};
        return path;
    }

private slots:
    // VERIFY=1 sets both the menu tick and the link's verify flag on start; one click clears both,
    // and closing the window writes VERIFY=0 back to the settings file.
    void verify_tick_is_kept() {
        Project p;
        new_project(p);
        // A sound size of 0 leaves the flash without sound bytes or slot entry, holding only the
        // configuration.
        ModuleSim sim(flash_file(QStringLiteral("v.bin"), module_flash(p, 0)));
        MainWindowRig rig(settings_for(sim.device(), 0, "VERIFY=1\r\n").constData());
        rig.window->start();
        auto* tick = rig.find<QAction>(QStringLiteral("mnu_schnittstelle_pruefen"));
        QVERIFY(tick->isChecked());
        QVERIFY(rig.session.link().verify_after_upload());
        rig.click_in_interface_menu("mnu_schnittstelle_pruefen");
        QVERIFY(!tick->isChecked());
        QVERIFY(!rig.session.link().verify_after_upload());
        rig.window->close();
        QVERIFY(rig.settings_file().contains("VERIFY=0"));
    }

    void read_configuration_data() {
        QTest::addColumn<int>("sprache");
        QTest::addColumn<QString>("volume"); // the changed setting by its caption
        QTest::newRow("Deutsch") << 0 << "Lautstärke (%): 100 → 80";
        QTest::newRow("English") << 1 << "Volume (%): 100 → 80";
        QTest::newRow("Français") << 2 << "Volume (%) : 100 → 80";
    }
    void read_configuration() {
        QFETCH(int, sprache);
        QFETCH(QString, volume);
        Project p;
        new_project(p);
        // The module differs from a new project in two settings: CV149 = 80, which the expected
        // text names as the volume, and volume reduction 5, which the assertions find in CV223.
        p.set_txt_cv(149, 80);
        p.set_volume_reduction(5);
        ModuleSim sim(flash_file(QStringLiteral("c.bin"), module_flash(p, 0)));
        MainWindowRig rig(settings_for(sim.device(), sprache).constData());
        rig.window->start();
        // A freshly started window is unchanged, so the flag checked later shows that the read
        // marked the project.
        QVERIFY(!rig.session.project().projekt_changed);
        rig.click_in_interface_menu("mnu_konfiguration_lesen");
        // QTRY waits while the event loop turns, because the read finishes, and its message
        // appears, only after the menu click returns.
        QTRY_COMPARE(rig.dialogs.messages.size(), 1);
        const TextTable& t = rig.window->texte();
        QCOMPARE(rig.dialogs.messages[0].title, t(texts_readback::config_read_title));
        // The message lists the CVs that differ, and each data row expects the volume change shown
        // by its caption in that row's language.
        QVERIFY(rig.dialogs.messages[0].text.contains(QStringLiteral("CV149, CV223")));
        QVERIFY2(rig.dialogs.messages[0].text.contains(volume),
                 qPrintable(rig.dialogs.messages[0].text));
        QCOMPARE(rig.session.project().cv(149), 80);
        QCOMPARE(rig.session.project().cv(223), 5);
        QVERIFY(rig.session.project().projekt_changed);
        // The menu caption is checked after the read to show that the item still carries the
        // current language's text.
        QCOMPARE(rig.find<QAction>(QStringLiteral("mnu_konfiguration_lesen"))->text(),
                 t(texts_readback::menu_read_config));
    }

    // The name chosen becomes the backup's own folder. A folder that is not empty is
    // replaced only after a Yes, and then as a whole.
    void backup_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("earlier");     // the folder holds an earlier backup
        QTest::addColumn<bool>("replace_yes"); // the answer to the question
        QTest::newRow("finished") << false << false << false;
        QTest::newRow("cancelled") << true << false << false;
        QTest::newRow("not empty, kept") << false << true << false;
        QTest::newRow("not empty, replaced") << false << true << true;
    }
    void backup() {
        QFETCH(bool, cancel);
        QFETCH(bool, earlier);
        QFETCH(bool, replace_yes);
        Project p;
        new_project(p);
        // Paced at twice the real line's speed: 3,000 bytes keep the progress up for many probes.
        ModuleSim sim(flash_file(QStringLiteral("b.bin"), module_flash(p, 3000)),
                      {QStringLiteral("--byte-rate"), QStringLiteral("23040")});
        // Language 1 is English, so the proposed file name follows the English pattern checked
        // below.
        MainWindowRig rig(settings_for(sim.device(), 1).constData());
        rig.window->start();
        QTemporaryDir out;
        // The save answer is m.skp in `out`, and the backup goes into the folder m beside it,
        // named after that file.
        const QString folder = out.filePath(QStringLiteral("m"));
        // An earlier backup is simulated as a non-empty folder m holding one file; the queued
        // answer replies to the replace question the window then asks.
        if (earlier) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(test_files::write_bytes(folder + QStringLiteral("/old.skp"), "old"));
            rig.dialogs.answers << (replace_yes ? MsgAnswer::Yes : MsgAnswer::No);
        }
        rig.dialogs.save_answers << out.filePath(QStringLiteral("m.skp"));
        bool dialog_seen = false;
        QTimer probe;
        // Every 20 ms the probe looks for the progress bar past zero with Cancel shown; the first
        // such sighting sets dialog_seen, and in the cancel row it clicks Cancel whenever the
        // button is enabled.
        connect(&probe, &QTimer::timeout, [&] {
            auto* bar = rig.find<QProgressBar>(QStringLiteral("bar_uebertragung"));
            auto* button = rig.find<QPushButton>(QStringLiteral("cmd_transfer_cancel"));
            if (!bar->isVisible() || bar->value() <= 0 || !button->isVisible())
                return;
            dialog_seen = true;
            if (cancel && button->isEnabled())
                QTest::mouseClick(button, Qt::LeftButton);
        });
        probe.start(20);
        rig.click_in_interface_menu("mnu_soundmodul_sichern");
        // With an earlier folder, the replace question must appear before the test waits on the
        // busy state.
        if (earlier)
            QTRY_VERIFY(!rig.dialogs.messages.isEmpty());
        // The session stops being busy both after a finished backup and after a cancelled one.
        QTRY_VERIFY(!rig.session.busy().is_busy());
        probe.stop();
        // Hidden files are listed too, so files left behind by a cancel would show.
        const QStringList files =
            QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        const QStringList beside =
            QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Only the folder m may stand beside the save target: it stays when it held an earlier
        // backup or when the backup finished, and a cancelled fresh backup leaves nothing, not
        // even the folder.
        QCOMPARE(beside, earlier || !cancel ? QStringList{QStringLiteral("m")} : QStringList());
        const TextTable& t = rig.window->texte();
        // English: the proposal is "Backup <date> <time>" in the project folder.
        QCOMPARE(rig.dialogs.save_requests.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("/Backup \\d{4}-\\d\\d-\\d\\d "
                                                   "\\d\\d-\\d\\d-\\d\\d$"))
                     .match(rig.dialogs.save_requests[0].file_name)
                     .hasMatch(),
                 qPrintable(rig.dialogs.save_requests[0].file_name));
        if (earlier) {
            QCOMPARE(rig.dialogs.messages[0].buttons, MsgButtons::YesNo);
            QVERIFY(rig.dialogs.messages[0].text.contains(folder));
        }
        // When cancelled or refused, the old folder still holds only old.skp, and the replace
        // question is the only message; dialog_seen tells the cancelled row, where progress
        // showed, apart from the refused one, where it never did.
        if (cancel || (earlier && !replace_yes)) {
            QCOMPARE(dialog_seen, cancel);
            QCOMPARE(files, earlier ? QStringList{QStringLiteral("old.skp")} : QStringList());
            QCOMPARE(rig.dialogs.messages.size(), earlier ? 1 : 0);
        } else {
            QVERIFY(dialog_seen);
            // After a finished backup the folder holds the project file and one WAV for the single
            // sound in slot 1, and the closing message, the second one when a question came first,
            // names m.skp's full path.
            QCOMPARE(files, (QStringList{"m-01.wav", "m.skp"}));
            QCOMPARE(rig.dialogs.messages.size(), earlier ? 2 : 1);
            QCOMPARE(rig.dialogs.messages.last().title, t(texts_readback::backup_title));
            QVERIFY(rig.dialogs.messages.last().text.contains(folder + QStringLiteral("/m.skp")));
        }
        // Neither a cancel nor a refusal counts as a failed transfer.
        QVERIFY(!rig.session.link().transfer_failed());
    }
};

QTEST_MAIN(TestReadbackWindow)
#include "tst_readback_window.moc"

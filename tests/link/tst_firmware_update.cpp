// The firmware update against the software module, in-process, through QSerialPort on its
// pseudo-terminal.

#include "link/firmware_update.h"
#include "link/link_messages.h"
#include "link/module_link.h"
#include "link/module_search.h"
#include "link/qt_serial_port.h"
#include "sim/lib/kora8_sim.h"
#include "sound/flash_image.h"
#include "support/fake_frontend.h"
#include "support/file_bytes.h"
#include "support/firmware_frames.h"
#include "support/unanswered_timing.h"
#include "text/text_table.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using test_files::read_bytes;
using test_files::write_bytes;

const QString fixture = QStringLiteral(TONLOTSE_FIXTURES_DIR "/Firmware-Update.bin");
constexpr quint32 staging = 0x3F0000;
constexpr int staged_bytes = 28671; // the last decoded byte is never sent

// A module on a pseudo-terminal, the link that talks to it, and what the update works on.
struct Rig {
    Kora8Sim sim;
    QtSerialPort port;
    FakeFrontend frontend;
    BusyState busy;
    TextTable texte;
    FlashImage image;
    QString pfad_firmware = QStringLiteral("/start");
    ModuleLink link;

    // `setup` as an owner gives it; `offers_update`: the search's offer runs the update here.
    explicit Rig(LinkSetup setup = {}, bool offers_update = false)
        : link(port, frontend, busy, texte, with_update(std::move(setup), offers_update)) {}

    bool start() {
        if (!sim.start())
            return false;
        port.set_settings(QString::fromLatin1(ModuleLink::line_settings));
        link.module_at(sim.device_path(), 130);
        return true;
    }
    FirmwareUpdateResult run(const QString& path) {
        return firmware_update(link, {image, FirmwareKey{}, pfad_firmware}, path);
    }

private:
    LinkSetup with_update(LinkSetup setup, bool offers_update) {
        if (offers_update)
            setup.firmware_update = firmware_update_on(link, image, FirmwareKey{}, pfad_firmware);
        return setup;
    }
};

} // namespace

Q_DECLARE_METATYPE(FirmwareUpdateResult)

class TestFirmwareUpdate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void installs_the_fixture() {
        Rig rig;
        QVERIFY(rig.start());
        rig.frontend.answers = {MsgAnswer::Yes};
        QCOMPARE(rig.run(fixture), FirmwareUpdateResult::Installed);

        const QStringList frames = rig.sim.frame_lines();
        QCOMPARE(frames, firmware_update_frames(rig.image.bytes.mid(staging, 28672)));
        // The edges: the last write carries 19 bytes, the last read-back asks for 6.
        QVERIFY(frames[frames.size() - 458].startsWith(QStringLiteral("AA 05 3F 6F EC 13 ")));
        QCOMPARE(frames[frames.size() - 2], QStringLiteral("AA 07 3F 6F F9 06"));
        QCOMPARE(rig.sim.installs(), 1);

        // The module holds the image but its last byte, which stays erased.
        QCOMPARE(rig.sim.flash().read(staging, staged_bytes),
                 rig.image.bytes.mid(staging, staged_bytes));
        QCOMPARE(rig.sim.flash().at(staging + staged_bytes), quint8(0xFF));

        QCOMPARE(rig.frontend.messages.size(), 1);
        QCOMPARE(rig.frontend.messages[0].title, rig.texte[257]);
        QCOMPARE(rig.frontend.messages[0].icon, MsgIcon::Question);
        QCOMPARE(rig.frontend.messages[0].buttons, MsgButtons::YesNo);
        QCOMPARE(rig.frontend.messages[0].text, rig.texte[254] + QStringLiteral("\r\n\r\n") +
                                                    rig.texte[255] + QStringLiteral("\r\n") +
                                                    rig.texte[256]);
        const QStringList& st = rig.frontend.statuses;
        QVERIFY(st.contains(rig.texte[249]));
        QVERIFY(st.contains(rig.texte[250] + QStringLiteral("KORA-8 V1.30 ")));
        QVERIFY(st.contains(rig.texte[251] + QStringLiteral("0%")));
        QVERIFY(st.contains(rig.texte[251] + QStringLiteral("100%")));
        const QStringList tail = st.mid(st.indexOf(rig.texte[253]));
        QCOMPARE(tail, (QStringList{rig.texte[253], rig.texte[259], rig.texte[260], rig.texte[261],
                                    rig.texte[262], rig.texte[263]}));

        QVERIFY(!rig.busy.is_busy());
        QVERIFY(!rig.port.is_open());
        QVERIFY(!rig.frontend.wait_cursor);
        QVERIFY(!rig.link.transfer_failed());
        QCOMPARE(rig.link.module_port(), quint8(1));
        QCOMPARE(rig.link.firmware_version(), 130);
    }

    // Nothing is written before the question: only begin and the identification reach the
    // module, and the window is unlocked again.
    void cancellations_data() {
        QTest::addColumn<int>("length"); // of the file; -1 = no file chosen in the dialog
        QTest::addColumn<bool>("zeros"); // a file of zeros instead of the fixture
        QTest::addColumn<int>("status");
        QTest::addColumn<FirmwareUpdateResult>("result");
        QTest::addColumn<int>("questions");
        using R = FirmwareUpdateResult;
        QTest::newRow("one byte short") << 57343 << false << 252 << R::FileRejected << 0;
        QTest::newRow("empty file") << 0 << false << 252 << R::FileRejected << 0;
        QTest::newRow("check bytes differ") << 57344 << true << 252 << R::FileRejected << 0;
        QTest::newRow("question declined") << 60000 << false << 258 << R::Cancelled << 1;
        QTest::newRow("no file chosen") << -1 << false << 258 << R::Cancelled << 0;
    }
    void cancellations() {
        QFETCH(int, length);
        QFETCH(bool, zeros);
        QFETCH(int, status);
        QFETCH(FirmwareUpdateResult, result);
        QFETCH(int, questions);
        Rig rig;
        QVERIFY(rig.start());
        QTemporaryDir dir;
        QString path;
        if (length >= 0) {
            QByteArray bytes = zeros ? QByteArray(length, '\0') : read_bytes(fixture);
            bytes.resize(length, char(0x77));
            path = dir.filePath(QStringLiteral("fw.bin"));
            QVERIFY(write_bytes(path, bytes));
        }
        QCOMPARE(rig.run(path), result);

        QCOMPARE(rig.sim.frame_lines(), (QStringList{"AA 08 00", "AA 01"}));
        QCOMPARE(rig.frontend.statuses.last(), rig.texte[status]);
        QCOMPARE(rig.frontend.messages.size(), questions);
        QVERIFY(!rig.busy.is_busy());
        QVERIFY(!rig.port.is_open());
        QVERIFY(!rig.frontend.wait_cursor);
        QVERIFY(!rig.link.transfer_failed());
        QCOMPARE(rig.link.module_port(), quint8(1));
        QCOMPARE(rig.pfad_firmware, QStringLiteral("/start"));
    }

    // Cancel during each phase before the install command stops the update: end command, port
    // closed, the old firmware kept. Once the install command is next the button says it is too
    // late, and a cancel then changes nothing.
    void cancel_data() {
        QTest::addColumn<int>("phase"); // the status text at which Cancel is pressed
        QTest::addColumn<bool>("installed");
        QTest::newRow("erasing") << 259 << false;
        QTest::newRow("writing") << 260 << false;
        QTest::newRow("verifying") << 261 << false;
        QTest::newRow("installing") << 262 << true;
    }
    void cancel() {
        QFETCH(int, phase);
        QFETCH(bool, installed);
        Rig rig;
        QVERIFY(rig.start());
        rig.frontend.answers = {MsgAnswer::Yes};
        rig.frontend.on_status = [&](const QString& text) {
            if (text == rig.texte[phase])
                rig.link.request_cancel();
        };
        const FirmwareUpdateResult result = rig.run(fixture);

        QCOMPARE(rig.sim.installs(), installed ? 1 : 0);
        QCOMPARE(rig.link.transfer_cancelled(), !installed);
        QVERIFY(!rig.link.transfer_failed());
        QVERIFY(!rig.busy.is_busy());
        QVERIFY(!rig.port.is_open());
        QVERIFY(!rig.frontend.wait_cursor);
        QCOMPARE(rig.frontend.cancel_offers.last(), CancelOffer::none);
        if (installed) {
            QCOMPARE(result, FirmwareUpdateResult::Installed);
            QVERIFY(rig.frontend.cancel_offers.contains(CancelOffer::too_late));
        } else {
            QCOMPARE(result, FirmwareUpdateResult::Cancelled);
            QCOMPARE(rig.sim.frame_lines().last(), QStringLiteral("AA 08 01"));
            QVERIFY(rig.frontend.statuses.last().startsWith(rig.texte[258]));
            QVERIFY(!rig.frontend.cancel_offers.contains(CancelOffer::too_late));
        }
    }

    // Also: the other edition shows only the version text of the identification.
    void dialog_choice_remembers_its_folder() {
        LinkSetup norvatec;
        norvatec.norvatec = true;
        Rig rig(norvatec);
        QVERIFY(rig.start());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chosen.bin"));
        QVERIFY(write_bytes(path, read_bytes(fixture)));
        rig.frontend.open_answers = {path};
        QCOMPARE(rig.run(QString()), FirmwareUpdateResult::Cancelled); // question: No
        QCOMPARE(rig.pfad_firmware, dir.path());
        QCOMPARE(rig.frontend.messages.size(), 1);
        QVERIFY(rig.frontend.statuses.contains(rig.texte[250] + QStringLiteral("V1.30 ")));
    }

    // Every fault ends in one error report; nothing follows the faulty exchange on the wire,
    // and the image is never installed.
    void faults_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("last_frame"); // the start of the last frame the module got
        QTest::addColumn<int>("reason");         // text after #265, or #268 alone
        QTest::newRow("begin unanswered") << "begin:1:silent"
                                          << "AA 08 00" << 266;
        QTest::newRow("line closed at identification") << "ident:1:close"
                                                       << "AA 01" << 266;
        QTest::newRow("identification echo") << "ident:1:echo"
                                             << "AA 01" << 267;
        QTest::newRow("erase echo") << "erase:2:echo"
                                    << "AA 03 3F 20 00" << 267;
        QTest::newRow("write unanswered") << "write:100:silent"
                                          << "AA 05 3F 16 6E 3A" << 266;
        QTest::newRow("last write echo") << "write:495:echo"
                                         << "AA 05 3F 6F EC 13" << 267;
        QTest::newRow("read-back differs") << "read:3:checksum"
                                           << "AA 07 3F 00 7E 3F" << 268;
        QTest::newRow("last read-back differs") << "read:456:checksum"
                                                << "AA 07 3F 6F F9 06" << 268;
        QTest::newRow("read-back unanswered") << "read:1:silent"
                                              << "AA 07 3F 00 00 3F" << 266;
    }
    void faults() {
        QFETCH(QString, fault);
        QFETCH(QString, last_frame);
        QFETCH(int, reason);
        Rig rig;
        if (reason == 266)
            rig.link.set_timing(unanswered_timing());
        const auto spec = kora8::FaultSpec::parse(fault);
        QVERIFY(spec);
        rig.sim.add_fault(*spec);
        QVERIFY(rig.start());
        rig.frontend.answers = {MsgAnswer::Yes};
        QCOMPARE(rig.run(fixture), FirmwareUpdateResult::Failed);

        const QString expected =
            reason == 268 ? rig.texte[268]
                          : rig.texte[265] + QStringLiteral("\r\n\r\n") + rig.texte[reason];
        QList<FakeFrontend::Message> errors;
        for (const auto& m : rig.frontend.messages) {
            if (m.title == rig.texte[289])
                errors.append(m);
        }
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0].text, expected);
        QVERIFY(rig.sim.frame_lines().last().startsWith(last_frame));
        QCOMPARE(rig.sim.installs(), 0);
        QVERIFY(rig.link.transfer_failed());
        QCOMPARE(rig.link.module_port(), quint8(0));
        QVERIFY(!rig.port.is_open());
        QVERIFY(!rig.busy.is_busy());
        QCOMPARE(rig.frontend.statuses.last(), link_messages::reconnect_status(rig.texte));
    }

    // The search's offer runs the update with the file beside the program; when that file is
    // missing no dialog is shown and the update is cancelled as a bad file.
    void search_offer_runs_the_update() {
        LinkSetup missing_file;
        missing_file.firmware_file = QStringLiteral("/nonexistent/Firmware-Update.bin");
        Rig rig(missing_file, true);
        rig.sim.set_firmware_version(109);
        QVERIFY(rig.start());
        rig.link.forget_module();
        rig.frontend.answers = {MsgAnswer::Yes};
        rig.frontend.open_answers = {fixture}; // would be taken if a dialog were shown
        mnu_schnittstelle_suchen_Click(rig.link);

        QCOMPARE(rig.link.firmware_version(), 130);
        QCOMPARE(rig.link.module_port(), quint8(1));
        QCOMPARE(rig.frontend.statuses.last(), rig.texte[252]);
        QCOMPARE(rig.frontend.open_answers.size(), 1);
        QCOMPARE(rig.frontend.messages.size(), 1); // the offer alone
        QCOMPARE(rig.sim.frame_lines(), (QStringList{"AA 01", "AA 08 00", "AA 01"}));
        QVERIFY(!rig.busy.is_busy());
    }

    // Started with no port known, the update searches; the search's offer for old firmware
    // does not start a second update inside the first.
    void search_from_the_update_runs_one_update() {
        LinkSetup offered;
        offered.firmware_file = fixture;
        Rig rig(offered, true);
        rig.sim.set_firmware_version(109);
        QVERIFY(rig.start());
        rig.link.forget_module();
        rig.frontend.answers = {MsgAnswer::Yes, MsgAnswer::No}; // the offer, the question
        QCOMPARE(rig.run(fixture), FirmwareUpdateResult::Cancelled);

        QCOMPARE(rig.sim.frame_lines(), (QStringList{"AA 01", "AA 08 00", "AA 01"}));
        QCOMPARE(rig.frontend.messages.size(), 2);
        QCOMPARE(rig.frontend.messages[1].title, rig.texte[257]);
        QCOMPARE(rig.link.firmware_version(), 130);
        // The next search offers the update again, and Yes runs it.
        rig.link.forget_module();
        rig.frontend.answers = {MsgAnswer::Yes, MsgAnswer::No};
        mnu_schnittstelle_suchen_Click(rig.link);
        QCOMPARE(rig.frontend.messages.size(), 4);
        QCOMPARE(rig.frontend.messages[3].title, rig.texte[257]);
    }
};

QTEST_GUILESS_MAIN(TestFirmwareUpdate)
#include "tst_firmware_update.moc"

/*
 * Runs `tonlotse-cli check` and `image` as a separate process on projects that `write_project`
 * saves into a temporary folder, then checks exit status, stdout, stderr and the files written.
 * `project_with` and `golden_project` build and save projects, and `read_back` loads one through
 * `ProjectCommands`. `image_bytes` derives every byte of `config.bin` independently: slot entries,
 * CVs and the step table. It starts from the CV values the reader produces, not from the values
 * the writer was given. All tests share one temporary folder that lives for the whole run, so file
 * names are chosen not to clash between tests.
 */
#include "core/new_project.h"
#include "core/project.h"
#include "core/project_commands.h"
#include "core/project_file_writer.h"
#include "core/settings.h"
#include "sound/test_wav.h"
#include "support/cli_run.h"
#include "support/fake_frontend.h"
#include "text/text_table.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// num / den to the nearest whole number, halves to the even neighbour.
int half_even(int num, int den) {
    // Works only for positive arguments, which every caller here passes. Example: 16065 / 126
    // gives q = 127 and a remainder of 63, so twice_rem = 126 equals den and the odd q rounds up
    // to 128.
    const int q = num / den;
    const int twice_rem = 2 * (num % den);
    return twice_rem > den || (twice_rem == den && q % 2) ? q + 1 : q;
}

// The CVs the block carries exactly as stored.
bool stored_as_is(int cv) {
    // `image_bytes` copies each CV accepted here unchanged into config byte cv + 412; the CVs it
    // rejects are either converted values or left at zero.
    return cv == 100 || (cv >= 102 && cv <= 142) || (cv >= 146 && cv <= 148) ||
           (cv >= 150 && cv <= 157) || (cv >= 160 && cv <= 173) || cv == 218 || cv == 220 ||
           cv == 221 || (cv >= 226 && cv <= 233) || cv == 254;
}

} // namespace

// `tonlotse-cli check` and `image`, run as the real program on projects written by the model.
class TestCliSound : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Passed to both `write_project` and `ProjectCommands`, so writing and reading use the same
    // table.
    TextTable texte_;

    // Puts a file name inside this test's temporary folder, where the CLI also runs.
    QString in_dir(const QString& name) const { return dir_.filePath(name); }
    QString fixture(const QString& name) const {
        // Read-only WAV samples shipped with the tests, as opposed to files the tests generate.
        return QStringLiteral(TONLOTSE_FIXTURES_DIR "/wav/") + name;
    }

    // Runs the real CLI with the temporary folder as its working directory.
    CliRun cli(const QStringList& args) { return run_tonlotse_cli(dir_.path(), args); }

    static QByteArray bytes(const QString& path) {
        // A missing file reads as an empty array, so a missing output fails the comparison that
        // follows instead of aborting the test.
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // A new project with recordings in the given slots, saved as `name`. (Slots 3 to 6 carry
    // the copies for older readers in the file and are not used here.)
    QString project_with(const QString& name, const QMap<int, QString>& files) {
        // Starts from `new_project` defaults, so only the slot file names differ between projects.
        Project p;
        new_project(p);
        for (auto it = files.begin(); it != files.end(); ++it)
            p.slot(it.key()).filename = it.value();
        FakeFrontend frontend;
        const QString path = in_dir(name);
        // A failed write only warns; the path is still returned and the CLI then meets a missing
        // project.
        if (!write_project(p, path, frontend, texte_))
            qWarning() << "cannot write" << path;
        return path;
    }

    // The project as every reader of the file sees it.
    Project read_back(const QString& path) {
        // Loads into a fresh default project, so every CV the file does not set keeps its
        // `new_project` value.
        Project p;
        new_project(p);
        Settings settings;
        FileDialogState dialog;
        FakeFrontend frontend;
        ProjectCommands(p, settings, dialog, frontend, texte_).read_project(path);
        return p;
    }

    // Two recordings and the settings of the worked step-table example.
    QString golden_project() {
        // Slot 1: 10 samples at 22050 Hz.
        test_wav::write_mono(in_dir("g1.wav"), 10, 22050);
        test_wav::Spec s;
        s.rate = 11025; // ends right after its chunk
        // Slot 40: 5 samples at 11025 Hz, written through a `Spec` rather than `write_mono`.
        test_wav::write(in_dir("g40.wav"), test_wav::bytes(s, test_wav::pattern(5, 9)));

        Project p;
        new_project(p);
        p.slot(1).filename = in_dir("g1.wav");
        p.slot(1).ausgang = 3;
        p.slot(1).mode = 2;
        p.slot(40).filename = in_dir("g40.wav");
        p.slot(40).mode = 3;
        // N = 128, D = 5, H = 3 for the step table that `image_bytes` works out.
        p.set_txt_cv(254, 128);
        p.set_txt_cv(102, 5);
        p.set_txt_cv(103, 3);
        p.set_fg_vw(0);
        p.set_fg_rw(0);
        // Together with CV 149 these feed the converted values 210 to 215 and 149 that
        // `image_bytes` expects.
        p.set_txt_cv(234, 100);
        p.set_txt_cv(235, 200);
        p.set_txt_cv(244, 100);
        p.set_txt_cv(245, 150);
        p.set_txt_cv(149, 50);
        p.set_chk_cv100(7, true);
        p.set_nautic_type(1);
        p.set_nautic_list(0, 2); // additional sound 3, code 67
        p.set_nautic_memory(0, true);
        p.set_light_flicker(2);
        p.set_volume_reduction(3);
        p.set_neutral_position(4);
        FakeFrontend frontend;
        write_project(p, in_dir("golden.skp"), frontend, texte_);
        return in_dir("golden.skp");
    }

private slots:
    // Every test writes into this folder, so nothing else can run without it.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void check_lists_the_placed_slots() {
        // The fourth column of the output is the sample count and the fifth the rate.
        QVERIFY(test_wav::write_mono(in_dir("a.wav"), 1000, 22050));
        QVERIFY(test_wav::write_mono(in_dir("b.wav"), 500, 11025));
        const QString skp = project_with("ok.skp", {{1, in_dir("a.wav")}, {7, in_dir("b.wav")}});
        const CliRun run = cli({"check", skp});
        QCOMPARE(run.exit_code, 0);
        // Each slot starts one past the previous end, and end = start + length: 0 + 1000 = 1000,
        // then 1001 + 500 = 1501. `used_bytes` is the sum of the lengths, 1500.
        QCOMPARE(run.out, QByteArray("1\t0\t1000\t1000\t22050\n"
                                     "7\t1001\t1501\t500\t11025\n"
                                     "used_bytes\t1500\n"));
        QCOMPARE(run.err, QString());
    }

    // Three ways to lose slot 2: a missing file, a stereo file and an unsupported rate. Each row
    // gives the text stderr must contain.
    void check_reports_dropped_recordings_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << in_dir("gone.wav")
                                 << "Dateifehler: Die Datei '" + in_dir("gone.wav") +
                                        "' im Sound-Slot #2";
        QTest::newRow("stereo") << fixture("cd-quality-stereo.wav")
                                << "Ungültiges Format der Datei: Die Datei '" +
                                       fixture("cd-quality-stereo.wav") +
                                       "' liegt nicht im Mono-Format vor!\n\n";
        QTest::newRow("8000 Hz") << fixture("mono-8bit-8k.wav") << "Samplerate (8000 Hz)";
    }
    void check_reports_dropped_recordings() {
        QFETCH(QString, file);
        QVERIFY(test_wav::write_mono(in_dir("a.wav"), 1000, 22050));
        // The dropped slot sits between two good ones, so the output shows whether later slots are
        // still placed.
        const QString skp = project_with(
            "bad.skp", {{1, in_dir("a.wav")}, {2, file}, {7, fixture("horn-11k.wav")}});
        const CliRun run = cli({"check", skp});
        // Exit status 1 means problems were reported but a listing was still printed.
        QCOMPARE(run.exit_code, 1);
        // The second pass goes on past the slot the first one stopped at.
        QCOMPARE(run.out, QByteArray("1\t0\t1000\t1000\t22050\n"
                                     "7\t1001\t9821\t8820\t11025\n"
                                     "used_bytes\t9820\n"));
        QFETCH(QString, message);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    // Malformed command lines, each of which must end with usage status 64 before any project is
    // read.
    void usage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("check without project") << QStringList{"check"};
        QTest::newRow("image without folder") << QStringList{"image", "p.skp"};
        QTest::newRow("image, bad firmware")
            << QStringList{"image", "p.skp", "out", "--firmware-version", "x"};
        QTest::newRow("image, firmware without number")
            << QStringList{"image", "p.skp", "out", "--firmware-version"};
    }
    void usage() {
        QFETCH(QStringList, args);
        QCOMPARE(cli(args).exit_code, 64);
    }

    // An unreadable project gives status 1, not the usage status 64.
    void refused_project() { QCOMPARE(cli({"check", in_dir("no-such.skp")}).exit_code, 1); }

    // Every byte of the three files, worked out from the rules rather than taken from the
    // builder.
    void image_bytes_data() {
        // Only byte 6 of slot 1's entry depends on the firmware option; with no option the bytes
        // are the same as for version 130.
        QTest::addColumn<QStringList>("firmware");
        QTest::addColumn<int>("byte6");
        QTest::newRow("default firmware") << QStringList{} << 0x83;
        QTest::newRow("firmware 1.30") << QStringList{"--firmware-version", "130"} << 0x83;
        QTest::newRow("firmware 1.09") << QStringList{"--firmware-version", "109"} << 0x07;
    }
    void image_bytes() {
        QFETCH(QStringList, firmware);
        QFETCH(int, byte6);
        const QString skp = golden_project();
        const QString out = in_dir("out-" + QString::number(byte6));
        // Each firmware row writes to its own output folder, named after the expected byte.
        const CliRun run = cli(QStringList{"image", skp, out} + firmware);
        QVERIFY2(run.exit_code == 0, qPrintable(run.err));

        // sound.bin: 10 samples and the byte after them, then 5 samples and silence.
        QCOMPARE(bytes(out + "/sound.bin"),
                 test_wav::pattern(10) + '\xEE' + test_wav::pattern(5, 9) + '\x80');

        const QByteArray config = bytes(out + "/config.bin");
        QCOMPARE(config.size(), 1536);
        QByteArray expected(1536, '\0');
        auto put = [&](int offset, int value) { expected[offset] = char(value); };
        // Slots have 8-byte entries at (n - 1) × 8; unused slots 38 to 52 carry 4 in byte 7 and
        // slots 53 to 62 carry 8.
        for (int n = 38; n <= 52; ++n)
            put((n - 1) * 8 + 7, 4);
        for (int n = 53; n <= 62; ++n)
            put((n - 1) * 8 + 7, 8);
        // Slot 1: end 10 in byte 5, byte 7 = 2 from its mode.
        const QList<int> e1{0, 0, 0, 0, 0, 10, byte6, 2};
        // Slot 40 starts at 11, one past slot 1's end, and ends at 11 + 5 = 16. Byte 7 is the 4 of
        // its slot group plus mode 3.
        const QList<int> e40{0, 0, 11, 0, 0, 16, 0, 4 + 3};
        for (int i = 0; i < 8; ++i) {
            put(i, e1[i]);
            put(39 * 8 + i, e40[i]);
        }

        // The expected CVs come from the file as read back, so they follow the reader's defaults
        // rather than guessed values.
        const Project stored = read_back(skp);
        QCOMPARE(stored.cv(254), 128);
        QCOMPARE(stored.cv(224), 0);
        // CV n lands at byte n + 412, so CVs 100 to 277 fill bytes 512 to 689.
        for (int cv = 100; cv <= 277; ++cv) {
            if (stored_as_is(cv))
                put(cv + 412, stored.cv(cv));
        }
        const int pulse = 160;
        // These CVs are not copied but replaced by these fixed results for the golden settings; CV
        // 101 keeps its stored bits with bit 3 forced on.
        const QMap<int, int> converted{
            {101, (stored.cv(101) & ~0x08) | 0x08},
            {143, 1},
            {144, 3},
            {145, 0},
            {149, 55},
            {210, 190},
            {211, 255},
            {212, 160},
            {213, 190},
            {214, 47},
            {215, 120},
            {216, 1},
            {217, 8},
            {222, 115},
            {223, 15},
            {255, 123},
            {256, 133},
            {261, 150},
            {262, pulse},
            {263, pulse},
            {264, pulse},
        };
        // Written after the straight copies, so a converted value wins wherever the two would
        // overlap.
        for (auto it = converted.begin(); it != converted.end(); ++it)
            put(it.key() + 412, it.value());
        // Robbe/Futaba V2: pairs of the first 16 positions reversed.
        for (int j = 0; j < 8; ++j) {
            // For example, CVs 180 and 181 land where CVs 194 and 195 would, at bytes 606 and 607.
            put(180 + 2 * (7 - j) + 412, stored.cv(180 + 2 * j));
            put(181 + 2 * (7 - j) + 412, stored.cv(181 + 2 * j));
        }
        // CVs 196 to 203 follow the reversed block unchanged.
        for (int e = 16; e < 24; ++e)
            put(180 + e + 412, stored.cv(180 + e));
        QCOMPARE(stored.cv(180), 67 + 16);

        // Step table: N = 128, D = 5, H = 3, one gear each way.
        for (int p = 0; p < 256; ++p) {
            // Bytes 1024 + p hold the sound for position p, and bytes 1280 + p its rate. Positions
            // not caught below keep sound 39 at rate 135.
            int sound = 39, rate = 135;
            // The nine positions around N = 128 use sound 2, and the two positions next to them
            // use sound 53, matching converted CVs 255 = 123 and 256 = 133.
            if (p >= 124 && p <= 132)
                sound = 2;
            else if (p == 123 || p == 133)
                sound = 53;
            else if (p >= 138) // Z = 100 + (p - 137) × 100 / 119
                rate = half_even(16065, 119 + p - 137);
            else if (p <= 118) // Z = 100 + (119 - p) × 50 / 120
                rate = half_even(32400, 240 + 119 - p);
            put(1024 + p, sound);
            put(1280 + p, rate);
        }
        // Compares byte by byte so that a failure names the first wrong offset with both values.
        for (int off = 0; off < 1536; ++off) {
            if (config[off] != expected[off])
                QFAIL(qPrintable(QStringLiteral("offset %1: %2, expected %3")
                                     .arg(off)
                                     .arg(quint8(config[off]))
                                     .arg(quint8(expected[off]))));
        }
        QCOMPARE(quint8(config[1280 + 144]), 128); // 127.5 to the even neighbour
        QCOMPARE(quint8(config[1280 + 188]), 94);  // 94.5 likewise

        QByteArray log;
        // The log has one CRLF line per position, "p, sound, rate" separated by tabs, taken from
        // the expected step table.
        for (int p = 0; p < 256; ++p)
            log += QByteArray::number(p) + '\t' + QByteArray::number(quint8(expected[1024 + p])) +
                   '\t' + QByteArray::number(quint8(expected[1280 + p])) + "\r\n";
        QCOMPARE(bytes(out + "/fahrstufen.log"), log);
    }

    // A refused recording still gives the three files, without it, and exit status 1.
    void image_with_a_refused_recording() {
        QVERIFY(test_wav::write_mono(in_dir("a.wav"), 20, 22050));
        const QString skp =
            project_with("refused.skp", {{1, fixture("mono-16bit-22k.wav")}, {2, in_dir("a.wav")}});
        const QString out = in_dir("refused-out");
        const CliRun run = cli({"image", skp, out});
        QCOMPARE(run.exit_code, 1);
        QVERIFY(run.err.contains("(16 Bit)"));
        // Only slot 2's 20 samples and the byte after them; nothing of slot 1.
        QCOMPARE(bytes(out + "/sound.bin"), test_wav::pattern(20) + '\xEE');
        QCOMPARE(bytes(out + "/config.bin").size(), 1536);
        // The step-table log still has all 256 positions.
        QCOMPARE(bytes(out + "/fahrstufen.log").count("\r\n"), 256);
    }
};

QTEST_GUILESS_MAIN(TestCliSound)
#include "tst_cli_sound.moc"

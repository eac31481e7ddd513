/*
 * Tests ProfileFile, which reads and writes INI-style profile files, together with the
 * leading_digits parser and the path helpers used by file readers. A ProfileFile is filled with
 * parse or load, read with value, has_key and has_section, changed with set_value or add_missing,
 * and written with to_bytes or save. Section and key lookups ignore case, lines the calls do not
 * touch are written back unchanged, and the output always uses CRLF. The code page of the output
 * depends on whether all values fit Windows-1252. leading_digits is checked for QString and
 * Latin-1 byte input, which must give the same result.
 */
#include "core/leading_digits.h"
#include "core/path_helpers.h"
#include "core/profile_file.h"

#include <QTemporaryDir>
#include <QtTest>

// Profile files with the semantics of the Windows profile functions, and the small helpers
// every file reader uses.
class TestProfileFile : public QObject {
    Q_OBJECT

private slots:
    void lookup_ignores_case_and_takes_the_first() {
        ProfileFile f;
        // The input mixes LF and CRLF and has a key before any section; the second "sound01"
        // section repeats the first one in a different case and must not win.
        f.parse("x=outside\n[Sound01]\r\n  Filename = a.wav  \r\n[sound01]\nFILENAME=b.wav\n"
                "[CV]\nCV100\nCV101=\n");
        QCOMPARE(f.value(QStringLiteral("SOUND01"), QStringLiteral("filename")),
                 QStringLiteral("a.wav"));
        // A line without '=' gives an empty value, and a key with an empty value still counts as
        // present.
        QVERIFY(f.value(QStringLiteral("CV"), QStringLiteral("CV100")).isEmpty());
        QVERIFY(f.has_key(QStringLiteral("cv"), QStringLiteral("cv101")));
        QVERIFY(!f.has_key(QStringLiteral("CV"), QStringLiteral("CV102")));
        QVERIFY(!f.has_section(QStringLiteral("SOUND02")));
        QVERIFY(f.value(QStringLiteral("SOUND02"), QStringLiteral("X")).isEmpty());
    }

    // Replaced where it stands, appended at the end of its section (before blank lines), new
    // sections at the end; everything else byte for byte, written with CRLF.
    void writing_keeps_other_lines() {
        ProfileFile f;
        f.parse("; note\n[A]\nk=1\nKeep = me \n\n[B]\nz=9\n");
        // Section "a" and key "K" match "[A]" and "k" regardless of case, and the key keeps its
        // stored spelling in the output.
        f.set_value(QStringLiteral("a"), QStringLiteral("K"), QStringLiteral("2"));
        // The CRLF inside the value is written as two blanks, so one value cannot spread over
        // several lines.
        f.set_value(QStringLiteral("A"), QStringLiteral("new"), QStringLiteral("line\r\nbreak"));
        f.set_value(QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("3"));
        // Setting a key to the value it already has leaves its line as it was.
        f.set_value(QStringLiteral("B"), QStringLiteral("z"), QStringLiteral("9"));
        QCOMPARE(f.to_bytes(),
                 QByteArray("; note\r\n[A]\r\nk=2\r\nKeep = me \r\nnew=line  break\r\n"
                            "\r\n[B]\r\nz=9\r\n[C]\r\nc=3\r\n"));
    }

    void values_are_cut_data() {
        QTest::addColumn<int>("limit");
        QTest::newRow("project") << int(ProfileFile::project_value_limit);
        QTest::newRow("settings") << int(ProfileFile::settings_value_limit);
    }
    void values_are_cut() {
        QFETCH(int, limit);
        // The limit is passed to the constructor; a 1000-character value must come back cut to
        // exactly that many characters.
        ProfileFile f(limit);
        f.parse("[S]\nk=" + QByteArray(1000, 'v') + "\n");
        QCOMPARE(f.value(QStringLiteral("S"), QStringLiteral("k")).size(), limit);
    }

    // Windows-1252 both ways, the bytes 0x80..0x9F included; UTF-8 only behind a BOM.
    void code_page() {
        ProfileFile f;
        f.parse("[S]\nk=\xE4\x80\x96\x81\n");
        QCOMPARE(f.value(QStringLiteral("S"), QStringLiteral("k")),
                 QStringLiteral("\u00e4\u20ac\u2013\u0081"));
        // Writing back unchanged content gives the same bytes, with only the line ends changed to
        // CRLF.
        QCOMPARE(f.to_bytes(), QByteArray("[S]\r\nk=\xE4\x80\x96\x81\r\n"));
        // A text outside the page: the whole file as UTF-8 behind a mark, nothing replaced.
        f.set_value(QStringLiteral("S"), QStringLiteral("j"), QStringLiteral("\u4e2d"));
        // When the file switches to UTF-8, the existing value k is encoded again as UTF-8 as well,
        // and the mark goes at the very start.
        QCOMPARE(f.to_bytes(),
                 QByteArray("\xEF\xBB\xBF[S]\r\nk=\xC3\xA4\xE2\x82\xAC\xE2\x80\x93\xC2\x81\r\n"
                            "j=\xE4\xB8\xAD\r\n"));
        ProfileFile back;
        back.parse(f.to_bytes());
        QCOMPARE(back.value(QStringLiteral("S"), QStringLiteral("j")), QStringLiteral("\u4e2d"));
        // Back within the page, the file is Windows-1252 again.
        f.set_value(QStringLiteral("S"), QStringLiteral("j"), QStringLiteral("x"));
        QCOMPARE(f.to_bytes(), QByteArray("[S]\r\nk=\xE4\x80\x96\x81\r\nj=x\r\n"));
        f.parse("\xEF\xBB\xBF[S]\nk=\xC3\xA4\n");
        QCOMPARE(f.value(QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("\u00e4"));
        // Behind the mark but no UTF-8: the file stays Windows-1252, byte for byte.
        f.parse("\xEF\xBB\xBF\n[S]\nk=\xE4\n");
        QCOMPARE(f.value(QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("\u00e4"));
        // The mark stays in the output when the file is kept as Windows-1252.
        QCOMPARE(f.to_bytes(), QByteArray("\xEF\xBB\xBF\r\n[S]\r\nk=\xE4\r\n"));
    }

    // As the Windows profile functions read: one pair of matching quotes comes off.
    void quotes_around_values_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("value");
        // Each row gives the raw line after "k=" handling and the value expected back from
        // value().
        QTest::newRow("double") << QByteArray("k=\"KORA-8 Tonlotse V1.30\"")
                                << "KORA-8 Tonlotse V1.30";
        QTest::newRow("single") << QByteArray("k='7'") << "7";
        QTest::newRow("blanks outside") << QByteArray("k = \"7\" ") << "7";
        QTest::newRow("one pair only") << QByteArray("k=\"\"7\"\"") << "\"7\"";
        QTest::newRow("not matching") << QByteArray("k=\"7'") << "\"7'";
        QTest::newRow("lone quote") << QByteArray("k=\"") << "\"";
        QTest::newRow("empty pair") << QByteArray("k=''") << "";
    }
    void quotes_around_values() {
        QFETCH(QByteArray, line);
        ProfileFile f;
        f.parse("[S]\n" + line + "\n");
        QTEST(f.value(QStringLiteral("S"), QStringLiteral("k")), "value");
    }

    // Only keys and sections that are missing in the receiver are taken; a key that exists, even
    // in another case, keeps the receiver's value.
    void add_missing_takes_only_what_is_missing() {
        ProfileFile mine;
        mine.parse("[A]\nk=mine\n\n");
        ProfileFile theirs;
        theirs.parse("lost=1\n[a]\nK=theirs\n; why\nextra=1\n[Z]\nz=2\n");
        mine.add_missing(theirs);
        // The key before any section ("lost") is dropped, the comment above the missing key
        // travels with it, and both go before the receiver's blank line; section Z is appended
        // whole.
        QCOMPARE(mine.to_bytes(),
                 QByteArray("[A]\r\nk=mine\r\n; why\r\nextra=1\r\n\r\n[Z]\r\nz=2\r\n"));
    }

    // A file carried into itself (a save in place) gains nothing; a line it holds twice stays
    // twice.
    void add_missing_from_the_same_file_changes_nothing() {
        const QByteArray bytes("; top\r\n[A]\r\n; note\r\nk=1\r\n; note\r\n\r\n[B]\r\n; b\r\n");
        ProfileFile mine;
        mine.parse(bytes);
        ProfileFile same;
        same.parse(bytes);
        // Two rounds make sure that merging stays unchanged when it is repeated, including the
        // duplicated "; note" lines.
        for (int round = 0; round < 2; ++round)
            mine.add_missing(same);
        QCOMPARE(mine.to_bytes(), bytes);
    }

    void save_and_load() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.ini"));
        ProfileFile f;
        // Loading a file that does not exist fails and leaves the object usable for writing.
        QVERIFY(!f.load(path));
        f.set_value(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
        QVERIFY(f.save(path));
        ProfileFile g;
        QVERIFY(g.load(path));
        QCOMPARE(g.value(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("v"));
        // Saving into a folder that does not exist fails, and the directory check afterwards
        // confirms no extra file was left behind.
        QVERIFY(!f.save(dir.filePath(QStringLiteral("missing/f.ini"))));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("f.ini")});
    }

    void leading_digits_rule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "123" << 123;
        QTest::newRow("empty") << "" << 0;
        // Blanks are skipped even between digits, and reading stops at the first other character,
        // so " 1 2x" gives 12.
        QTest::newRow("blanks skipped") << " 1 2x" << 12;
        QTest::newRow("letters") << "abc" << 0;
        // A sign is not a digit, so "-5" gives 0.
        QTest::newRow("sign") << "-5" << 0;
        QTest::newRow("decimals cut") << "7,5" << 7;
        // Values too large for an int stop at 2147483647 instead of overflowing.
        QTest::newRow("saturates") << "123456789012345" << 2147483647;
    }
    void leading_digits_rule() {
        QFETCH(QString, text);
        QTEST(leading_digits(text), "value");
        QTEST(leading_digits(text.toLatin1()), "value");
    }

    void path_parts_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ordner");
        QTest::addColumn<QString>("file_part");
        QTest::newRow("full") << "/proj/a.wav"
                              << "/proj/"
                              << "a.wav";
        // The folder part ends with the last '/' and includes it; without a '/' it is empty and
        // the whole text is the file part.
        QTest::newRow("bare name") << "a.wav"
                                   << ""
                                   << "a.wav";
        QTest::newRow("trailing slash") << "/proj/"
                                        << "/proj/"
                                        << "";
        // Only '/' separates the parts, so a Windows path stays whole in the file part.
        QTest::newRow("backslash is no separator") << "C:\\p\\a.wav"
                                                   << ""
                                                   << "C:\\p\\a.wav";
    }
    void path_parts() {
        QFETCH(QString, path);
        QTEST(pfad_ordnerteil(path), "ordner");
        QTEST(pfad_dateiteil(path), "file_part");
    }

    void absolute_paths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("absolute");
        // A path counts as absolute if it starts with '/' or has a ':' after at least one
        // character; a leading colon, a network path with two backslashes, or a bare name does
        // not.
        QTest::newRow("ours") << "/proj/a.wav" << true;
        QTest::newRow("windows") << "C:\\p\\a.wav" << true;
        QTest::newRow("drive later") << "x\\d:\\a.wav" << true;
        QTest::newRow("colon first") << ":\\a.wav" << false;
        QTest::newRow("network") << "\\\\srv\\a.wav" << false;
        QTest::newRow("bare") << "a.wav" << false;
    }
    void absolute_paths() {
        QFETCH(QString, path);
        QTEST(is_absolute_path(path), "absolute");
    }
};

QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profile_file.moc"

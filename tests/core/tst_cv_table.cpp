// The manual's CV reference made from the catalogue: nothing left out, nothing left in
// German in the English and French manuals, ranges and defaults as the catalogue has them.

#include "core/cv_catalogue.h"
#include "core/cv_table_markdown.h"

#include <QtTest>

class TestCvTable : public QObject {
    Q_OBJECT

private slots:
    // Runs the table check once for each manual language: 0 German, 1 English, 2 French.
    void every_cv_and_bit_has_its_row_data() {
        QTest::addColumn<int>("sprache");
        QTest::newRow("de") << 0;
        QTest::newRow("en") << 1;
        QTest::newRow("fr") << 2;
    }
    void every_cv_and_bit_has_its_row() {
        QFETCH(int, sprache);
        QStringList untranslated;
        // The untranslated list collects every German text that has no translation for the
        // language, and it has to stay empty.
        const QStringList lines = cv_table::markdown(sprache, &untranslated).split('\n');
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(" | ")));
        QStringList keys;
        // The first two lines are skipped as the table head; every later line that starts with '|'
        // gives its first cell as the row key.
        for (const QString& line : lines.mid(2))
            if (line.startsWith('|'))
                keys << line.section('|', 1, 1).trimmed();
        QStringList expected;
        // Expected keys come in catalogue order, each CV followed by its bits as "cv.bit", so the
        // table must keep exactly that order.
        for (const CvInfo& info : cv_catalogue_entries()) {
            expected << QString::number(info.cv);
            for (const CvBitInfo& bit : cv_bits(info.cv))
                expected << QStringLiteral("%1.%2").arg(info.cv).arg(bit.bit);
        }
        QCOMPARE(keys, expected);
    }

    void rows_data() {
        QTest::addColumn<int>("sprache");
        QTest::addColumn<QString>("row");
        // Each row is a whole line of the generated markdown in the given language, compared
        // character for character, including the en dash between minimum and maximum and the dash
        // shown where there is no range.
        QTest::newRow("range, colon dropped") << 0 << "| 102 | Nullpunkttotbereich | 1 – 30 | 5 |";
        QTest::newRow("numbered parts carried over")
            << 1 << "| 107 | channel #2 - threshold 4 | 5 – 100 | 60 |";
        QTest::newRow("two-digit switch") << 2
                                          << "| 203 | interrupteur 12 bas : code, + 16 pour "
                                             "mémoire | – | 97 |";
        QTest::newRow("packed bit of the default") << 1
                                                   << "| 100.5 | &nbsp;&nbsp;engine sound "
                                                      "on/off by proportional channel #4 | 0 / 1 "
                                                      "| 1 |";
        QTest::newRow("random-sound condition bit")
            << 2 << "| 157.3 | &nbsp;&nbsp;son moteur en marche | 0 / 1 | 0 |";
        // This line comes after the table and lists the same gaps that is_project_cv leaves
        // between 100 and 254.
        QTest::newRow("numbers no CV uses, below the table")
            << 1
            << "Not used: CVs 143–145, 158, 159, 174–179, 204–209. These numbers have no "
               "meaning; the program does not show them and sends 0 for them.";
        QTest::newRow("percent in the meaning")
            << 1 << "| 243 | speed step FG5 end speed (%): forward | – | 200 |";
    }
    void rows() {
        QFETCH(int, sprache);
        QFETCH(QString, row);
        const QStringList lines = cv_table::markdown(sprache).split('\n');
        // A plain containment check on the split lines, so the expected row may appear anywhere in
        // the output.
        QVERIFY2(lines.contains(row), qPrintable(row));
    }

    void unknown_meaning_is_reported() {
        // A German meaning with no translation gives an empty string in another language, which is
        // how a missing translation is detected; in German the text is returned as it is.
        QCOMPARE(cv_table::meaning("Etwas Neues", 1), QString());
        QCOMPARE(cv_table::meaning("Etwas Neues", 0), QStringLiteral("Etwas Neues"));
    }
};

QTEST_GUILESS_MAIN(TestCvTable)
#include "tst_cv_table.moc"

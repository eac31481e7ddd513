/*
 * Checks the text table against known strings in German, English and French. It covers single
 * entries, captions that other code joins from several entries, which entries each language
 * defines or leaves empty, the fallback to German for unknown language numbers, and Trilingual
 * texts chosen by the table's language. Most checks build a fresh table through table(), so no
 * language choice carries over from one row to the next.
 */
#include "text/text_table.h"

#include <QTest>

namespace {

// The expected texts contain umlauts and accents, so the literals are read as UTF-8.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Returns a table with the language already applied. As the rows below use it, 0 is German, 1
// English and 2 French.
TextTable table(int sprache) {
    TextTable t;
    t.apply_language(sprache);
    return t;
}

} // namespace

class TestTextTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entry_data() {
        QTest::addColumn<int>("sprache");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        struct Row {
            int n;
            const char *de, *en, *fr;
        };
        // Each row holds an entry number and its text in the three languages; an empty string is
        // an entry that exists but reads empty in that language.
        const Row rows[] = {
            {5, "Projekt ö&ffnen", "&Open project", "&Ouvrir un projet"},
            {14, "&Deutsch", "&Deutsch", "&Deutsch"},
            {334, "&Français", "&Français", "&Français"},
            {239, " an Port ", " found at port ", " trouvé sur le port "},
            {240, " gefunden.", "", ""},
            {243,
             "Um alle neuen Funktionen nutzen zu können, müssen Sie die Firmware des Soundmoduls "
             "jetzt unbedingt updaten.",
             "Please update the firmware now.", "Mettez à joru le firmware maintenant."},
            {263, "Firmware-Update erfolgreich durchgeführt",
             "Firmware update has been successfully completed",
             "Le firmware à été mis à jour correctement "},
            {279, "Soundmodul Dateien (*.skp)|*.skp|Alle Dateien (*.*)|*.*|",
             "Sound modul files (*.skp)|*.skp|All files (*.*)|*.*|",
             "Fichiers module son (*.skp)|*.skp|Tous les fichiers (*.*)|*.*|"},
            {323, "Zum Betrachten der Bedienungsanleitung wird der 'Adobe Reader' benötigt.",
             "To view the manual, the 'Adobe Reader' is required.",
             "'Adobe Reader' est nécessaire pour lire le manuel."},
            {337, "Sounddatei abspielen", "Play sound file", "Lecturer fichier sonore"},
        };
        for (const Row& r : rows) {
            const char* texts[] = {r.de, r.en, r.fr};
            // Rows are named "entry/language", so "239/1" expects " found at port ".
            for (int s = 0; s < 3; ++s)
                QTest::addRow("%d/%d", r.n, s) << s << r.n << u(texts[s]);
        }
        // German-only quotes, typos and blanks included.
        QTest::newRow("Hystersis") << 0 << 150 << u("Hystersis Stand/Fahrt/Gänge:");
        QTest::newRow("Zufallsound") << 0 << 113 << u("Zufallsound");
        QTest::newRow("gap") << 0 << 100 << u("Bremslichtnachleuchten:               Sekunden");
        QTest::newRow("empty") << 0 << 191 << QString();
    }
    void entry() {
        QFETCH(int, sprache);
        QFETCH(int, n);
        QFETCH(QString, expected);
        // The lookup uses a table built for that one language.
        QCOMPARE(table(sprache)[n], expected);
    }

    // Captions and messages that other parts of the program join from several entries.
    void joined_data() {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // The three tables are built once and shared by every row of this data function.
        const TextTable de = table(0), en = table(1), fr = table(2);
        QTest::newRow("fr switch 12 down")
            << fr[122] + " 12 " + fr[124] + ":" << u("Interr. 12 bas:");
        QTest::newRow("fr volume up") << fr[128] + " +" << u("Volume +");
        QTest::newRow("de switch 1 up") << de[122] + " 1 " + de[123] + ":" << u("Schalter 1 oben:");
        QTest::newRow("de light 1") << de[59] + " 1" << u("Licht  1");
        QTest::newRow("en light 1") << en[59] + " 1" << u("Light 1");
        QTest::newRow("de gears") << de[146] + " " + de[147] + ":" << u("Gänge vorwärts:");
        QTest::newRow("de extra sound")
            << de[125] + " 1 " + de[177] + ":" << u("Zusatzsound 1 (Start):");
        // en[240] is empty, so the English sentence ends right after the port number.
        QTest::newRow("en module found") << en[238] + " KORA-8" + en[239] + "3" + en[240]
                                         << u("Sound module KORA-8 found at port 3");
    }
    void joined() {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // The three languages define the same entries; 314 to 321 and 332 are never defined.
    void same_entries_in_every_language() {
        const char* const* de = text_entries(0);
        const char* const* en = text_entries(1);
        const char* const* fr = text_entries(2);
        // The raw arrays are read here because a null pointer marks an undefined entry, while the
        // QString lookup turns undefined and empty entries alike into an empty string.
        for (int n = 0; n < TextTable::count; ++n) {
            const bool undefined = (n >= 314 && n <= 321) || n == 332;
            QVERIFY2((de[n] == nullptr) == undefined, qPrintable(QString::number(n)));
            QVERIFY2((en[n] == nullptr) == undefined, qPrintable(QString::number(n)));
            QVERIFY2((fr[n] == nullptr) == undefined, qPrintable(QString::number(n)));
            if (undefined)
                continue;
            // Empty on purpose: the German prefix #191, and the tails the shorter English and
            // French messages do without.
            const bool shorter = n == 232 || n == 235 || n == 236 || n == 240;
            // Only German entry 191 may be empty; every other defined German entry has text.
            QVERIFY2((*de[n] == '\0') == (n == 191), qPrintable(QString::number(n)));
            // English and French must be empty at exactly the four tail entries and nowhere else.
            QVERIFY2((*en[n] == '\0') == shorter, qPrintable(QString::number(n)));
            QVERIFY2((*fr[n] == '\0') == shorter, qPrintable(QString::number(n)));
        }
    }

    void unknown_language_gives_german_data() {
        QTest::addColumn<int>("sprache");
        QTest::newRow("-1") << -1;
        QTest::newRow("3") << 3;
        QTest::newRow("255") << 255;
    }
    void unknown_language_gives_german() {
        QFETCH(int, sprache);
        TextTable t;
        // French is chosen first to show that an unknown number replaces an earlier choice with
        // German instead of keeping it.
        t.apply_language(2);
        t.apply_language(sprache);
        QCOMPARE(t.sprache(), 0);
        QCOMPARE(t[0], u("&Datei"));
        QCOMPARE(t[124], u("unten"));
        // Indices below 0 or at count lie outside the table and read empty instead of failing.
        QVERIFY(t[-1].isEmpty());
        QVERIFY(t[TextTable::count].isEmpty());
        QVERIFY(t[314].isEmpty());
    }
    void added_text_follows_language() {
        const Trilingual t{"Umwandeln", "Convert", "Convertir"};
        QCOMPARE(table(0)(t), u("Umwandeln"));
        QCOMPARE(table(1)(t), u("Convert"));
        QCOMPARE(table(2)(t), u("Convertir"));
        // 7 is not a known language number, so the German text is chosen.
        QCOMPARE(table(7)(t), u("Umwandeln"));
    }
};

QTEST_GUILESS_MAIN(TestTextTable)
#include "tst_text_table.moc"

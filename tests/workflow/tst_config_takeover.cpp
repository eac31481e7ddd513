// Taking over a module's configuration: what changed, in the words of the configuration pages.

#include "core/new_project.h"
#include "support/fake_frontend.h"
#include "text/text_table.h"
#include "workflow/config_takeover.h"

#include <QtTest>

// Checks that taking over a decoded configuration reports only real changes, and that each change
// is described in the language set on the text table.
class TestConfigTakeover : public QObject {
    Q_OBJECT

private slots:
    // Starts from a fresh project, so the change's "before" value is the value the new project
    // holds (100 for CV149).
    void changes_are_listed_with_old_and_new_value() {
        Project project;
        new_project(project);
        DecodedConfig config;
        config.set(100, 225); // the packed switches are always taken: as a new project has them
        config.set(101, 8);
        config.set(149, 80);
        config.set(102, 5); // as it was: not a change
        const QList<SettingChange> changes = take_over_config(project, config);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0].cv, 149);
        QCOMPARE(changes[0].before, 100);
        QCOMPARE(changes[0].after, 80);
        QVERIFY(project.projekt_changed);
        // The first call wrote 80 into the project, so the same configuration no longer differs
        // from it in any CV.
        QVERIFY(take_over_config(project, config).isEmpty());
    }

    // Captions from the numbered texts in each language, list items and switch states as the
    // pages show them, the catalogue's caption where the table has none.
    void describes_each_change_data() {
        // Language numbers as used by the rows below: 0 German, 1 English, 2 French.
        QTest::addColumn<int>("sprache");
        QTest::addColumn<int>("cv");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("field, de")
            << 0 << 149 << 100 << 80 << QStringList{QStringLiteral("Lautstärke (%): 100 → 80")};
        QTest::newRow("field, en")
            << 1 << 149 << 100 << 80 << QStringList{QStringLiteral("Volume (%): 100 → 80")};
        QTest::newRow("field, fr")
            << 2 << 149 << 100 << 80 << QStringList{QStringLiteral("Volume (%) : 100 → 80")};
        QTest::newRow("list, en") << 1 << 223 << 0 << 2
                                  << QStringList{QStringLiteral(
                                         "Volume increase at full throttle: off → 10%")};
        // 225 → 229 differs only in the bit worth 4, so exactly one switch line comes out.
        QTest::newRow("switch, de")
            << 0 << 100 << 225 << 229
            << QStringList{QStringLiteral("Bremslicht im Stand immer ein: aus → ein")};
        // 225 → 228 clears the bit worth 1 and sets the bit worth 4, so one packed CV gives one
        // line per flipped bit, lowest bit first.
        QTest::newRow("two switches, fr")
            << 2 << 100 << 225 << 228
            << QStringList{
                   QStringLiteral("Digital- oder Mixbetrieb; gelöscht = Analogbetrieb : activé → "
                                  "désactivé"),
                   QStringLiteral("Feu stop toujours allumé à l'arrêt : désactivé → activé")};
        QTest::newRow("random sound's box, en")
            << 1 << 152 << 0 << 2
            << QStringList{QStringLiteral("Random sound 3 – Driving: off → on")};
        // The English table is set, yet the expected text is German: the catalogue caption is used
        // as it stands.
        QTest::newRow("caption only in the catalogue")
            << 1 << 116 << 1 << 5
            << QStringList{QStringLiteral("Zufallsound 1: min. Pause (Sek.): 1 → 5")};
    }
    void describes_each_change() {
        QFETCH(int, sprache);
        QFETCH(int, cv);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QStringList, lines);
        TextTable texte;
        texte.apply_language(sprache);
        // One change may expand to several lines, so whole lists are compared.
        QCOMPARE(describe_setting_changes(texte, {{cv, before, after}}), lines);
    }

    void report_names_the_settings() {
        // No language is applied here, and the expected text is German, so a fresh TextTable
        // describes in German.
        TextTable texte;
        FakeFrontend frontend;
        report_config_taken_over(frontend, texte, {{149, 100, 80}});
        QCOMPARE(frontend.messages.size(), 1);
        // The report must name the CV number and the described change within a single message.
        QVERIFY2(frontend.messages[0].text.contains(QStringLiteral("CV149")) &&
                     frontend.messages[0].text.contains(QStringLiteral("Lautstärke (%): 100 → 80")),
                 qPrintable(frontend.messages[0].text));
    }
};

// Runs on a core application, so no display is needed.
QTEST_GUILESS_MAIN(TestConfigTakeover)
#include "tst_config_takeover.moc"

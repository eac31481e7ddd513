// What the four sound pages show by operating mode: visible rows, slots, play modes and the
// trigger texts, and the help line built from them.

#include "text/text_table.h"
#include "ui/main/help_line.h"
#include "ui/main/sound_page_rows.h"

#include <QTest>

namespace {

// The operating modes under test; modes_of turns each one into the SoundModes flags that page_rows
// reads.
enum Mode {
    Digital,
    Analog1,
    Analog2,
    Digital2Normal,
    Digital2Ekmfa,
    Mix,
    Ekmfa,
    Nautic,
    Swapped,
    AnalogSwapped
};

// Digital leaves every flag at its default; the prop3 helper sets one of the three channel-3 flags
// by index (0 normal, 1 EKMFA, 2 Nautic) and clears the other two, and modes not calling it leave
// all three at their defaults.
SoundModes modes_of(Mode mode) {
    SoundModes m;
    auto prop3 = [&m](int index) {
        m.prop3_normal = index == 0;
        m.prop3_ekmfa = index == 1;
        m.prop3_nautic = index == 2;
    };
    switch (mode) {
    case Digital:
        break;
    case Analog1:
        m.analog = true;
        break;
    case Analog2:
        m.analog = true;
        m.two_motors = true;
        break;
    case Digital2Normal:
        m.two_motors = true;
        break;
    case Digital2Ekmfa:
        m.two_motors = true;
        prop3(1);
        break;
    case Mix:
        m.mix = true;
        break;
    case Ekmfa:
        prop3(1);
        break;
    case Nautic:
        prop3(2);
        break;
    case Swapped:
        m.swapped = true;
        break;
    case AnalogSwapped:
        m.analog = true;
        m.swapped = true;
        break;
    }
    return m;
}

} // namespace

class TestSoundPageRows : public QObject {
    Q_OBJECT
private slots:
    void rows_data();
    void rows();
    void help_line_texts();

private:
    // One default TextTable serves every row; the expected texts are German, so its default
    // language has to be German.
    TextTable texte_;
};

// Each row picks one row of one page in one mode and states what that row must show: the page's
// visible row count, the slot behind the row, whether it offers play modes, and its trigger text.
void TestSoundPageRows::rows_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("visible");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("play_modes");
    QTest::addColumn<QString>("trigger");

    // The channel-3 prefix shared by several expected trigger texts.
    const QString p3 = QStringLiteral("Proportionalkanal #3:");
    // Page 1
    QTest::newRow("p1 start, normal")
        << 1 << 0 << int(Digital) << 16 << 0 << 1 << false
        << "Fahrsound ein (Schalteingang X1/6 oder Proportionalkanal #4 lange in Position D)";
    // The analog flag decides here: the trigger names only the switch input, with no channel
    // alternative.
    QTest::newRow("p1 start, analog wins over the channel-3 mode")
        << 1 << 0 << int(Analog1) << 16 << 0 << 1 << false << "Fahrsound ein (Schalteingang X1/6)";
    QTest::newRow("p1 stop, EKMFA")
        << 1 << 0 << int(Ekmfa) << 16 << 4 << 7 << false
        << "Fahrsound aus (Schalteingang X1/6 oder Proportionalkanal #3 1 x in Position D)";
    // Scrolled by 14, page 1 reaches the gear-change rows; row 8 is slot 55 and row 15 is slot 62,
    // seven slots for seven rows.
    QTest::newRow("p1 scroll 14, last row: shift down FG5 -> FG4")
        << 1 << 14 << int(Digital) << 16 << 15 << 62 << false
        << "Wechsel von FG5 in FG4 (runterschalten)";
    QTest::newRow("p1 scroll 14, shift up FG1 -> FG2")
        << 1 << 14 << int(Digital) << 16 << 8 << 55 << false
        << "Wechsel von FG1 in FG2 (hochschalten)";
    // Page 2: visible rows by mode
    QTest::newRow("p2 analog one motor")
        << 2 << 0 << int(Analog1) << 10 << 0 << 10 << false << "Schalteingang X2/1";
    QTest::newRow("p2 analog two motors")
        << 2 << 0 << int(Analog2) << 8 << 2 << 12 << false << "Schalteingang X2/1";
    QTest::newRow("p2 digital two motors normal")
        << 2 << 0 << int(Digital2Normal) << 12 << 0 << 10 << false << p3 + " Position N --> A";
    QTest::newRow("p2 digital two motors EKMFA")
        << 2 << 0 << int(Digital2Ekmfa) << 16 << 15 << 25 << true << p3 + " 12 x Position A";
    QTest::newRow("p2 mix") << 2 << 0 << int(Mix) << 16 << 6 << 16 << true << p3 + " Position B";
    QTest::newRow("p2 normal, channel 4 short") << 2 << 0 << int(Digital) << 16 << 8 << 18 << true
                                                << "Proportionalkanal #4: Kurz in Position A";
    QTest::newRow("p2 Nautic") << 2 << 0 << int(Nautic) << 16 << 11 << 21 << true
                               << "Nautic-Schalter";
    QTest::newRow("p2 swapped, row 7")
        << 2 << 0 << int(Swapped) << 16 << 7 << 17 << true << "Schalteingang X1/10";
    // Swapping changes row 7's trigger to X1/10, while row 8 keeps its channel-4 text.
    QTest::newRow("p2 swapped, row 8 keeps channel 4")
        << 2 << 0 << int(Swapped) << 16 << 8 << 18 << true
        << "Proportionalkanal #4: Kurz in Position A";
    QTest::newRow("p2 analog swapped, row 9 keeps the analog rule")
        << 2 << 0 << int(AnalogSwapped) << 10 << 9 << 19 << true << "Schalteingang X1/10";
    // Page 3
    QTest::newRow("p3 digital") << 3 << 0 << int(Digital) << 4 << 0 << 26 << true
                                << "Schalteingang X1/7";
    QTest::newRow("p3 swapped names channel 3")
        << 3 << 0 << int(Swapped) << 4 << 1 << 27 << true << p3 + " Position D";
    // Analog and mix show no rows on page 3, yet page_rows still fills the row's slot and trigger,
    // and this row checks them.
    QTest::newRow("p3 analog: no rows")
        << 3 << 0 << int(Analog1) << 0 << 0 << 26 << true << "Schalteingang X1/7";
    QTest::newRow("p3 mix: no rows")
        << 3 << 0 << int(Mix) << 0 << 3 << 29 << true << "Schalteingang X1/10";
    // Page 4
    QTest::newRow("p4") << 4 << 0 << int(Mix) << 8 << 7 << 37 << false << "Zufallszeit 8";
}

// Only the row index is fetched by hand, for indexing; QTEST compares each result directly with
// the named column.
void TestSoundPageRows::rows() {
    QFETCH(int, page);
    QFETCH(int, scroll);
    QFETCH(int, mode);
    QFETCH(int, row);
    const PageRows rows = page_rows(page, scroll, modes_of(Mode(mode)), texte_);
    QTEST(rows.visible, "visible");
    QTEST(rows.slot[row], "slot");
    QTEST(rows.play_modes[row], "play_modes");
    QTEST(rows.trigger[row], "trigger");
    // Only page 1 scrolls.
    QCOMPARE(rows.scroll, page == 1);
    // Every label ends with a colon, which help_line_texts strips with chopped(1) to get the
    // sound's name.
    QVERIFY(rows.label[row].endsWith(':'));
}

// Uses page 1 row 0 in the default modes. The int before texte_ selects the article: 1 gives
// "Neues", 2 gives "Neuen". The Label text joins the name, two CRLF pairs and table text 194; the
// number before the label is the play mode or output shown, and Other yields an empty string.
void TestSoundPageRows::help_line_texts() {
    const PageRows rows = page_rows(1, 0, SoundModes{}, texte_);
    const QString name = rows.label[0].chopped(1);
    QCOMPARE(help_line(RowControl::Label, 0, rows.label[0], rows.trigger[0], 1, texte_),
             name + " ausgelöst durch:\r\n\r\n" + texte_[194]);
    QCOMPARE(help_line(RowControl::Open, 0, rows.label[0], rows.trigger[0], 1, texte_),
             "Neues '" + name + "' öffnen");
    QCOMPARE(help_line(RowControl::Open, 0, rows.label[0], rows.trigger[0], 2, texte_),
             "Neuen '" + name + "' öffnen");
    QCOMPARE(help_line(RowControl::Mode, 3, rows.label[0], rows.trigger[0], 2, texte_),
             "Den Sound '" + name + "' im Modus 'Schleife/Komplett' abspielen");
    QCOMPARE(help_line(RowControl::Output, 7, rows.label[0], rows.trigger[0], 2, texte_),
             "Ausgang 7 beim Abspielen vom '" + name + "' einschalten");
    QCOMPARE(help_line(RowControl::Other, 0, rows.label[0], rows.trigger[0], 2, texte_), QString());
}

QTEST_MAIN(TestSoundPageRows)
#include "tst_sound_page_rows.moc"

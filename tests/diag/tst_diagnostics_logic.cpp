/*
 * Table-driven Qt tests of three pieces of diagnostics logic: judging test readings, building the
 * report text from a reply, and the debugger's number formats. Each `_data` slot supplies named
 * rows, and its partner slot fetches them and compares. In the judging test one `TestProgram` and
 * one `DiagnoseView` live through all readings of a row, so the result accumulates over the polls
 * instead of being judged per reading.
 */
#include "diag/debugger_format.h"
#include "diag/diagnose_view.h"
#include "diag/test_program.h"

#include <QTest>

// The diagnostics window's and the debugger's logic without their widgets.
class TestDiagnosticsLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void test_program_judging_data();
    void test_program_judging();
    void report_text_data();
    void report_text();
    void debugger_formats_data();
    void debugger_formats();
};

void TestDiagnosticsLogic::test_program_judging_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("readings"); // txt_prop(0) or txt_analog(4), one per poll
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("passed");
    // Each kind of reading sets its own bit: 1,50 gives 1, above 1,90 gives 2, below 1,10 gives 4.
    QTest::newRow("1,50 exactly") << 0 << QStringList{"1,50"} << 1 << false;
    QTest::newRow("1,90 is not above") << 0 << QStringList{"1,90"} << 0 << false;
    QTest::newRow("1,91 is above") << 0 << QStringList{"1,91"} << 2 << false;
    QTest::newRow("1,10 is not below") << 0 << QStringList{"1,10"} << 0 << false;
    QTest::newRow("1,09 is below") << 0 << QStringList{"1,09"} << 4 << false;
    QTest::newRow("empty box adds nothing") << 0 << QStringList{""} << 0 << false;
    // The bits add up to 1|2|4 = 7 and stay set: the final 1,60 does not clear them, and only the
    // full set counts as passed.
    QTest::newRow("all three") << 0 << QStringList{"1,50", "2,00", "1,00", "1,60"} << 7 << true;
    QTest::newRow("trimmer needs both ends") << 16 << QStringList{"255", "127"} << 2 << false;
    // The leading 0 adds bit 1 to the 2 that 255 and 127 give, so the result is 3.
    QTest::newRow("trimmer both ends, stays") << 16 << QStringList{"0", "255", "127"} << 3 << true;
}

void TestDiagnosticsLogic::test_program_judging() {
    QFETCH(int, item);
    QFETCH(QStringList, readings);
    QFETCH(int, result);
    QFETCH(bool, passed);
    TestProgram test_frame;
    DiagnoseView view;
    for (const QString& reading : readings) {
        (item == 0 ? view.txt_prop[0] : view.txt_analog[4]) = reading;
        // The comma is the decimal separator, matching readings like "1,50".
        test_frame.judge(view, QLatin1Char(','));
    }
    QCOMPARE(test_frame.result(item), result);
    QCOMPARE(test_frame.passed(item), passed);
}

void TestDiagnosticsLogic::report_text_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("text");
    // A first byte of 0x11 with zeros after it gives 59 fields of "000|". The text covers bytes 1
    // to 59, so byte 0 never appears in it.
    QByteArray zeros(60, 0);
    zeros[0] = 0x11;
    QTest::newRow("all zero") << zeros << QStringLiteral("000|").repeated(59);
    QByteArray counting(60, 0);
    for (int i = 0; i < 60; ++i)
        counting[i] = char(i * 4);
    QString expected;
    for (int i = 1; i < 60; ++i)
        expected += QStringLiteral("%1|").arg(i * 4, 3, 10, QLatin1Char('0'));
    QTest::newRow("three digits each") << counting << expected;
    QByteArray short_reply(40, char(255));
    short_reply[0] = 0x11;
    // A reply of 40 bytes yields 39 fields from its bytes, padded with 20 fields of "000|" to
    // reach 59.
    QTest::newRow("40 bytes: the rest as 000")
        << short_reply << QStringLiteral("255|").repeated(39) + QStringLiteral("000|").repeated(20);
}

void TestDiagnosticsLogic::report_text() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, text);
    QCOMPARE(diagnose::report_text(reply), text);
    // 59 fields of 4 characters each give 236.
    QCOMPARE(text.size(), 236);
}

void TestDiagnosticsLogic::debugger_formats_data() {
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bits") << debugger::bits_text(0x05) << "00000101";
    // 0xF6 read as a signed 8-bit value is 246 − 256 = −10.
    QTest::newRow("signed negative") << debugger::signed_text(0xF6) << "-10";
    QTest::newRow("signed positive") << debugger::signed_text(0x7F) << "127";
    QTest::newRow("hex without leading zero") << debugger::hex_text(0x05) << "5";
    QTest::newRow("hex upper case") << debugger::hex_text(0xAB) << "AB";
    // `QString::number` in base 16 writes lower case, hence "3fe000".
    QTest::newRow("address") << QString::number(debugger::address_of("3FE000"), 16) << "3fe000";
    // A short address is filled with zeros on the right: "3F" becomes 0x3F0000.
    QTest::newRow("short address") << QString::number(debugger::address_of("3F"), 16) << "3f0000";
    // The expected 0x1000 is what the digits 001000 give, with each non-hex character counting as
    // 0.
    QTest::newRow("not hex") << QString::number(debugger::address_of("zz10xx"), 16) << "1000";
}

void TestDiagnosticsLogic::debugger_formats() {
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

QTEST_MAIN(TestDiagnosticsLogic)
#include "tst_diagnostics_logic.moc"

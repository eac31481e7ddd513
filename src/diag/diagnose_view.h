#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <array>
#include <optional>

// What the diagnostics window shows, as plain values: the decoder fills it from a reply and
// the window paints it. Kept apart from the widgets so that the test program judges exactly
// what is on screen.
struct DiagnoseView {
    std::array<QString, 4> txt_prop;   // channels 1 to 4
    std::array<QString, 4> lab_prop;   // lab_prop1 ("ms") to lab_prop4: unit or position letter
    std::array<QString, 5> txt_analog; // X1/7 to X1/10, trimmer
    std::array<QString, 7> label2;     // captions of the input rows Label2(0) to (6)
    bool inputs_5_6_visible = true;    // Label2(5), (6) and Shape1(5), (6)
    std::array<bool, 14> lamps{};      // Shape1(0) to (13)
    QString txt_speed;
    QString txt_vol;
    QString txt_tabelle = QStringLiteral("127");
    QString txt_sound_slot;
    QString txt_hyst;
    bool nautic_enabled = true; // fra_nautic and cmd_nautic_lesen
    QString txt_nautic;
    std::array<int, 10> lin_prop{}; // marker X positions in twips within their frames
};

// What the decoder reads from the main window: the two-motor mode, the thresholds standing
// in the boxes of CV 104 to 115, and the decimal separator of the numbers shown.
struct DiagnoseSettings {
    bool mode_2motor = false;
    std::array<int, 12> thresholds{};
    QChar decimal = QLatin1Char('.');
};

namespace diagnose {

// Byte `position` (from 1) of a reply; nothing when the reply is shorter.
std::optional<quint8> reply_byte(const QByteArray& reply, int position);

// A pulse width of 1.00 to 2.00 ms, "0.00" with the given separator.
QString pulse_width_text(quint8 value, QChar decimal);
// (value - 35) * 2.5, without decimals, followed by "%".
QString volume_text(quint8 value);
// The number a box shows, read with the given separator; nothing for an empty or other text.
std::optional<double> box_number(const QString& text, QChar decimal);

// "A", "B", "N", "C" or "D" for a signed channel value against t1 to t4; nothing when the
// value falls on a bound.
std::optional<QString> position_letter(int value, int t1, int t2, int t3, int t4);

// Decodes a reply whose echo has been checked. A Nautic read-out requested by `nautic_lesen`
// is filled and the request cleared.
void decode(const QByteArray& reply, const DiagnoseSettings& settings, DiagnoseView& view,
            bool& nautic_lesen);

// The output test's stimulus, kept from poll to poll: each output is driven for two polls
// in turn, outputs 1 to 7, one cycle after the other.
struct OutputTest {
    int half_steps = 0; // test_phase in half steps
    quint8 test_muster = 0;
    int test_durchlauf = 0;

    // One poll's step; returns true when the box must uncheck itself (three cycles done in
    // test-program mode).
    bool step(bool checked, bool pruefmodus);
};

// The diagnosis report: bytes 2 to 60 of a reply, each three digits and "|". Bytes beyond a
// short reply are written as 000, so the report keeps its 59 fields.
QString report_text(const QByteArray& reply);

} // namespace diagnose

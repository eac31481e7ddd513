/*
 * Turns a variables reply from the module into the texts, lamps and marker positions of a
 * DiagnoseView. decode reads the flag in reply byte 20 to pick one of two input layouts. It then
 * fills the common fields, the output lamps and, on request, the Nautic values. It ends with
 * place_markers, which reads back the texts just written, so the texts must be set first.
 * OutputTest separately steps a single moving bit through an output pattern.
 */
#include "diag/diagnose_view.h"

#include "link/frames.h"

#include <cmath>

namespace diagnose {

namespace {

constexpr double ms_per_step = 0.0039215;
// An input lamp lights when its value is below 56.
constexpr int active_below = 56;

int signed_value(quint8 value) {
    return value > 127 ? int(value) - 256 : int(value);
}

QString number_text(std::optional<quint8> value) {
    return value ? QString::number(*value) : QString();
}

bool bit(std::optional<quint8> value, quint8 mask) {
    return value && (*value & mask) != 0;
}

bool active_input(std::optional<quint8> value) {
    return value && *value < active_below;
}

int twips(double value) {
    return int(std::lround(value));
}

double box_or(const QString& text, QChar decimal, double empty) {
    return box_number(text, decimal).value_or(empty);
}

void set_letter(QString& label, int value, const DiagnoseSettings& s, int channel) {
    // Each channel has four thresholds of its own: channel 2 uses thresholds[0..3], channel 3 uses
    // [4..7] and channel 4 uses [8..11].
    const int* t = &s.thresholds[size_t(channel - 2) * 4];
    // When position_letter finds no letter, the label keeps its previous text.
    if (const auto letter = position_letter(value, t[0], t[1], t[2], t[3]))
        label = *letter;
}

void decode_with_channels(const QByteArray& r, const DiagnoseSettings& s, DiagnoseView& v) {
    const auto b = [&r](int position) { return reply_byte(r, position); };
    v.txt_prop[0] = b(47) ? pulse_width_text(*b(47), s.decimal) : QString();
    // In two-motor mode byte 48 fills channel 2 as a pulse width, like byte 47 does for channel 1.
    // Otherwise byte 15 fills it as a signed value with a position letter.
    if (s.mode_2motor) {
        v.txt_prop[1] = b(48) ? pulse_width_text(*b(48), s.decimal) : QString();
        v.lab_prop[1] = QStringLiteral("ms");
    } else {
        const int value = signed_value(b(15).value_or(0));
        v.txt_prop[1] = QString::number(value);
        set_letter(v.lab_prop[1], value, s, 2);
    }
    for (int channel = 3; channel <= 4; ++channel) {
        // Channels 3 and 4 read bytes 16 and 17.
        const int value = signed_value(b(channel + 13).value_or(0));
        v.txt_prop[size_t(channel) - 1] = QString::number(value);
        set_letter(v.lab_prop[size_t(channel) - 1], value, s, channel);
    }

    static const char* const captions[4] = {"X1/7:", "X1/8:", "X1/9:", "X1/10:"};
    // Inputs X1/7..X1/10 take reply bytes 9..12 as their analog values and as lamps 1..4; lamps 5
    // and 6 stay off.
    for (int i = 0; i < 4; ++i) {
        v.label2[size_t(i) + 1] = QLatin1String(captions[i]);
        v.lamps[size_t(i) + 1] = active_input(b(9 + i));
        v.txt_analog[size_t(i)] = number_text(b(9 + i));
    }
    v.inputs_5_6_visible = false;
    v.lamps[5] = v.lamps[6] = false;
}

void decode_without_channels(const QByteArray& r, DiagnoseView& v) {
    const auto b = [&r](int position) { return reply_byte(r, position); };
    for (int i = 0; i < 4; ++i) {
        v.txt_prop[size_t(i)].clear();
        v.label2[size_t(i) + 1] = QStringLiteral("X2/%1:").arg(i + 1);
        // In this layout lamps 1..4 light when bits 0..3 of byte 3 are clear.
        v.lamps[size_t(i) + 1] = !bit(b(3), quint8(1 << i));
    }
    for (int i = 1; i < 4; ++i)
        v.lab_prop[size_t(i)].clear();
    // When bit 0x02 of byte 20 is set, inputs 5 and 6 are hidden, and their lamps stay off
    // whatever bytes 11 and 12 hold.
    v.inputs_5_6_visible = !bit(b(20), 0x02);
    v.label2[5] = QStringLiteral("X1/9:");
    v.label2[6] = QStringLiteral("X1/10:");
    v.lamps[5] = v.inputs_5_6_visible && active_input(b(11));
    v.lamps[6] = v.inputs_5_6_visible && active_input(b(12));
    v.txt_analog[0] = number_text(b(9));
    v.txt_analog[1] = number_text(b(10));
    // Analog values 3 and 4 are shown only when bit 0x10 of byte 20 is set.
    const bool analog_3_4 = bit(b(20), 0x10);
    v.txt_analog[2] = analog_3_4 ? number_text(b(11)) : QString();
    v.txt_analog[3] = analog_3_4 ? number_text(b(12)) : QString();
}

void place_markers(const DiagnoseSettings& s, DiagnoseView& v) {
    const auto ms_marker = [&s](const QString& text) {
        double ms = box_or(text, s.decimal, 0);
        // An empty or unreadable box counts as 1.5 ms, and so does a literal 0. The marker then
        // sits at 600 + 1.5 * 400 = 1200, the same place as a proportional value of 0 (0 * 2 +
        // 1200).
        if (ms == 0)
            ms = 1.5;
        return twips(600 + ms * 400);
    };
    const auto prop_marker = [&s](const QString& text) {
        return twips(box_or(text, s.decimal, 0) * 2 + 1200);
    };
    v.lin_prop[0] = ms_marker(v.txt_prop[0]);
    v.lin_prop[1] = s.mode_2motor ? ms_marker(v.txt_prop[1]) : prop_marker(v.txt_prop[1]);
    v.lin_prop[2] = prop_marker(v.txt_prop[2]);
    v.lin_prop[3] = prop_marker(v.txt_prop[3]);
    // Analog markers move 1.7 units per step from a resting value of 127. For inputs 1..4, 127 or
    // an empty box gives 1080, and 150 gives 1080 + 23 * 1.7 = 1119.1, rounded to 1119.
    v.lin_prop[4] = twips(2160 + (box_or(v.txt_analog[4], s.decimal, 127) - 127) * 1.7);
    for (int i = 0; i < 4; ++i)
        v.lin_prop[size_t(i) + 5] =
            twips(1080 + (box_or(v.txt_analog[size_t(i)], s.decimal, 127) - 127) * 1.7);
    // The speed marker rests at value 50 instead of 127.
    v.lin_prop[9] = twips(2040 + (box_or(v.txt_speed, s.decimal, 50) - 50) * 1.7);
}

} // namespace

std::optional<quint8> reply_byte(const QByteArray& reply, int position) {
    // Positions are 1-based, like the reply layout. Position 0, or one past the end, gives
    // nothing, which the callers turn into empty texts or unlit lamps.
    if (position < 1 || position > reply.size())
        return std::nullopt;
    return quint8(reply.at(position - 1));
}

QString pulse_width_text(quint8 value, QChar decimal) {
    // 128 gives 1 + 128 * 0.0039215 = 1.502, shown as "1.50", with the decimal character put in
    // for the point, for example "1,50".
    QString text = QString::number(1 + value * ms_per_step, 'f', 2);
    return text.replace(QLatin1Char('.'), decimal);
}

QString volume_text(quint8 value) {
    // 35 shows "0%", 75 shows "100%", and values below 35 give negative percentages.
    return QString::number(std::lround((int(value) - 35) * 2.5)) + QLatin1Char('%');
}

std::optional<double> box_number(const QString& text, QChar decimal) {
    // The decimal character is swapped for '.' before parsing; an empty or non-numeric box gives
    // nothing.
    QString plain = text.trimmed();
    plain.replace(decimal, QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<QString> position_letter(int v, int t1, int t2, int t3, int t4) {
    // The comparisons are strict, so a value equal to t1, t2, -t3 or -t4 gets no letter. With
    // thresholds 100, 20, 20, 100, the value 150 gives A, 50 gives B, 0 gives N, -50 gives C, -150
    // gives D, and 20 gives none.
    if (v > t1)
        return QStringLiteral("A");
    if (t2 < v && v < t1)
        return QStringLiteral("B");
    if (-t3 < v && v < t2)
        return QStringLiteral("N");
    if (-t4 < v && v < -t3)
        return QStringLiteral("C");
    if (v < -t4)
        return QStringLiteral("D");
    return std::nullopt;
}

void decode(const QByteArray& reply, const DiagnoseSettings& settings, DiagnoseView& view,
            bool& nautic_lesen) {
    const auto b = [&reply](int position) { return reply_byte(reply, position); };
    if (bit(b(20), 0x01))
        decode_with_channels(reply, settings, view);
    else
        decode_without_channels(reply, view);

    // Lamp 0 is lit while bit 0x10 of byte 2 is clear.
    view.lamps[0] = !bit(b(2), 0x10);
    view.txt_analog[4] = number_text(b(13));
    view.txt_speed = number_text(b(18));
    view.txt_vol = b(22) ? volume_text(*b(22)) : QString();
    view.txt_tabelle = number_text(b(45));
    view.txt_sound_slot = number_text(b(46));
    view.txt_hyst = number_text(b(49));

    // Each of the output lamps 7..13 takes one bit: lamp 7 takes bit 0x40 of byte 3, and so on
    // down the list to lamp 13, which takes bit 0x20 of byte 7.
    static constexpr struct {
        int position;
        quint8 mask;
    } outputs[7] = {{3, 0x40}, {3, 0x80}, {8, 0x04}, {8, 0x10}, {7, 0x80}, {7, 0x40}, {7, 0x20}};
    for (int i = 0; i < 7; ++i)
        view.lamps[size_t(i) + 7] = bit(b(outputs[i].position), outputs[i].mask);

    if (bit(b(21), 0x20)) {
        view.lab_prop[2].clear();
        // The frame comes back whenever the module reports Nautic mode, so that "lesen" can
        // be pressed again after the mode was off.
        view.nautic_enabled = true;
        // The values are written once per request. nautic_lesen is cleared after use, so later
        // replies leave the text as it is until it is set again. Each byte becomes three digits
        // and a space, so 7 gives "007 ".
        if (nautic_lesen) {
            view.txt_nautic.clear();
            for (int p = 23; p <= 36; ++p)
                view.txt_nautic +=
                    QStringLiteral("%1 ").arg(int(b(p).value_or(0)), 3, 10, QLatin1Char('0'));
            nautic_lesen = false;
        }
    } else {
        view.nautic_enabled = false;
    }
    // Must come last, because the markers are computed from the texts filled above.
    place_markers(settings, view);
}

bool OutputTest::step(bool checked, bool pruefmodus) {
    // Unchecking resets all three counters, so the next run starts again from the first pattern.
    if (!checked) {
        half_steps = 0;
        test_muster = 0;
        test_durchlauf = 0;
        return false;
    }
    // Only every second call advances. Calls 2, 4, ..., 14 give phases 1..7 and patterns
    // 0x01..0x40. At phase 7 the counter restarts and one pass is counted.
    ++half_steps;
    if (half_steps % 2 != 0)
        return false;
    const int phase = half_steps / 2;
    test_muster = quint8(1 << (phase - 1));
    if (phase == 7) {
        half_steps = 0;
        ++test_durchlauf;
    }
    // In check mode, true is returned on each pattern change from the end of the third pass on.
    // Odd calls return false before this test is reached.
    return test_durchlauf >= 3 && pruefmodus;
}

QString report_text(const QByteArray& reply) {
    QString text;
    text.reserve(59 * 4);
    // Each position from 2 onward becomes three zero-padded digits and a '|'; a missing byte gives
    // "000|".
    for (int p = 2; p <= frames::variables_reply_length_long; ++p)
        text += QStringLiteral("%1|").arg(int(reply_byte(reply, p).value_or(0)), 3, 10,
                                          QLatin1Char('0'));
    return text;
}

} // namespace diagnose

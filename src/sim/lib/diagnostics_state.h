#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace kora8 {

// The module's variables as the 0x11 reply carries them, by reply position (1 = the echo,
// 2 to 60 the values). Base values can be set one by one; a script is a sequence of
// replies, each the base values with a few positions changed, taken one per request and
// the last one kept once the script has run out. The pattern byte of a diagnostics request
// switches the outputs it names on, as the module does during the output test.
class DiagnosticsState {
public:
    using Changes = QList<QPair<int, quint8>>; // reply position, value

    DiagnosticsState();

    void set_value(int position, quint8 value);
    quint8 value(int position) const;
    void set_script(const QList<Changes>& script);
    int script_remaining() const { return int(script_.size() - script_pos_); }

    // The reply of `length` bytes (echo included) to a request with `pattern`, which
    // also moves the script on by one step.
    QByteArray reply(int length, quint8 pattern);

    // A script in text: one reply per line, each "POS=VALUE" (VALUE decimal or 0x hex),
    // separated by blanks; '#' starts a comment; an empty line is a reply of base values.
    static std::optional<QList<Changes>> parse_script(const QString& text,
                                                      QString* error = nullptr);
    // One "POS=VALUE" setting; POS is a reply position (2 to 60) or a name of position_of.
    static std::optional<QPair<int, quint8>> parse_setting(const QString& text,
                                                           QString* error = nullptr);

    // Reply positions by name, case ignored: the debugger's porta..portg (2-8), an0..an4
    // (9-13), prop1..prop4 (14-17), speed (18), tmr0 (19), nautic1..nautic14 (23-36); and
    // the diagnostics window's layout (20), mode (21), volume (22), table (45), sound (46),
    // ch1 (47), ch2motor (48), hyst (49). -1 for an unknown name.
    static int position_of(const QString& name);

    // A script that walks the test program of the diagnostics window to "OK" in one pass
    // and then rests: channel 1 at 1.50, above 1.90 and below 1.10 ms; channels 2 to 4
    // through A, B, N, C, D for the thresholds t1..t4 (CV 104-107 and alike; the defaults
    // 60, 20, 20, 60 of a new project); the engine-sound input; X1/7 to X1/10 at 0; the
    // trimmer at 0 and 255. The outputs pass through the request's own pattern.
    static QList<Changes> test_program_walk(int t1 = 60, int t2 = 20, int t3 = 20, int t4 = 60);

private:
    QByteArray base_; // index = reply position
    QList<Changes> script_;
    qsizetype script_pos_ = 0;
};

} // namespace kora8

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
    // One "POS=VALUE" setting.
    static std::optional<QPair<int, quint8>> parse_setting(const QString& text,
                                                           QString* error = nullptr);

private:
    QByteArray base_; // index = reply position
    QList<Changes> script_;
    qsizetype script_pos_ = 0;
};

} // namespace kora8

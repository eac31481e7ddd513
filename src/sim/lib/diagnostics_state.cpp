#include "sim/lib/diagnostics_state.h"

#include "sim/lib/sim_protocol.h"

#include <QStringList>

namespace kora8 {
namespace {

constexpr int positions = variables_long + 1;

// Output n of the pattern (bit n - 1): the reply byte and bit that show it on.
struct OutputBit {
    int position;
    quint8 mask;
};
constexpr OutputBit output_bits[7] = {{3, 0x40}, {3, 0x80}, {8, 0x04}, {8, 0x10},
                                      {7, 0x80}, {7, 0x40}, {7, 0x20}};

} // namespace

DiagnosticsState::DiagnosticsState() : base_(positions, 0) {
    // A module at rest: inputs inactive (set bits, analog values high), sticks centred,
    // full volume, the layout with proportional channels.
    base_[1] = char(cmd_variables);
    base_[2] = char(0x10);
    base_[3] = char(0x0F);
    for (int p = 9; p <= 13; ++p)
        base_[p] = char(127);
    base_[19] = char(100);
    base_[20] = char(0x01);
    base_[22] = char(75);
    base_[45] = char(127);
    base_[47] = char(127);
    base_[48] = char(127);
    base_[49] = char(5);
}

void DiagnosticsState::set_value(int position, quint8 value) {
    if (position >= 2 && position < positions)
        base_[position] = char(value);
}

quint8 DiagnosticsState::value(int position) const {
    return position >= 0 && position < positions ? quint8(base_[position]) : 0;
}

void DiagnosticsState::set_script(const QList<Changes>& script) {
    script_ = script;
    script_pos_ = 0;
}

QByteArray DiagnosticsState::reply(int length, quint8 pattern) {
    QByteArray values = base_;
    if (!script_.isEmpty()) {
        const qsizetype step = std::min(script_pos_, script_.size() - 1);
        for (const auto& [position, value] : script_[step])
            values[position] = char(value);
        if (script_pos_ < script_.size())
            ++script_pos_;
    }
    for (int n = 0; n < 7; ++n) {
        if (pattern & (1 << n))
            values[output_bits[n].position] =
                char(quint8(values[output_bits[n].position]) | output_bits[n].mask);
    }
    values[1] = char(cmd_variables);
    return values.mid(1, length);
}

std::optional<QPair<int, quint8>> DiagnosticsState::parse_setting(const QString& text,
                                                                  QString* error) {
    const QStringList parts = text.split('=');
    bool pos_ok = false;
    bool value_ok = false;
    const int position = parts.size() == 2 ? parts[0].toInt(&pos_ok) : 0;
    const int value = parts.size() == 2 ? parts[1].toInt(&value_ok, 0) : 0;
    if (!pos_ok || !value_ok || position < 2 || position >= positions || value < 0 || value > 255) {
        if (error)
            *error =
                QStringLiteral("\"%1\": expected POS=VALUE, POS 2 to 60, VALUE 0 to 255").arg(text);
        return std::nullopt;
    }
    return QPair<int, quint8>(position, quint8(value));
}

std::optional<QList<DiagnosticsState::Changes>> DiagnosticsState::parse_script(const QString& text,
                                                                               QString* error) {
    QList<Changes> script;
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    for (const QString& raw : lines) {
        const QString line = raw.section('#', 0, 0);
        Changes changes;
        for (const QString& word : line.simplified().split(' ', Qt::SkipEmptyParts)) {
            const auto setting = parse_setting(word, error);
            if (!setting)
                return std::nullopt;
            changes.append(*setting);
        }
        if (!line.trimmed().isEmpty() || raw.trimmed().isEmpty())
            script.append(changes);
    }
    return script;
}

} // namespace kora8

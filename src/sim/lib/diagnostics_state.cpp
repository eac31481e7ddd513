/*
 * Simulates the module's variables reply. A base array indexed by reply position is copied for
 * each request, overlaid by the current script step, and then has output bits ORed in from the
 * request's pattern. Scripts come either from text, through parse_script and parse_setting (which
 * take positions by number or by the names of position_of), or from test_program_walk. Each reply
 * moves the script on by one step, while set_value changes the base that every later reply starts
 * from.
 */
#include "sim/lib/diagnostics_state.h"

#include "sim/lib/sim_protocol.h"

#include <QStringList>

namespace kora8 {
namespace {

// Indices run from 0 to variables_long. Index 0 is never sent, because reply starts taking bytes
// at index 1.
constexpr int positions = variables_long + 1;

// Output n of the pattern (bit n - 1): the reply byte and bit that show it on.
struct OutputBit {
    int position;
    quint8 mask;
};
// For example, bit 0 of the pattern sets 0x40 in position 3, and bit 6 sets 0x20 in position 7.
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
    // Position 1 is the echo and is excluded; out-of-range positions are ignored without an error.
    if (position >= 2 && position < positions)
        base_[position] = char(value);
}

quint8 DiagnosticsState::value(int position) const {
    // Out-of-range positions read as 0.
    return position >= 0 && position < positions ? quint8(base_[position]) : 0;
}

void DiagnosticsState::set_script(const QList<Changes>& script) {
    script_ = script;
    script_pos_ = 0;
}

QByteArray DiagnosticsState::reply(int length, quint8 pattern) {
    QByteArray values = base_;
    if (!script_.isEmpty()) {
        // Once the script is used up, the step index clamps to the last step, so its changes
        // repeat on every later reply. With three steps, requests 1 to 3 use steps 0 to 2 and
        // every later request uses step 2. script_pos_ stops at the script's size, so
        // script_remaining reaches 0.
        const qsizetype step = std::min(script_pos_, script_.size() - 1);
        for (const auto& [position, value] : script_[step])
            values[position] = char(value);
        if (script_pos_ < script_.size())
            ++script_pos_;
    }
    // Outputs are only switched on: ORing keeps any bits already set by the base or the script.
    for (int n = 0; n < 7; ++n) {
        if (pattern & (1 << n))
            values[output_bits[n].position] =
                char(quint8(values[output_bits[n].position]) | output_bits[n].mask);
    }
    // Written after all overlays, so the echo is right whatever they set.
    values[1] = char(cmd_variables);
    // Drops index 0: a length of 5 gives the echo and positions 2 to 5.
    return values.mid(1, length);
}

int DiagnosticsState::position_of(const QString& name) {
    const QString key = name.trimmed().toLower();
    struct Run {
        const char* stem;
        int first;
        int count;
    };
    static const Run runs[] = {{"prop", 14, 4}, {"an", 9, 5}, {"nautic", 23, 14}};
    for (const Run& run : runs) {
        const QLatin1String stem(run.stem);
        if (!key.startsWith(stem))
            continue;
        bool ok = false;
        const int n = key.mid(stem.size()).toInt(&ok);
        // For example, "an0" maps to 9 and "an4" to 13, while "prop1" maps to 14 and "nautic14" to
        // 36.
        const int base = run.first == 9 ? 0 : 1; // an0.. counts from 0, the others from 1
        if (ok && n >= base && n < base + run.count)
            return run.first + n - base;
    }
    // "porta" gives 2 and "portg" gives 8.
    if (key.size() == 5 && key.startsWith(QLatin1String("port")) && key[4] >= 'a' && key[4] <= 'g')
        return 2 + (key[4].unicode() - 'a');
    static const QPair<const char*, int> single[] = {
        {"speed", 18}, {"tmr0", 19},  {"layout", 20}, {"mode", 21},     {"volume", 22},
        {"table", 45}, {"sound", 46}, {"ch1", 47},    {"ch2motor", 48}, {"hyst", 49}};
    for (const auto& [word, position] : single) {
        if (key == QLatin1String(word))
            return position;
    }
    return -1;
}

QList<DiagnosticsState::Changes> DiagnosticsState::test_program_walk(int t1, int t2, int t3,
                                                                     int t4) {
    // Reinterprets the value as a signed byte: -128 becomes 0x80 and 127 becomes 0x7F.
    const auto sign = [](int v) { return quint8(qint8(v)); };
    // A value strictly inside each of the five ranges of a channel's letters.
    const quint8 letters[5] = {sign(127), sign((t1 + t2) / 2), 0, sign(-(t3 + t4) / 2), sign(-128)};
    QList<Changes> walk;
    // One reply each, with channel 1 at 127, 255 and 0.
    for (const quint8 ch1 : {quint8(127), quint8(255), quint8(0)})
        walk.append({{47, ch1}});
    for (const quint8 v : letters)
        walk.append({{15, v}, {16, v}, {17, v}});
    walk.append({{2, 0x00}});                         // engine-sound input active
    walk.append({{9, 0}, {10, 0}, {11, 0}, {12, 0}}); // X1/7 to X1/10
    walk.append({{13, 0}});                           // trimmer at one end ...
    walk.append({{13, 255}});                         // ... and at the other
    // An empty change list is a reply of base values; as the last step, it stays in effect.
    walk.append(Changes());                           // back to rest
    return walk;
}

std::optional<QPair<int, quint8>> DiagnosticsState::parse_setting(const QString& text,
                                                                  QString* error) {
    const QStringList parts = text.split('=');
    bool pos_ok = false;
    bool value_ok = false;
    // Positions are first tried as decimal numbers, then as names.
    int position = parts.size() == 2 ? parts[0].toInt(&pos_ok) : 0;
    if (parts.size() == 2 && !pos_ok) {
        position = position_of(parts[0]);
        // position_of returns -1 for an unknown name, so this test turns an unknown name into a
        // failure.
        pos_ok = position > 0;
    }
    // Base 0 follows C prefixes: "0x1F" gives 31, and a leading 0 makes the number octal.
    const int value = parts.size() == 2 ? parts[1].toInt(&value_ok, 0) : 0;
    if (!pos_ok || !value_ok || position < 2 || position >= positions || value < 0 || value > 255) {
        if (error)
            *error =
                QStringLiteral("\"%1\": expected POS=VALUE, POS 2 to 60 or a name, VALUE 0 to 255")
                    .arg(text);
        return std::nullopt;
    }
    return QPair<int, quint8>(position, quint8(value));
}

std::optional<QList<DiagnosticsState::Changes>> DiagnosticsState::parse_script(const QString& text,
                                                                               QString* error) {
    QList<Changes> script;
    QStringList lines = text.split('\n');
    // Without this, a trailing newline would add a final step of base values.
    if (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    for (const QString& raw : lines) {
        // Keeps only the text before the first '#'.
        const QString line = raw.section('#', 0, 0);
        Changes changes;
        for (const QString& word : line.simplified().split(' ', Qt::SkipEmptyParts)) {
            const auto setting = parse_setting(word, error);
            if (!setting)
                return std::nullopt;
            changes.append(*setting);
        }
        // A line holding only a comment adds no step, while a blank line adds a step of base
        // values.
        if (!line.trimmed().isEmpty() || raw.trimmed().isEmpty())
            script.append(changes);
    }
    return script;
}

} // namespace kora8

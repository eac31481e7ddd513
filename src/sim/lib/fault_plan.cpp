/*
 * Parses and prints the --fault specifications of the simulated module, and counts received frames
 * and blocks against them. Each spec names a target, the count of matching exchanges at which it
 * fires, and a fault kind. A target is a command code, optionally with its first argument, or else
 * the raw data blocks. FaultPlan keeps a separate counter for each spec and reports the kind of
 * the first spec whose count is reached.
 */
#include "sim/lib/fault_plan.h"

#include "sim/lib/sim_protocol.h"

#include <QStringList>

#include <iterator>

namespace kora8 {
namespace {

struct NamedTarget {
    const char* name;
    FaultTarget target;
};

// begin and end share one command code and are told apart by its argument; block matches data
// blocks rather than frames.
const NamedTarget named_targets[] = {
    {"ident", {cmd_identify, -1, false}},
    {"erase", {cmd_erase, -1, false}},
    {"writebyte", {cmd_write_byte, -1, false}},
    {"write", {cmd_write, -1, false}},
    {"readbyte", {cmd_read_byte, -1, false}},
    {"read", {cmd_read, -1, false}},
    {"begin", {cmd_begin_end, 0x00, false}},
    {"end", {cmd_begin_end, 0x01, false}},
    {"install", {cmd_install, -1, false}},
    {"announce", {cmd_block, -1, false}},
    {"block", {-1, -1, true}},
    {"copy", {cmd_copy_firmware, -1, false}},
    {"vars", {cmd_variables, -1, false}},
};

// The order must follow FaultKind, because an index k is cast to FaultKind(k) and
// kind_names[int(kind)] prints a kind back.
const char* const kind_names[] = {"silent", "echo",  "checksum", "close",   "short",
                                  "delay",  "twice", "garbage",  "corrupt", "nobuffer"};
constexpr int longest_delay_ms = 600000;

} // namespace

QStringList fault_kind_names() {
    QStringList names;
    for (const char* name : kind_names)
        names << QLatin1String(name);
    return names;
}

bool FaultTarget::matches(const ReceivedItem& item) const {
    if (block)
        return item.kind == ReceivedItem::Block;
    // Byte 1 of a frame holds its command code.
    if (item.kind != ReceivedItem::Frame || quint8(item.bytes[1]) != code)
        return false;
    // A frame with no byte 2 never matches a target that requires an argument.
    return argument < 0 || (item.bytes.size() > 2 && quint8(item.bytes[2]) == argument);
}

std::optional<FaultSpec> FaultSpec::parse(const QString& text, QString* error) {
    auto fail = [&](const QString& why) -> std::optional<FaultSpec> {
        if (error)
            *error = QStringLiteral("fault \"%1\": %2").arg(text, why);
        return std::nullopt;
    };
    // Lower-cased first, so names, kinds and hex digits are all case-insensitive.
    const QStringList parts = text.trimmed().toLower().split(':');
    if (parts.size() != 3)
        return fail(QStringLiteral("expected TARGET:N:KIND"));
    FaultSpec spec;
    bool known = false;
    for (const NamedTarget& named : named_targets) {
        if (parts[0] == QLatin1String(named.name)) {
            spec.target = named.target;
            known = true;
        }
    }
    if (!known) {
        bool ok = false;
        // Anything that is not a name is read as hex, so "0a" and "0x0a" both give 10; argument
        // and block keep their defaults of -1 and false.
        const int code = parts[0].toInt(&ok, 16); // toInt with base 16 takes "0x" too
        if (!ok || code < 0 || code > 0xFF)
            return fail(QStringLiteral("unknown target"));
        spec.target.code = code;
    }
    bool ok = false;
    spec.nth = parts[1].toInt(&ok);
    if (!ok || spec.nth < 1)
        return fail(QStringLiteral("N must be 1 or more"));
    // For example, "delay=250" gives a delay of 250 ms.
    if (parts[2].startsWith(QLatin1String("delay="))) {
        spec.kind = FaultKind::Delay;
        spec.delay_ms = parts[2].mid(6).toInt(&ok);
        if (!ok || spec.delay_ms < 0 || spec.delay_ms > longest_delay_ms)
            return fail(
                QStringLiteral("delay=MS takes 0 to %1 milliseconds").arg(longest_delay_ms));
        return spec;
    }
    for (int k = 0; k < int(std::size(kind_names)); ++k) {
        // Skipping Delay here means a bare "delay" with no milliseconds is rejected.
        if (FaultKind(k) != FaultKind::Delay && parts[2] == QLatin1String(kind_names[k])) {
            spec.kind = FaultKind(k);
            return spec;
        }
    }
    return fail(QStringLiteral("KIND must be silent, echo, checksum, close, short, twice, "
                               "garbage, corrupt, nobuffer or delay=MS"));
}

QString FaultSpec::to_string() const {
    QString name;
    for (const NamedTarget& named : named_targets) {
        // All three fields must match, so a code parsed from hex, such as 08 with argument -1,
        // prints as "08" rather than as begin.
        if (named.target.code == target.code && named.target.argument == target.argument &&
            named.target.block == target.block)
            name = QLatin1String(named.name);
    }
    if (name.isEmpty())
        name = QStringLiteral("%1").arg(target.code, 2, 16, QLatin1Char('0'));
    QString kind_text = QLatin1String(kind_names[int(kind)]);
    if (kind == FaultKind::Delay)
        kind_text += QLatin1Char('=') + QString::number(delay_ms);
    return QStringLiteral("%1:%2:%3").arg(name).arg(nth).arg(kind_text);
}

std::optional<FaultKind> FaultPlan::on_item(const ReceivedItem& item, int* delay_ms) {
    std::optional<FaultKind> hit;
    for (Armed& armed : faults_) {
        if (!armed.spec.target.matches(item))
            continue;
        // Each matching fault counts the item even after another has fired, so its own schedule
        // stays exact. Because seen passes nth only once, each fault fires at most once, and the
        // !hit test lets the first one added win.
        if (++armed.seen == armed.spec.nth && !hit) {
            hit = armed.spec.kind;
            if (delay_ms)
                *delay_ms = armed.spec.delay_ms;
        }
    }
    return hit;
}

} // namespace kora8

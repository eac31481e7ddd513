#pragma once

#include "sim/lib/frame_parser.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kora8 {

// How the module misbehaves at one exchange.
enum class FaultKind {
    Silent,   // no answer; the command is not carried out
    Echo,     // the reply's first byte is wrong; the command is not carried out
    Checksum, // carried out, but the reply's check is wrong: a data block's checksum, a
              // 0x0A announcement's following block checksum, every data byte after the
              // echo inverted (identification text, bytes read, variables), and for a
              // reply that is only the echo, the echo
    Close,    // the line goes away: the pseudo-terminal is closed, nothing is answered
    Short,    // carried out, but only the first half of the reply is sent (a reply of one
              // byte: nothing)
    Delay,    // carried out, the reply sent `delay_ms` later than it would be
    Twice,    // carried out, the reply sent twice in a row
    Garbage,  // carried out, three stray bytes (FE 00 55) sent before the reply
    Corrupt,  // carried out, but one data byte of the reply (its last) has one bit flipped;
              // a reply that is only the echo stays right
    NoBuffer, // carried out; from then on the module loses every byte that arrives while it
              // sends a reply (a module that does not buffer a request during its answer)
};

// The names of every FaultKind as --fault takes them ("delay" takes "=MS").
QStringList fault_kind_names();

// Which exchanges a fault counts: one command code, optionally only with a given first
// argument (0x08 00 "begin", 0x08 01 "end"), or the raw data blocks after 0x0A.
struct FaultTarget {
    int code = -1; // -1 with `block`
    int argument = -1;
    bool block = false;

    bool matches(const ReceivedItem& item) const;
};

// A fault at the `nth` (from 1) exchange that matches `target`.
struct FaultSpec {
    FaultTarget target;
    int nth = 1;
    FaultKind kind = FaultKind::Silent;
    int delay_ms = 0; // Delay only

    // "TARGET:N:KIND"; TARGET is a hex code ("03", "0x0A") or a name (ident, erase,
    // writebyte, write, readbyte, read, begin, end, install, announce, block, copy, vars),
    // KIND one of silent, echo, checksum, close, short, twice, garbage, corrupt, nobuffer, or
    // delay=MS.
    // Nothing (and `error` set) when malformed.
    static std::optional<FaultSpec> parse(const QString& text, QString* error = nullptr);
    QString to_string() const;
};

// The faults still to come, each with its own count of the exchanges it watches.
class FaultPlan {
public:
    void add(const FaultSpec& spec) { faults_.append({spec, 0}); }
    void clear() { faults_.clear(); }

    // Counts `item` against every fault; the fault whose turn has come, if any (the first
    // one added wins when two fall on the same exchange), and its delay.
    std::optional<FaultKind> on_item(const ReceivedItem& item, int* delay_ms = nullptr);

private:
    struct Armed {
        FaultSpec spec;
        int seen;
    };
    QList<Armed> faults_;
};

} // namespace kora8

// probe --port DEV: the first contact with a module, and figures for a bug report. Reads only.

#include "cli/lib/cli_link.h"

#include "link/frames.h"
#include "link/link_messages.h"
#include "link/module_search.h"
#include "link/pauses.h"
#include "link/readback.h"
#include "text/texts_probe.h"
#include "text/texts_readback.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int round_trips = 8;
constexpr qint64 rate_bytes = 64 * 1024;
// What 115,200 baud carries of the reads' data: 63 data bytes in every 70 bytes on the wire.
constexpr double line_data_rate = 11520.0 * 63.0 / 70.0;
// A typical round trip above this (a USB adapter's latency timer at its slowest, say) is slow.
constexpr double slow_round_trip_ms = 40.0;
// A read rate below this share of the line's data rate is slow.
constexpr double slow_rate_share = 0.5;

class Probe {
public:
    Probe(CliContext& ctx, ModuleLink& link) : ctx_(ctx), link_(link), out_(stdout) {}

    // One line: what was tried, what came of it, the verdict. False when it is not ok.
    bool say(const Trilingual& item, const QString& figures, const Trilingual& verdict, bool ok) {
        out_ << ctx_.texte(texts_probe::line).arg(ctx_.texte(item), figures, ctx_.texte(verdict))
             << Qt::endl;
        all_ok_ = all_ok_ && ok;
        return ok;
    }
    bool all_ok() const { return all_ok_; }

    bool identification() {
        link_.port().write(frames::identify());
        const QByteArray reply =
            link_.rs232_in(frames::identify_reply_length, frames::identify_timeout);
        const bool module = names_the_module(reply);
        if (module)
            link_.module_found(link_.module_port(), version_from_text(version_text_of(reply)));
        const QString shown = ModuleLink::is_timeout(reply) ? ctx_.texte(texts_probe::no_answer)
                              : module ? QString::fromLatin1(reply.mid(1, 13)).trimmed()
                                       : QString::fromLatin1(reply.toHex(' ').toUpper());
        return say(texts_probe::identification, shown,
                   module ? texts_probe::ok : texts_readback::no_module_at_port, module);
    }

    bool round_trip() {
        QList<double> ms;
        for (int i = 0; i < round_trips; ++i) {
            QElapsedTimer clock;
            clock.start();
            link_.port().write(frames::read_bytes(0, 1));
            const QByteArray reply =
                link_.rs232_in(frames::read_byte_reply_length, frames::read_bytes_timeout);
            if (ModuleLink::is_timeout(reply) || quint8(reply.at(0)) != frames::read_bytes_code) {
                drain_line(link_);
                return say(texts_probe::round_trip, ctx_.texte(texts_probe::no_answer),
                           texts_probe::not_ok, false);
            }
            ms.append(double(clock.nsecsElapsed()) / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        const double median = ms[round_trips / 2];
        const QString figures = ctx_.texte(texts_probe::round_trip_figures)
                                    .arg(median, 0, 'f', 1)
                                    .arg(ms.last(), 0, 'f', 1)
                                    .arg(round_trips);
        const bool fast = median < slow_round_trip_ms;
        return say(texts_probe::round_trip, figures, fast ? texts_probe::ok : texts_probe::slow,
                   fast);
    }

    // Two full-length requests in one write: a module that loses a request arriving while it
    // answers sends only the first reply.
    bool two_requests() {
        const QByteArray one = frames::read_bytes(0, frames::max_read_bytes);
        link_.port().write(one + one);
        const int both = 2 * (frames::max_read_bytes + 1);
        const QByteArray reply = link_.rs232_in(quint8(both), frames::read_bytes_timeout);
        const bool answered = !ModuleLink::is_timeout(reply) && reply.size() == both &&
                              quint8(reply.at(0)) == frames::read_bytes_code &&
                              quint8(reply.at(both / 2)) == frames::read_bytes_code;
        drain_line(link_);
        // The reads that follow go as the module allows (the port has just opened: one at a
        // time is off until then).
        if (!answered)
            link_.take_one_request_at_a_time();
        return say(texts_probe::two_requests,
                   ctx_.texte(answered ? texts_probe::both_answered : texts_probe::first_answered),
                   answered ? texts_probe::ok : texts_probe::slow, answered);
    }

    // Nothing when a read failed (reported).
    std::optional<bool> read_rate() {
        FlashReader reader(link_, 2 * rate_bytes);
        double rates[2] = {0, 0};
        QByteArray bytes[2];
        for (int i = 0; i < 2; ++i) {
            QElapsedTimer clock;
            clock.start();
            const auto read = reader.read_once(0, rate_bytes);
            if (!read)
                return std::nullopt;
            bytes[i] = *read;
            rates[i] = double(rate_bytes) * 1e9 / double(qMax<qint64>(clock.nsecsElapsed(), 1));
        }
        link_.frontend().hide_progress();
        const bool equal = bytes[0] == bytes[1];
        const double share = qMin(rates[0], rates[1]) / line_data_rate;
        const QString figures =
            ctx_.texte(texts_probe::read_rate_figures)
                .arg(qRound(rates[0]))
                .arg(qRound(rates[1]))
                .arg(qRound(100 * share)) +
            QStringLiteral("; ") +
            ctx_.texte(equal ? texts_probe::reads_equal : texts_probe::reads_differ);
        const bool fast = share >= slow_rate_share;
        return say(texts_probe::read_rate, figures,
                   !equal ? texts_probe::not_ok
                   : fast ? texts_probe::ok
                          : texts_probe::slow,
                   equal && fast);
    }

private:
    CliContext& ctx_;
    ModuleLink& link_;
    QTextStream out_;
    bool all_ok_ = true;
};

} // namespace

int cmd_probe(CliContext& ctx, const QStringList& args) {
    QString device;
    if (args.size() != 2 || args[0] != QLatin1String("--port")) {
        QTextStream(stderr) << "usage: tonlotse-cli probe --port DEV\n";
        return ExitUsage;
    }
    device = args[1];
    if (!cli_load_settings(ctx))
        return ExitUsage;
    CliLink cli(ctx);
    ModuleLink& link = cli.link;
    // Its end closes the port, whichever way the probe ends.
    const Transfer transfer = link.begin_transfer();
    link.module_at(device);
    if (!link.open_module_port()) {
        link.report_transfer_error(link.port_not_open_message());
        return ExitTransfer;
    }
    link.wait_seconds(pauses::search_settle_after_open);
    Probe probe(ctx, link);
    if (!probe.identification())
        return ExitTransfer;
    probe.round_trip();
    probe.two_requests();
    if (!probe.read_rate())
        return ExitTransfer;
    return probe.all_ok() ? ExitOk : ExitRefused;
}

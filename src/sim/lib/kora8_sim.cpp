#include "sim/lib/kora8_sim.h"

#include "sim/lib/frame_check.h"
#include "sim/lib/sim_protocol.h"

#include <QSocketNotifier>

#include <cerrno>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

using namespace kora8;

namespace {

// A diagnostics request carries its pattern byte in the same write as its start; a bare
// AA 11 (the debugger's request) is taken as complete when nothing follows in this time.
constexpr int pattern_grace_ms = 20;
// The module forgets an unfinished frame after this long without a further byte.
constexpr int unfinished_frame_ms = 1000;
const QByteArray garbage_bytes = QByteArrayLiteral("\xFE\x00\x55");

qint64 now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

QByteArray version_identification(int version) {
    return QStringLiteral("KORA-8 V%1.%2 ")
        .arg(version / 100 % 10)
        .arg(version % 100, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

const char* fault_name(FaultKind kind) {
    switch (kind) {
    case FaultKind::Silent:
        return "no answer";
    case FaultKind::Echo:
        return "wrong first byte";
    case FaultKind::Checksum:
        return "wrong checksum";
    case FaultKind::Close:
        return "line closed";
    case FaultKind::Short:
        return "short reply";
    case FaultKind::Delay:
        return "late reply";
    case FaultKind::Twice:
        return "reply sent twice";
    case FaultKind::Garbage:
        return "garbage before the reply";
    case FaultKind::Corrupt:
        return "one byte corrupted";
    case FaultKind::NoBuffer:
        return "no buffering from here on";
    }
    return "";
}

quint8 sum_of(const QByteArray& bytes) {
    quint8 sum = 0;
    for (char c : bytes)
        sum = quint8(sum + quint8(c));
    return sum;
}

} // namespace

Kora8Sim::Kora8Sim(QObject* parent)
    : QObject(parent), pattern_timer_(this), unfinished_timer_(this) {
    identification_ = version_identification(firmware_version_);
    pattern_timer_.setSingleShot(true);
    pattern_timer_.setInterval(pattern_grace_ms);
    connect(&pattern_timer_, &QTimer::timeout, this, [this] { take_items(true); });
    unfinished_timer_.setSingleShot(true);
    unfinished_timer_.setInterval(unfinished_frame_ms);
    connect(&unfinished_timer_, &QTimer::timeout, this, &Kora8Sim::drop_unfinished_frame);
    started_ns_ = now_ns();
}

Kora8Sim::~Kora8Sim() {
    read_notifier_.reset();
    write_notifier_.reset();
    watch_notifier_.reset();
    timer_notifier_.reset();
    if (timer_fd_ >= 0)
        ::close(timer_fd_);
}

bool Kora8Sim::start(QString* error) {
    close_line(); // a second start plugs the module in again, on a new device
    if (!pty_.open(error))
        return false;
    if (timer_fd_ < 0)
        timer_fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer_fd_ < 0) {
        if (error)
            *error = QStringLiteral("timerfd_create failed");
        pty_.close();
        return false;
    }
    read_notifier_ = std::make_unique<QSocketNotifier>(pty_.master(), QSocketNotifier::Read);
    connect(read_notifier_.get(), &QSocketNotifier::activated, this, &Kora8Sim::on_readable);
    write_notifier_ = std::make_unique<QSocketNotifier>(pty_.master(), QSocketNotifier::Write);
    write_notifier_->setEnabled(false);
    connect(write_notifier_.get(), &QSocketNotifier::activated, this, &Kora8Sim::on_writable);
    timer_notifier_ = std::make_unique<QSocketNotifier>(timer_fd_, QSocketNotifier::Read);
    connect(timer_notifier_.get(), &QSocketNotifier::activated, this, &Kora8Sim::on_timer);
    if (pty_.watch() >= 0) {
        watch_notifier_ = std::make_unique<QSocketNotifier>(pty_.watch(), QSocketNotifier::Read);
        connect(watch_notifier_.get(), &QSocketNotifier::activated, this, &Kora8Sim::on_watch);
    }
    parser_.set_blocks_known(firmware_version_ >= first_block_firmware);
    return true;
}

bool Kora8Sim::link_to(const QString& path, QString* error) {
    return pty_.link_to(path, error);
}

void Kora8Sim::close_line() {
    if (!pty_.is_open())
        return;
    read_notifier_.reset();
    write_notifier_.reset();
    watch_notifier_.reset();
    pattern_timer_.stop();
    unfinished_timer_.stop();
    queue_.clear();
    outbox_.clear();
    parser_.reset();
    block_fault_.reset();
    pty_.close();
    Q_EMIT line_closed();
}

void Kora8Sim::set_firmware_version(int version) {
    firmware_version_ = version;
    if (!identification_set_)
        identification_ = version_identification(version);
    parser_.set_blocks_known(version >= first_block_firmware);
}

void Kora8Sim::set_identification(const QByteArray& text) {
    identification_ = text.left(identification_length);
    identification_.append(QByteArray(identification_length - identification_.size(), ' '));
    identification_set_ = true;
}

void Kora8Sim::note_violation(const QString& description) {
    violations_.append(description);
    Q_EMIT violation(description);
}

void Kora8Sim::write_flash(quint32 address, const QByteArray& data) {
    if (const int unerased = flash_.write(address, data))
        note_violation(QStringLiteral("write over unerased flash at %1: %2 of %3 bytes differ")
                           .arg(QString::number(address, 16).toUpper())
                           .arg(unerased)
                           .arg(data.size()));
}

qint64 Kora8Sim::byte_time_ns(qsizetype bytes) const {
    return byte_rate_ > 0 ? qint64(double(bytes) * 1e9 / byte_rate_) : 0;
}

void Kora8Sim::on_readable() {
    // Whose bytes these are follows from the watch, read before and after them: a client
    // writes only after its open, and one that left wrote before its close.
    PseudoTerminal::ClientEvents clients;
    pty_.take_client_events(clients);
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(pty_.master(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    pty_.take_client_events(clients);
    // A client that came after the last one left: the leaver is forgotten first, and the
    // bytes are the newcomer's (any the leaver wrote unread cannot be told from them, as on a
    // real line). Otherwise what the leaver wrote before it left is still carried out.
    if (clients.came_back)
        client_left();
    if (!bytes.isEmpty())
        take_bytes(bytes);
    if (clients.all_left && !clients.came_back && pty_.is_open())
        client_left();
}

void Kora8Sim::take_bytes(const QByteArray& bytes) {
    const qint64 now = now_ns();
    // The wire's clock runs behind by the time this process woke late to send its last
    // reply: a client that answered that reply at once must not pay for the delay.
    const qint64 wire_from = std::max(rx_free_ns_, now - send_lag_ns_);
    rx_free_ns_ = wire_from + byte_time_ns(bytes.size());
    if (unbuffered_) {
        take_unbuffered(bytes.constData(), bytes.size(), wire_from, now);
    } else {
        arrival_ns_ = byte_rate_ > 0 ? rx_free_ns_ : now;
        parser_.append(bytes.constData(), bytes.size());
        take_items(false);
    }
}

void Kora8Sim::take_unbuffered(const char* bytes, qsizetype n, qint64 wire_from, qint64 now) {
    // Byte by byte, each at its own arrival: one that arrives while a reply is on its way out
    // is lost. Unpaced, a reply goes out at once, so only the bytes that came with the frame
    // it answers are lost.
    for (qsizetype i = 0; i < n && pty_.is_open(); ++i) {
        const qint64 at = byte_rate_ > 0 ? wire_from + byte_time_ns(i + 1) : now;
        if (at >= sending_from_ns_ && at <= sending_until_ns_) {
            ++lost_bytes_;
            continue;
        }
        arrival_ns_ = at;
        parser_.append(bytes + i, 1);
        take_items(false);
    }
}

void Kora8Sim::on_watch() {
    // Take what the client wrote before it left first, so that no reply to it is written
    // after the forgetting and waits for the next client.
    on_readable();
}

void Kora8Sim::client_left() {
    // What a real port's close drops: the client's unfinished frame and the replies it will
    // never read. A closed-line fault still to come stays. Nothing of a client that came
    // after may be read or answered yet.
    parser_.reset();
    pattern_timer_.stop();
    unfinished_timer_.stop();
    block_fault_.reset();
    std::erase_if(queue_, [](const Scheduled& s) { return !s.close; });
    outbox_.clear();
    if (write_notifier_)
        write_notifier_->setEnabled(false);
    pty_.discard_unread_output();
    Q_EMIT client_gone();
}

void Kora8Sim::take_items(bool settle_pattern) {
    pattern_timer_.stop();
    while (pty_.is_open()) {
        const std::optional<ReceivedItem> item = parser_.next(settle_pattern);
        if (!item)
            break;
        handle(*item);
    }
    if (pty_.is_open() && parser_.waiting_for_pattern())
        pattern_timer_.start();
    // Restarted by every byte: only silence in the middle of a frame counts.
    if (pty_.is_open() && !parser_.pending().isEmpty() && !parser_.expecting_block())
        unfinished_timer_.start();
    else
        unfinished_timer_.stop();
}

void Kora8Sim::drop_unfinished_frame() {
    if (parser_.pending().isEmpty() || parser_.expecting_block())
        return;
    note_violation(QStringLiteral("unfinished frame of %1 bytes dropped after %2 ms of silence")
                       .arg(parser_.pending().size())
                       .arg(unfinished_timer_.interval()));
    parser_.reset();
    pattern_timer_.stop();
}

void Kora8Sim::handle(const ReceivedItem& item) {
    log_.add(item, (now_ns() - started_ns_) / 1000000);
    Q_EMIT received(item.bytes);
    if (item.kind == ReceivedItem::Stray) {
        note_violation(QStringLiteral("%1 bytes outside any frame").arg(item.bytes.size()));
        return;
    }
    if (item.kind == ReceivedItem::Frame) {
        QString why = frame_violation(item.bytes);
        if (why.isEmpty() && quint8(item.bytes[1]) == cmd_block && item.bytes.size() == 2)
            why = QStringLiteral("0A is unknown to firmware below 1.10");
        if (!why.isEmpty()) {
            note_violation(why);
            return;
        }
    }
    int delay_ms = 0;
    std::optional<FaultKind> fault = faults_.on_item(item, &delay_ms);
    if (fault)
        Q_EMIT fault_fired(
            QStringLiteral("%1 at %2")
                .arg(QLatin1String(fault_name(*fault)), FrameLog::line(item).left(20)));
    if (fault == FaultKind::NoBuffer) {
        unbuffered_ = true;
        fault.reset();
    }
    if (fault == FaultKind::Delay || fault == FaultKind::Twice || fault == FaultKind::Garbage) {
        // Carried out as without a fault; only the reply on the line differs.
        reply_fault_ = fault;
        reply_delay_ns_ = qint64(delay_ms) * 1000000;
        if (item.kind == ReceivedItem::Block)
            handle_block(item.bytes, std::nullopt);
        else
            handle_frame(item.bytes, std::nullopt);
        reply_fault_.reset();
        return;
    }
    if (item.kind == ReceivedItem::Block)
        handle_block(item.bytes, fault);
    else
        handle_frame(item.bytes, fault);
}

void Kora8Sim::handle_frame(const QByteArray& frame, std::optional<FaultKind> fault) {
    if (fault == FaultKind::Close) {
        schedule_close();
        return;
    }
    if (fault == FaultKind::Silent)
        return;
    const bool carry_out = fault != FaultKind::Echo;
    Outcome out = execute(frame, carry_out);
    if (fault == FaultKind::Checksum && quint8(frame[1]) == cmd_block && out.block_length > 0) {
        block_fault_ = FaultKind::Checksum; // the announcement's own echo stays right
    } else if (fault == FaultKind::Short) {
        out.reply.truncate(out.reply.size() / 2);
    } else if (fault == FaultKind::Corrupt) {
        if (out.reply.size() > 1)
            out.reply.back() = char(out.reply.back() ^ 0x01);
    } else if (fault && !out.reply.isEmpty()) {
        if (fault == FaultKind::Echo || out.reply.size() == 1) {
            out.reply[0] = char(~quint8(out.reply[0]));
        } else {
            for (qsizetype i = 1; i < out.reply.size(); ++i)
                out.reply[i] = char(~quint8(out.reply[i]));
        }
    }
    if (carry_out && out.block_length > 0)
        parser_.expect_block(out.block_length);
    schedule(out.reply, out.work_ns);
}

void Kora8Sim::handle_block(const QByteArray& block, std::optional<FaultKind> fault) {
    if (!fault)
        fault = block_fault_;
    block_fault_.reset();
    if (fault == FaultKind::Close) {
        schedule_close();
        return;
    }
    if (fault == FaultKind::Silent)
        return;
    if (fault != FaultKind::Echo)
        write_flash(block_address_, block);
    quint8 sum = sum_of(block);
    if (fault && fault != FaultKind::Corrupt)
        sum = quint8(~sum);
    schedule(fault == FaultKind::Short ? QByteArray() : QByteArray(1, char(sum)), 0);
}

Kora8Sim::Outcome Kora8Sim::execute(const QByteArray& frame, bool carry_out) {
    Outcome out;
    const quint8 code = quint8(frame[1]);
    const auto echo = [&](const QByteArray& data = {}) { out.reply = char(code) + data; };
    switch (code) {
    case cmd_identify:
        echo(identification_);
        break;
    case cmd_erase:
        if (carry_out)
            flash_.erase_sector(address_at(frame, 2));
        out.work_ns = erase_ns_;
        echo();
        break;
    case cmd_write_byte:
        if (carry_out)
            write_flash(address_at(frame, 2), frame.mid(5, 1));
        echo();
        break;
    case cmd_write:
        if (carry_out)
            write_flash(address_at(frame, 2), frame.mid(6));
        echo();
        break;
    case cmd_read_byte:
        echo(QByteArray(1, char(flash_.at(address_at(frame, 2)))));
        break;
    case cmd_read:
        echo(flash_.read(address_at(frame, 2), quint8(frame[5])));
        break;
    case cmd_begin_end:
        echo();
        break;
    case cmd_install:
        if (carry_out) {
            ++installs_;
            Q_EMIT install_requested();
        }
        break; // no answer: the module restarts into the new firmware
    case cmd_block:
        if (frame.size() == 7) { // known from firmware 1.10; older ones ignore it
            block_address_ = address_at(frame, 2);
            out.block_length = ((quint8(frame[5]) << 8) | quint8(frame[6])) + 1;
            echo();
        }
        break;
    case cmd_copy_firmware:
        if (carry_out)
            ++copies_;
        echo();
        break;
    case cmd_variables: {
        // The debugger's bare request gets the short reply; the diagnostics request with its
        // pattern byte gets 60 bytes from firmware 1.20.
        const bool diagnostics = frame.size() == 3;
        const int length = diagnostics && firmware_version_ >= long_variables_firmware
                               ? variables_long
                               : variables_short;
        out.reply = diagnostics_.reply(length, diagnostics ? quint8(frame[2]) : 0);
        break;
    }
    default:
        break; // unknown commands go unanswered
    }
    return out;
}

void Kora8Sim::schedule(const QByteArray& answer, qint64 work_ns) {
    QByteArray reply = answer;
    if (!reply.isEmpty() && reply_fault_ == FaultKind::Twice)
        reply += answer;
    else if (!reply.isEmpty() && reply_fault_ == FaultKind::Garbage)
        reply.prepend(garbage_bytes);
    else if (reply_fault_ == FaultKind::Delay)
        work_ns += reply_delay_ns_;
    const qint64 start = std::max(arrival_ns_, busy_until_ns_);
    busy_until_ns_ = start + work_ns;
    if (reply.isEmpty())
        return;
    qint64 due = busy_until_ns_;
    if (byte_rate_ > 0) {
        due = std::max(due, tx_free_ns_) + byte_time_ns(reply.size());
        tx_free_ns_ = due;
    }
    if (unbuffered_) {
        sending_from_ns_ = byte_rate_ > 0 ? due - byte_time_ns(reply.size()) : arrival_ns_;
        sending_until_ns_ = due;
    }
    if (const qint64 now = now_ns(); queue_.empty() && due <= now) {
        send_lag_ns_ = now - due;
        send(reply);
        return;
    }
    queue_.push_back({due, reply, false});
    pump();
}

void Kora8Sim::schedule_close() {
    queue_.push_back({std::max(arrival_ns_, busy_until_ns_), {}, true});
    pump();
}

void Kora8Sim::pump() {
    while (!queue_.empty() && queue_.front().due_ns <= now_ns()) {
        const Scheduled next = queue_.front();
        queue_.pop_front();
        if (next.close) {
            close_line();
            return;
        }
        send_lag_ns_ = now_ns() - next.due_ns;
        send(next.bytes);
    }
    if (queue_.empty() || timer_fd_ < 0)
        return;
    itimerspec when{};
    when.it_value.tv_sec = queue_.front().due_ns / 1000000000;
    when.it_value.tv_nsec = queue_.front().due_ns % 1000000000;
    timerfd_settime(timer_fd_, TFD_TIMER_ABSTIME, &when, nullptr);
}

void Kora8Sim::on_timer() {
    quint64 expirations = 0;
    [[maybe_unused]] const ssize_t n = ::read(timer_fd_, &expirations, sizeof expirations);
    pump();
}

void Kora8Sim::send(const QByteArray& bytes) {
    outbox_.append(bytes);
    on_writable();
}

void Kora8Sim::on_writable() {
    while (!outbox_.isEmpty() && pty_.is_open()) {
        const ssize_t n = ::write(pty_.master(), outbox_.constData(), size_t(outbox_.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        outbox_.remove(0, n);
    }
    if (write_notifier_)
        write_notifier_->setEnabled(!outbox_.isEmpty());
}

/*
 * Implements the scripted port and the miniature module that link tests run against. A write on an
 * open port is logged through describe() and passed to the responder registered for the current
 * device. The Reply that comes back is scheduled on the event loop, and arrive() then fills the
 * inbox that read_all() empties. A generation counter, raised by every close, ties each scheduled
 * reply to the open session that caused it. FakeModule's responder keeps one flag that carries a
 * block announcement over to the next write.
 */
#include "fake_serial_port.h"

#include "link/frames.h"
#include "link/module_link.h"

#include <QTimer>

namespace {

QString hex(QByteArrayView bytes) {
    return QString::fromLatin1(bytes.toByteArray().toHex(' ').toUpper());
}

// Header length of the frames that carry data after their arguments.
qsizetype header_length(const QByteArray& written) {
    // Input that is too short or does not begin with the start byte counts as raw data, shown by a
    // 0.
    if (written.size() < 2 || quint8(written.at(0)) != frames::start_byte)
        return 0;
    switch (quint8(written.at(1))) {
    case frames::write_bytes_code:
        return 6;
    case frames::block_code:
        return 7;
    default:
        // Any other frame is shown whole, so describe() adds no "+N" suffix.
        return written.size();
    }
}

} // namespace

void FakeSerialPort::add_device(const QString& device, Responder responder) {
    devices.insert(device);
    if (responder)
        responders.insert(device, std::move(responder));
}

QString FakeSerialPort::describe(const QByteArray& written) {
    const qsizetype header = header_length(written);
    if (header == 0)
        return QStringLiteral("data %1").arg(written.size());
    // Example: a 64-byte write frame logs its first six bytes as hex, followed by " +58".
    QString text = hex(QByteArrayView(written).first(qMin(header, written.size())));
    if (written.size() > header)
        text += QStringLiteral(" +%1").arg(written.size() - header);
    return text;
}

void FakeSerialPort::deliver(const QByteArray& bytes, int delay_ms) {
    // The generation is captured now, so that a close before the timer fires drops the bytes
    // instead of delivering them into a later session.
    const int generation = generation_;
    QTimer::singleShot(delay_ms, this, [this, bytes, generation] {
        if (generation == generation_)
            arrive(bytes);
    });
}

void FakeSerialPort::arrive(const QByteArray& bytes) {
    // Bytes that reach a closed port are discarded, just as close() clears the inbox.
    if (!open_)
        return;
    inbox_.append(bytes);
    Q_EMIT ready_read();
}

void FakeSerialPort::vanish() {
    // The device is removed first, so every later open() of it fails.
    devices.remove(device_);
    if (open_)
        close();
    // This is emitted even though the port is now closed, so a reader waiting for data wakes up
    // and finds is_open() false.
    Q_EMIT ready_read();
}

QStringList FakeSerialPort::wire() const {
    QStringList frames_only;
    // Only entries made by describe() are kept; opens, closes and notes never begin with these
    // prefixes.
    for (const QString& entry : log) {
        if (entry.startsWith(QLatin1String("AA ")) || entry.startsWith(QLatin1String("data ")))
            frames_only.append(entry);
    }
    return frames_only;
}

void FakeSerialPort::set_port(const QString& device) {
    // A device change while the port is open is ignored; it only takes effect at the next open().
    if (!open_)
        device_ = device;
}

void FakeSerialPort::open() {
    if (open_)
        return;
    open_ = devices.contains(device_);
    // An unlisted device takes its failure reason from open_failures, or NoSuchDevice when none is
    // given for it.
    failure_ = open_ ? OpenFailure::None : open_failures.value(device_, OpenFailure::NoSuchDevice);
    log.append((open_ ? QStringLiteral("open ") : QStringLiteral("open failed ")) + device_);
}

void FakeSerialPort::close() {
    if (!open_)
        return;
    open_ = false;
    // Raising the generation voids every reply and every vanish still waiting on a timer.
    ++generation_;
    inbox_.clear();
    log.append(QStringLiteral("close"));
}

void FakeSerialPort::write(const QByteArray& bytes) {
    if (!open_)
        return;
    // The write is recorded before the responder lookup, so writes to a device without a responder
    // still appear in writes and log.
    writes.append(bytes);
    log.append(describe(bytes));
    const auto responder = responders.constFind(device_);
    if (responder == responders.constEnd())
        return;
    const Reply reply = (*responder)(bytes);
    if (reply.vanish) {
        const int generation = generation_;
        // This is guarded by the generation, as in deliver(), so a close in between cancels the
        // disappearance.
        QTimer::singleShot(reply.delay_ms, this, [this, generation] {
            if (generation == generation_)
                vanish();
        });
        return;
    }
    // An empty reply schedules nothing, and that is how a device stays silent.
    if (!reply.bytes.isEmpty())
        deliver(reply.bytes, reply.delay_ms);
}

QByteArray FakeSerialPort::read_all() {
    if (!open_)
        return {};
    QByteArray bytes;
    // Swapping leaves the inbox empty, so each received byte is returned exactly once.
    bytes.swap(inbox_);
    return bytes;
}

FakeSerialPort::Reply FakeModule::answer(const QByteArray& written) {
    const QString what = FakeSerialPort::describe(written);
    // A fault counts a write only when its prefix matches, because the && stops earlier. It fires
    // when seen equals nth, so it fires at most once.
    for (Fault& fault : faults) {
        if (what.startsWith(fault.prefix) && ++fault.seen == fault.nth) {
            // A firing fault also cancels any pending block answer, so the next write is treated
            // as a command again.
            block_expected_ = false;
            return fault.reply;
        }
    }
    // The write after a block announcement is its data, and it gets one checksum byte whatever the
    // data begins with.
    if (block_expected_) {
        block_expected_ = false;
        return {QByteArray(1, char(frames::block_checksum(written))), delay_ms};
    }
    if (written.size() < 2 || quint8(written.at(0)) != frames::start_byte)
        return {};
    const quint8 code = quint8(written.at(1));
    switch (code) {
    case frames::identify_code:
        // The reply is the code byte plus exactly 13 characters: a longer identification is cut to
        // 13, a shorter one is padded with blanks.
        return {char(code) + identification.leftJustified(13, ' ', true), delay_ms};
    case frames::install_code:
        // The install command gets no reply at all.
        return {};
    case frames::block_code:
        // Besides echoing the code, this arms the checksum answer for the next write.
        block_expected_ = true;
        return {QByteArray(1, char(code)), delay_ms};
    default:
        return {QByteArray(1, char(code)), delay_ms};
    }
}

int FakeLink::error_reports() const {
    int n = 0;
    for (const FakeFrontend::Message& m : frontend.messages)
        n += m.title == texte[289] ? 1 : 0;
    return n;
}

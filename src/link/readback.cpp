#include "link/readback.h"

#include "core/frontend.h"
#include "link/config_upload.h"
#include "link/frames.h"
#include "link/link_messages.h"
#include "link/module_link.h"
#include "link/upload_image.h"
#include "sound/flash_image.h"
#include "sound/memory_gauge.h"
#include "sound/wav_writer.h"
#include "text/texts_readback.h"
#include "text/texts_transfer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QtEndian>

namespace {

// 12 bytes of requests at most wait in the module's receiver.
constexpr int requests_ahead = 2;
// Pieces in one run of requests; after each run every reply must be in and the line quiet.
constexpr qint64 pieces_per_run = 64;
// Reads of one piece at most: two, then three more.
constexpr int most_reads = 5;
// Runs in a row thrown away by the line before the reading gives up.
constexpr int most_spoilt_runs = 4;
// Seconds (scaled like the time-outs): the silence after the last reply of a run that shows
// nothing more is on its way; the silence that ends a drain; the longest drain.
constexpr double quiet_after_run = 0.03;
constexpr double drain_quiet = 0.1;
constexpr double longest_drain = 10.0;

qint64 first_difference(QByteArrayView a, QByteArrayView b) {
    const qint64 n = qMin(a.size(), b.size());
    for (qint64 i = 0; i < n; ++i)
        if (a[i] != b[i])
            return i;
    return a.size() == b.size() ? -1 : n;
}

QString hex_address(qint64 address) {
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(address, 6, 16, QLatin1Char('0')).toUpper();
}

// Two equal reads among `reads`; nothing when all differ.
std::optional<QByteArray> agreeing(const QList<QByteArray>& reads) {
    for (qsizetype i = 0; i < reads.size(); ++i)
        for (qsizetype j = i + 1; j < reads.size(); ++j)
            if (reads[i] == reads[j])
                return reads[i];
    return std::nullopt;
}

// The status after a failed read-back: text #265, then the request to repeat the reading.
QString repeat_reading_status(const TextTable& texte) {
    return texte[265] + QStringLiteral("\r\n") + texte(texts_readback::repeat_reading);
}

// Reads back `sent` from `address` and compares; false after a report.
bool compare_with_module(ModuleLink& link, FlashReader& reader, quint32 address,
                         QByteArrayView sent) {
    quint32 where = 0;
    switch (reader.compare(address, sent, &where)) {
    case FlashReader::Verdict::Same:
        return true;
    case FlashReader::Verdict::FlashDiffers:
        link.report_transfer_error(
            link.texte()(texts_readback::verify_flash_differs).arg(hex_address(where)));
        return false;
    case FlashReader::Verdict::LineDiffers:
        link.report_transfer_error(
            link.texte()(texts_readback::verify_line_differs).arg(hex_address(where)));
        return false;
    case FlashReader::Verdict::Failed:
        break;
    }
    return false;
}

// Ends a read that went through: progress hidden, port closed, window unlocked.
void finish_reading(ModuleLink& link) {
    link.close_port();
    link.frontend().hide_progress();
    link.unlock();
    link.frontend().set_wait_cursor(false);
}

// Within the caller's transfer, which cleans up however the read ends.
bool begin_reading(ModuleLink& link) {
    link.frontend().set_wait_cursor(true);
    if (!link.open_module_port()) {
        link.report_transfer_error(link.port_not_open_message(),
                                   repeat_reading_status(link.texte()));
        return false;
    }
    link.lock();
    link.offer_cancel(CancelOffer::available);
    return true;
}

} // namespace

FlashReader::FlashReader(ModuleLink& link, qint64 total, ReadStep step)
    : link_(link), total_(qMax<qint64>(total, 1)), step_(std::move(step)) {}

bool FlashReader::show_progress(qint64 taken_in_run) {
    // The front end adds the time left.
    const qint64 done = qMin(done_ + taken_in_run, total_);
    const QString caption = link_messages::percent(done, total_);
    // The bar counts in hundredths of a percent.
    const int value = int(done * 10000 / total_);
    link_.frontend().show_progress(caption, value, 10000);
    return step_ && step_(caption, value, 10000);
}

void FlashReader::fail(const QString& message) {
    if (repeat_reading_)
        link_.report_transfer_error(message, repeat_reading_status(link_.texte()));
    else
        link_.report_transfer_error(message);
}

bool drain_line(ModuleLink& link) {
    QElapsedTimer clock;
    clock.start();
    const double limit_ns = longest_drain * link.timing().timeout_scale * 1e9;
    while (double(clock.nsecsElapsed()) < limit_ns) {
        if (ModuleLink::is_timeout(link.rs232_in(1, drain_quiet)))
            return true;
    }
    return false;
}

FlashReader::PassEnd FlashReader::pass(Mode mode, QList<Piece>& pieces, qint64 first,
                                       QByteArrayView expected, qint64& agreed_until,
                                       std::optional<Result>& verdict) {
    // The requests of this run, in order, each naming its piece: a piece read twice is asked
    // twice in a row; a piece read before (after a difference) once more.
    const qint64 last = qMin<qint64>(pieces.size(), first + pieces_per_run);
    QList<qint64> plan;
    for (qint64 k = first; k < last; ++k) {
        const int wanted = mode == Mode::Twice && pieces[k].reads.isEmpty() ? 2 : 1;
        if (!pieces[k].reads.isEmpty())
            stats_.extra_reads += wanted;
        for (int r = 0; r < wanted; ++r)
            plan.append(k);
    }
    QList<QList<QByteArray>> fresh(last - first);
    QList<QByteArray> agreed;
    const qsizetype ahead = link_.one_request_at_a_time() ? 0 : requests_ahead;
    qsizetype sent = 0, answered = 0;
    bool stop = false;
    QByteArray pending; // what has come of the replies not yet taken

    for (;;) {
        // Requests ahead: the next ones travel while the module sends this reply, so neither
        // the line's turnaround nor a moment the program is not scheduled costs a frame.
        for (; !stop && sent < plan.size() && sent - answered <= ahead; ++sent) {
            const Piece& p = pieces[plan[sent]];
            link_.port().write(frames::read_bytes(p.address, p.length));
            ++stats_.requests;
        }
        if (answered == sent)
            break;
        const qint64 k = plan[answered++];
        const int reply_length = pieces[k].length + 1;
        while (pending.size() < reply_length) {
            const QByteArray got =
                link_.rs232_in(quint8(reply_length - pending.size()), frames::read_bytes_timeout);
            if (ModuleLink::is_timeout(got))
                return PassEnd::Late;
            pending += got;
        }
        if (quint8(pending.at(0)) != frames::read_bytes_code)
            return PassEnd::Stray;
        QList<QByteArray>& reads = fresh[k - first];
        reads.append(pending.mid(1, reply_length - 1));
        pending.remove(0, reply_length);
        // After a stop the replies still on their way are only collected. A piece is judged
        // when its reads of this run are in; every piece before it has been taken.
        if (stop || (answered < plan.size() && plan[answered] == k))
            continue;
        const QByteArrayView want =
            mode == Mode::Compare
                ? expected.sliced(qint64(pieces[k].address - pieces[0].address), pieces[k].length)
                : QByteArrayView();
        if (mode == Mode::Once ||
            (mode == Mode::Compare && pieces[k].reads.isEmpty() && reads.first() == want)) {
            agreed.append(reads.first());
        } else if (mode == Mode::Compare && !pieces[k].reads.isEmpty()) {
            // The second look at a piece that differed: the same other data again is the
            // module's; a different answer is the line's.
            const QByteArray& before = pieces[k].reads.first();
            Result r;
            r.verdict = reads.first() == before ? Verdict::FlashDiffers : Verdict::LineDiffers;
            r.where = quint32(pieces[k].address + first_difference(before, want));
            verdict = r;
            stop = true;
        } else if (mode == Mode::Twice) {
            if (const auto two = agreeing(pieces[k].reads + reads))
                agreed.append(*two);
            else
                stop = true;
        } else {
            stop = true;
        }
        // The window repaints while rs232_in waits; the progress is redrawn every 16 pieces.
        if (!stop && agreed.size() % 16 == 0 &&
            (show_progress(qint64(agreed.size()) * frames::max_read_bytes) || link_.stop_here()))
            return PassEnd::Cancelled;
    }
    // Every reply is in: nothing may follow.
    if (!pending.isEmpty() || !ModuleLink::is_timeout(link_.rs232_in(1, quiet_after_run)))
        return PassEnd::Stray;
    // The run counts: the pieces taken, and the reads of the piece it stopped at.
    agreed_until = first + agreed.size();
    for (qsizetype i = 0; i < agreed.size(); ++i)
        pieces[first + i].reads = {agreed[i]};
    if (agreed_until < last && !verdict)
        pieces[agreed_until].reads += fresh[agreed_until - first];
    return PassEnd::Clean;
}

FlashReader::Result FlashReader::run(Mode mode, quint32 address, qint64 count,
                                     QByteArrayView expected) {
    QList<Piece> pieces;
    for (qint64 off = 0; off < count; off += frames::max_read_bytes)
        pieces.append(
            {quint32(address + off), int(qMin<qint64>(frames::max_read_bytes, count - off)), {}});
    Result result;
    QByteArray bytes;
    bytes.reserve(count);
    qint64 first = 0;
    int spoilt_in_a_row = 0;
    while (first < pieces.size()) {
        // The window repaints while rs232_in waits; the progress is redrawn every run.
        if (show_progress() || link_.stop_here()) {
            cancelled_ = true;
            return result;
        }
        qint64 agreed_until = first;
        std::optional<Result> verdict;
        const PassEnd end = pass(mode, pieces, first, expected, agreed_until, verdict);
        if (end == PassEnd::Cancelled) {
            cancelled_ = true;
            // The replies to the requests ahead are on their way: off the line with them, so
            // the end command that follows a cancel gets its own echo.
            (void)drain_line(link_);
            link_.port().discard_input();
            return result;
        }
        if (end != PassEnd::Clean) {
            ++stats_.spoilt_passes;
            const bool late = end == PassEnd::Late;
            const QString why = late ? link_messages::timeout(link_.texte())
                                     : link_messages::wrong_character(link_.texte());
            // A line that went away (a pulled cable) answers no more.
            if (!link_.port_open() || ++spoilt_in_a_row > most_spoilt_runs || !drain_line(link_)) {
                fail(why);
                return result;
            }
            if (late && !link_.one_request_at_a_time()) {
                link_.take_one_request_at_a_time();
                link_.frontend().set_status(link_.texte()(texts_readback::one_request_at_a_time));
            }
            continue;
        }
        spoilt_in_a_row = 0;
        if (verdict)
            return *verdict;
        for (qint64 k = first; k < agreed_until; ++k) {
            bytes += pieces[k].reads.first();
            done_ += pieces[k].length;
            pieces[k].reads.clear();
        }
        first = agreed_until;
        if (first < pieces.size() && pieces[first].reads.size() >= most_reads) {
            fail(link_.texte()[265] + QStringLiteral("\r\n\r\n") +
                 link_.texte()(texts_readback::read_no_agreement)
                     .arg(hex_address(pieces[first].address)));
            return result;
        }
    }
    show_progress();
    result.bytes = bytes;
    result.verdict = Verdict::Same;
    return result;
}

std::optional<QByteArray> FlashReader::read(quint32 address, qint64 count) {
    return run(Mode::Twice, address, count, {}).bytes;
}

std::optional<QByteArray> FlashReader::read_once(quint32 address, qint64 count) {
    return run(Mode::Once, address, count, {}).bytes;
}

FlashReader::Verdict FlashReader::compare(quint32 address, QByteArrayView expected,
                                          quint32* where) {
    const Result r = run(Mode::Compare, address, expected.size(), expected);
    if (where)
        *where = r.where;
    return r.verdict;
}

bool verify_upload(ModuleLink& link, const UploadImage& image, bool with_sound) {
    const QByteArrayView block = image.config_block();
    const QByteArrayView sound = with_sound ? image.sound_data() : QByteArrayView();
    FlashReader reader(link, block.size() + sound.size());
    reader.set_repeat_reading(false);
    link.frontend().set_status(link.texte()(texts_readback::verifying_configuration));
    if (!compare_with_module(link, reader, quint32(config_block_address), block))
        return false;
    if (!sound.isEmpty()) {
        link.frontend().set_status(link.texte()(texts_readback::verifying_sounds));
        if (!compare_with_module(link, reader, 0, sound))
            return false;
    }
    link.frontend().hide_progress();
    return true;
}

std::optional<DecodedConfig> read_module_config(ModuleLink& link) {
    const Transfer transfer = link.begin_transfer();
    if (!begin_reading(link))
        return std::nullopt;
    link.frontend().set_status(link.texte()(texts_readback::reading_configuration));
    FlashReader reader(link, ConfigBlock::uploaded_size);
    const auto block = reader.read(quint32(config_block_address), ConfigBlock::uploaded_size);
    if (!block) {
        if (reader.cancelled())
            link.frontend().set_status(link.texte()(texts_transfer::read_cancelled));
        return std::nullopt;
    }
    finish_reading(link);
    link.frontend().set_status(link_messages::done(link.texte()));
    return decode_config_block(*block, link.firmware_version());
}

bool is_readable_recording(const DecodedSlot& s) {
    return s.has_recording && s.start <= s.end && s.end < sound_capacity;
}

ReadOutcome read_module_recordings(ModuleLink& link, ModuleRecordings& out, const ReadStep& step) {
    const Transfer transfer = link.begin_transfer();
    if (!begin_reading(link))
        return ReadOutcome::Failed;
    const TextTable& texte = link.texte();
    link.frontend().set_status(texte(texts_readback::reading_configuration));

    // The block first: it tells how much there is to read.
    FlashReader block_reader(link, ConfigBlock::uploaded_size, step);
    const auto block = block_reader.read(quint32(config_block_address), ConfigBlock::uploaded_size);
    // A failure has been reported (and the port closed); a cancel ends the read quietly.
    auto stopped = [&](const FlashReader& r) {
        if (!r.cancelled())
            return ReadOutcome::Failed;
        finish_reading(link);
        link.frontend().set_status(texte(texts_readback::backup_cancelled));
        return ReadOutcome::Cancelled;
    };
    if (!block)
        return stopped(block_reader);
    out.config = decode_config_block(*block, link.firmware_version());
    qint64 total = 0;
    for (int n = 1; n <= Project::slot_count; ++n) {
        const DecodedSlot& s = out.config.directory[std::size_t(n)];
        if (is_readable_recording(s))
            total += s.end - s.start + 1;
    }

    link.frontend().set_status(texte(texts_readback::reading_sounds));
    FlashReader reader(link, total, step);
    for (int n = 1; n <= Project::slot_count; ++n) {
        const DecodedSlot& s = out.config.directory[std::size_t(n)];
        if (!is_readable_recording(s))
            continue;
        const auto bytes = reader.read(quint32(s.start), s.end - s.start + 1);
        if (!bytes)
            return stopped(reader);
        out.data[std::size_t(n)] = *bytes;
    }
    finish_reading(link);
    return ReadOutcome::Done;
}

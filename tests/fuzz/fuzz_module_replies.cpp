// Arbitrary reply bytes into every reading of the module's replies through the fake port:
// the identification as the search reads it (the name, the version text and number), the
// echo of each command, a block's checksum, the bytes of a read. Each step of the input picks
// a command and the module's reply to it. A reply always holds at least the bytes awaited
// (the input decides how many more), so no step sits out its time-out: that path is a timer,
// tested on its own. After the first failure the steps stop: at most one error report, and
// after it the port is closed and forgotten.

#include "../support/fake_serial_port.cpp"

#include "link/frames.h"
#include "link/link_messages.h"
#include "link/module_commands.h"
#include "link/module_search.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>

namespace {

// Reads the input front to back; past its end every byte is 0.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return pos_ >= size_; }
    quint8 byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    QByteArray bytes(int n) {
        QByteArray b(n, '\0');
        for (int i = 0; i < n; ++i)
            b[i] = char(byte());
        return b;
    }
    quint32 address() { return (quint32(byte()) << 16 | quint32(byte()) << 8 | byte()) & 0x3FFFFF; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_module_replies";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    Input in(data, size);
    FakeLink rig;
    std::deque<QByteArray> replies;
    rig.port.responders[FakeLink::device] = [&](const QByteArray&) {
        FakeSerialPort::Reply reply;
        if (!replies.empty()) {
            reply.bytes = replies.front();
            replies.pop_front();
        }
        return reply;
    };
    // A reply of at least `menge` bytes, and up to 7 more.
    auto queue_reply = [&](int menge) { replies.push_back(in.bytes(menge + in.byte() % 8)); };
    {
        // The transfer's end closes the port after a failure.
        const Transfer transfer = rig.link.begin_transfer();
        check(rig.link.open_module_port());

        for (int step = 0; step < 64 && !in.done() && !rig.link.transfer_failed(); ++step) {
            switch (in.byte() % 7) {
            case 0: { // the search's reading: no echo check, the name anywhere, the version text
                queue_reply(frames::identify_reply_length);
                rig.port.write(frames::identify());
                const QByteArray reply = rig.link.rs232_in(frames::identify_reply_length,
                                                           frames::identify_search_timeout);
                check(!ModuleLink::is_timeout(reply));
                if (names_the_module(reply)) {
                    const QByteArray text = version_text_of(reply);
                    const int version = version_from_text(text);
                    check(version >= 0 && version <= 999);
                    link_messages::module_found(rig.texte, false, QString::fromLatin1(text), 1, {});
                    link_messages::firmware_offer(rig.texte, QString::fromLatin1(text));
                }
                break;
            }
            case 1:
                queue_reply(frames::identify_reply_length);
                check(module_commands::identify(rig.link, frames::identify_timeout).has_value() ==
                      !rig.link.transfer_failed());
                break;
            case 2:
                queue_reply(1);
                check(module_commands::erase_sector(rig.link, in.address()) ==
                      !rig.link.transfer_failed());
                break;
            case 3: {
                const quint32 address = in.address();
                const QByteArray bytes = in.bytes(1 + in.byte() % frames::max_write_bytes);
                queue_reply(1);
                check(module_commands::write_bytes(rig.link, address, bytes) ==
                      !rig.link.transfer_failed());
                break;
            }
            case 4: {
                const quint32 address = in.address();
                const int length = 1 + ((in.byte() << 8 | in.byte()) % frames::max_block_bytes);
                const QByteArray block = in.bytes(length);
                queue_reply(1); // the announcement's echo
                queue_reply(1); // the block's checksum
                check(module_commands::write_block(rig.link, address, block) ==
                      !rig.link.transfer_failed());
                break;
            }
            case 5: {
                const quint32 address = in.address();
                const int count = 1 + in.byte() % frames::max_read_bytes;
                queue_reply(count + 1);
                const std::optional<QByteArray> read =
                    module_commands::read_bytes(rig.link, address, count);
                check(!read || read->size() == count);
                check(read.has_value() == !rig.link.transfer_failed());
                break;
            }
            case 6:
                queue_reply(1);
                check(rig.link.exchange(frames::transfer(in.byte() & 1),
                                        frames::echo_only_reply_length,
                                        frames::transfer_timeout) == !rig.link.transfer_failed());
                break;
            }
            replies.clear();
        }
    }

    check(rig.error_reports() == (rig.link.transfer_failed() ? 1 : 0));
    if (rig.link.transfer_failed()) {
        check(!rig.port.is_open());
        check(rig.link.module_port() == 0);
        check(!rig.busy.is_busy());
    }
    return 0;
}

// The software module's side of the wire fed arbitrary bytes: the frame parser must cut
// them into items without losing, inventing or stalling on a byte, and the frame checks and
// the text parsers of its options must take anything.

#include "sim/lib/diagnostics_state.h"
#include "sim/lib/fault_plan.h"
#include "sim/lib/frame_check.h"
#include "sim/lib/frame_parser.h"
#include "sim/lib/sim_protocol.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    kora8::FrameParser parser;
    parser.set_blocks_known(flags & 1);
    QByteArray seen;
    // Bytes arrive in pieces whose sizes the input's own bytes choose.
    for (qsizetype off = 0; off < input.size();) {
        const qsizetype piece = 1 + quint8(input[off]) % 61;
        parser.append(input.constData() + off, qMin(piece, input.size() - off));
        off += piece;
        const bool settle = flags & 2;
        while (const std::optional<kora8::ReceivedItem> item = parser.next(settle)) {
            if (item->bytes.isEmpty())
                std::abort(); // an item that takes no byte would stall the module
            if (item->kind == kora8::ReceivedItem::Frame) {
                if (quint8(item->bytes[0]) != kora8::start_byte || item->bytes.size() < 2)
                    std::abort();
                const QString why = kora8::frame_violation(item->bytes);
                if (why.isEmpty() && quint8(item->bytes[1]) == kora8::cmd_block &&
                    item->bytes.size() == 7)
                    parser.expect_block(((quint8(item->bytes[5]) << 8) | quint8(item->bytes[6])) +
                                        1);
            }
            seen += item->bytes;
        }
    }
    if (seen + parser.pending() != input)
        std::abort();

    const QString text = QString::fromLatin1(input);
    (void)kora8::DiagnosticsState::parse_script(text);
    (void)kora8::FaultSpec::parse(text);
    return 0;
}

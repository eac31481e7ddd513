/*
 * Buffers incoming bytes and cuts them into items on demand. next first serves an expected raw
 * block, then any bytes before the next start byte as stray, then a frame whose length
 * frame_length derives from its command code. Nothing comes out until an item is complete, so
 * callers loop on next after each append until it returns nothing.
 */
#include "sim/lib/frame_parser.h"

#include "sim/lib/sim_protocol.h"

namespace kora8 {

int FrameParser::frame_length(bool settle_ambiguous) const {
    if (buffer_.size() < 2)
        return 0;
    switch (quint8(buffer_[1])) {
    case cmd_identify:
    case cmd_install:
    case cmd_copy_firmware:
        return 2;
    case cmd_begin_end:
        return 3;
    case cmd_erase:
    case cmd_read_byte:
        return 5;
    case cmd_write_byte:
    case cmd_read:
        return 6;
    case cmd_write:
        // The count byte sits at index 5; a count of 0x10 gives 6 + 16 = 22 bytes, and the length
        // stays 0 until that byte has arrived.
        return buffer_.size() < 6 ? 0 : 6 + quint8(buffer_[5]);
    case cmd_block:
        // Without block support only the code is taken, and parsing resumes at the byte after it.
        return blocks_known_ ? 7 : 2;
    case cmd_variables:
        // The pattern byte is never 0xAA, so a following start byte ends the request.
        if (buffer_.size() >= 3)
            return quint8(buffer_[2]) == start_byte ? 2 : 3;
        return settle_ambiguous ? 2 : 0;
    default:
        return 2; // unknown command: skip its code and look for the next start byte
    }
}

bool FrameParser::waiting_for_pattern() const {
    return block_length_ == 0 && buffer_.size() == 2 && quint8(buffer_[0]) == start_byte &&
           quint8(buffer_[1]) == cmd_variables;
}

std::optional<ReceivedItem> FrameParser::next(bool settle_ambiguous) {
    if (buffer_.isEmpty())
        return std::nullopt;
    if (block_length_ > 0) {
        // A block ignores start bytes and is served only once all block_length_ bytes are
        // buffered.
        if (buffer_.size() < block_length_)
            return std::nullopt;
        ReceivedItem item{ReceivedItem::Block, buffer_.left(block_length_)};
        buffer_.remove(0, block_length_);
        block_length_ = 0;
        return item;
    }
    if (quint8(buffer_[0]) != start_byte) {
        qsizetype end = buffer_.indexOf(char(start_byte));
        if (end < 0)
            end = buffer_.size();
        ReceivedItem item{ReceivedItem::Stray, buffer_.left(end)};
        buffer_.remove(0, end);
        return item;
    }
    const int length = frame_length(settle_ambiguous);
    if (length == 0 || buffer_.size() < length)
        return std::nullopt;
    ReceivedItem item{ReceivedItem::Frame, buffer_.left(length)};
    buffer_.remove(0, length);
    return item;
}

void FrameParser::reset() {
    buffer_.clear();
    block_length_ = 0;
}

} // namespace kora8

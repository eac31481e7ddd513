#pragma once

#include <QByteArray>
#include <optional>

namespace kora8 {

// One complete thing the module received: a command frame, the raw data block that follows
// an accepted 0x0A announcement, or bytes outside any frame (skipped up to the next 0xAA).
struct ReceivedItem {
    enum Kind { Frame, Block, Stray };
    Kind kind = Frame;
    QByteArray bytes;
};

// Cuts the incoming byte stream into frames: a frame is complete when its length has
// arrived, however the bytes were split or joined on the way.
class FrameParser {
public:
    void append(const char* data, qsizetype length) { buffer_.append(data, length); }

    // Whether the 0x0A announcement is a known command (firmware 1.10 and later).
    void set_blocks_known(bool known) { blocks_known_ = known; }

    // The next complete item, or nothing while more bytes are needed. `AA 11` alone is a
    // debugger request or the start of a diagnostics request with its pattern byte;
    // `settle_ambiguous` takes it as complete (the pattern byte did not follow in time).
    std::optional<ReceivedItem> next(bool settle_ambiguous = false);

    // The buffer holds exactly `AA 11`, waiting to learn whether a pattern byte follows.
    bool waiting_for_pattern() const;

    // After an accepted 0x0A: the next `length` bytes are one raw data block.
    void expect_block(int length) { block_length_ = length; }
    bool expecting_block() const { return block_length_ > 0; }

    // Forgets a partial frame and any expected block (the client went away).
    void reset();
    const QByteArray& pending() const { return buffer_; }

private:
    // Length of the frame at the start of the buffer; 0 while its length is not yet known.
    int frame_length(bool settle_ambiguous) const;

    QByteArray buffer_;
    int block_length_ = 0;
    bool blocks_known_ = true;
};

} // namespace kora8

#pragma once

// The locked state of the main window while a transfer runs: the window disables its
// menus, transfer buttons, tab strips and slot buttons; the CLI only counts.
class BusyState {
public:
    virtual ~BusyState() = default;
    virtual void enter_busy() { busy_ = true; }
    virtual void leave_busy() { busy_ = false; }
    bool is_busy() const { return busy_; }

    // A transfer runs from its first frame to its last, also where the window is not locked
    // (before the lock, between the sound and the configuration upload, at the end command):
    // a secondary window's exchange on the shared port must not start in those gaps.
    void begin_transfer() { ++transfers_; }
    void end_transfer() { transfers_ = transfers_ > 0 ? transfers_ - 1 : 0; }
    bool exchange_allowed() const { return !busy_ && transfers_ == 0; }

private:
    bool busy_ = false;
    int transfers_ = 0;
};

// Marks a transfer for as long as it lives.
class TransferMark {
public:
    explicit TransferMark(BusyState& busy) : busy_(busy) { busy_.begin_transfer(); }
    ~TransferMark() { busy_.end_transfer(); }
    TransferMark(const TransferMark&) = delete;
    TransferMark& operator=(const TransferMark&) = delete;

private:
    BusyState& busy_;
};

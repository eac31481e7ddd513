#pragma once

#include <QSocketNotifier>

#include <csignal>
#include <memory>

class ModuleLink;

// Ctrl-C while a command talks to the module: the transfer under way stops at its next block
// boundary and ends as the module expects (end command, port closed), and the command exits
// 130. Past a firmware update's point of no return the update finishes and says so. A second
// Ctrl-C ends the program at once. The signal only writes a byte to a pipe; the rest happens in
// the event loop that the link waits in.
class CliInterrupt {
public:
    explicit CliInterrupt(ModuleLink& link);
    ~CliInterrupt();
    CliInterrupt(const CliInterrupt&) = delete;
    CliInterrupt& operator=(const CliInterrupt&) = delete;

    bool interrupted() const { return interrupted_; }
    // 130 when Ctrl-C stopped the transfer, else `code`.
    int exit_code(int code) const;

private:
    void on_signal();

    ModuleLink& link_;
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previous_ {};
    bool interrupted_ = false;
};

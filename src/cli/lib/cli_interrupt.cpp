/*
 * Turns SIGINT into a cancel request on the module link through a pipe. The handler only marks the
 * signal and writes a byte; a notifier on the pipe's read end runs on_signal in the event loop,
 * which asks the link to cancel. The pipe is file-wide, made once and shared by every
 * CliInterrupt.
 */
#include "cli/lib/cli_interrupt.h"

#include "cli/lib/cli_context.h"
#include "link/module_link.h"
#include "text/texts_transfer.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

int signal_pipe[2] = {-1, -1};
volatile sig_atomic_t signals_seen = 0;

void on_sigint(int) {
    // write may change errno, which the interrupted code may still read.
    const int saved = errno;
    if (signals_seen != 0)
        _exit(ExitInterrupted);
    signals_seen = 1;
    const char byte = 1;
    (void)!::write(signal_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

CliInterrupt::CliInterrupt(ModuleLink& link) : link_(link) {
    // If pipe2 fails, neither notifier nor handler is set up, Ctrl-C keeps its earlier effect, and
    // the destructor restores nothing.
    if (signal_pipe[0] < 0 && ::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    signals_seen = 0;
    notifier_ = std::make_unique<QSocketNotifier>(signal_pipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { on_signal(); });
    struct sigaction action {};
    action.sa_handler = on_sigint;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previous_);
}

CliInterrupt::~CliInterrupt() {
    if (notifier_)
        sigaction(SIGINT, &previous_, nullptr);
}

void CliInterrupt::on_signal() {
    char bytes[16];
    // The pipe is non-blocking, so this drains every byte and stops instead of blocking.
    while (::read(signal_pipe[0], bytes, sizeof bytes) > 0) {
    }
    interrupted_ = true;
    // The note goes out before the cancel request.
    if (link_.cancel_offer() == CancelOffer::too_late)
        link_.frontend().set_status(link_.texte()(texts_transfer::firmware_past_return));
    link_.request_cancel();
}

int CliInterrupt::exit_code(int code) const {
    // An interrupted transfer that the link does not report as cancelled keeps its own status.
    return interrupted_ && link_.transfer_cancelled() ? int(ExitInterrupted) : code;
}

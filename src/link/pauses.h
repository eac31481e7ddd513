#pragma once

// Every pause the program makes between frames, in seconds, in one place. Real modules need
// them (a port settling after it opens, a module restarting after the install); tests scale
// them down through LinkTiming. The time-outs of the replies live with the frames (frames.h).
namespace pauses {

// After the window locks, before the first frame of an upload or the firmware update.
constexpr double after_lock = 0.1;

// Around the begin/end command 0x08 on an open port (firmware 1.10 and later).
constexpr double around_transfer_command = 0.5;
// The same for older firmware, which reopens the port for the command: before and after the
// opening, then before and after the closing.
constexpr double before_reopening = 0.5;
constexpr double after_reopening = 0.5;
constexpr double before_closing_after_command = 0.2;
constexpr double after_closing_after_command = 0.2;

// The module search.
constexpr double search_settle_after_open = 0.05;
constexpr double search_before_ask = 0.5;
constexpr double search_after_foreign_port = 0.5;
constexpr double search_after_found = 1.0;

// Between the sound upload and the configuration upload that follows it.
constexpr double before_configuration = 0.5;

// The firmware update.
constexpr double firmware_show_version = 2.0;
constexpr double firmware_before_verify = 0.5;
constexpr double firmware_before_install = 0.5;
constexpr double firmware_after_install = 3.0;
constexpr double firmware_before_done = 4.0;

// The diagnostics window closes this long after the test program's last item.
constexpr double diagnostics_close_delay = 2.0;

} // namespace pauses

#pragma once

#include "link/link_timing.h"

#include <algorithm>

// For a run whose verdict is a time-out: that reply never comes, so its whole time-out is
// waited out. The in-process modules answer every other frame from this thread's event loop
// within milliseconds, so a fifth of each time-out (100 ms at the least) still leaves those
// replies a wide margin, also in the sanitizer build on a busy machine. The pauses stay as the
// suite sets them.
inline LinkTiming unanswered_timing() {
    LinkTiming timing = LinkTiming::from_environment();
    timing.timeout_scale = std::min(timing.timeout_scale, 0.2);
    return timing;
}

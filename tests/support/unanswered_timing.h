#pragma once

#include "link/link_timing.h"

#include <algorithm>

// For a run whose verdict is a time-out: that reply never comes, so its whole time-out is
// waited out. The in-process modules answer every other frame from this thread's event loop
// within milliseconds, so a tenth of each time-out (50 ms at the least) still leaves those
// replies a wide margin, also in the sanitizer build. The pauses stay as the suite sets them.
inline LinkTiming unanswered_timing() {
    LinkTiming timing = LinkTiming::from_environment();
    timing.timeout_scale = std::min(timing.timeout_scale, 0.1);
    return timing;
}

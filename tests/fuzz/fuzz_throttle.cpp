// The throttle trajectory of `tonlotse-cli render` on arbitrary text: what is accepted keeps
// its promises (times in range and never going back, positions 0 to 255).

#include "sound/drive_preview.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto points = parse_throttle(text);
    if (!points)
        return 0;
    if (points->empty())
        std::abort();
    double last = 0.0;
    for (const ThrottlePoint& p : *points) {
        if (!(p.seconds >= last && p.seconds <= max_render_seconds) || p.position < 0 ||
            p.position > 255)
            std::abort();
        last = p.seconds;
    }
    return 0;
}

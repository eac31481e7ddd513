// The loop finder and the seam check on whatever decodes (the decoding target's corpus), and
// on the raw bytes taken as 8-bit samples: a plan inside the recording, a loop of its length,
// finite figures, never a crash.

#include "sound/audio_decode.h"
#include "sound/seamless_loop.h"

#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libvorbis.so\nleak:libogg.so\nleak:libopus.so\nleak:libFLAC.so\n"
           "leak:libmpg123.so\nleak:libsndfile.so\n";
}

namespace {

void check(const std::vector<float>& x, int rate) {
    const LoopPlan plan = plan_loop(x, rate);
    if (plan.ok && (plan.start < 0 || plan.length <= 0 || plan.crossfade < 0 ||
                    plan.start + plan.length + plan.crossfade > qint64(x.size())))
        std::abort();
    const std::vector<float> loop = render_loop(x, plan);
    if (plan.ok != !loop.empty() || (plan.ok && qint64(loop.size()) != plan.length))
        std::abort();
    for (float v : loop) {
        if (!std::isfinite(v))
            std::abort();
    }
    const SeamCheck c = check_seam(loop.empty() ? x : loop, rate);
    if (std::isnan(c.step_ratio) || std::isnan(c.dropout_db) || std::isnan(c.rhythm_ratio))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DecodeResult d = decode_audio(bytes);
    // The program loops recordings at the module's rate only, after any conversion: a rate
    // from the file's header would let the search's work grow without bound.
    if (d.fault == ConvertFault::None && d.audio.mono.size() <= 50000)
        check(d.audio.mono, 22050);
    std::vector<float> raw(size);
    for (size_t i = 0; i < size; ++i)
        raw[i] = float((int(data[i]) - 128) / 128.0);
    check(raw, size % 2 ? 11025 : 22050);
    return 0;
}

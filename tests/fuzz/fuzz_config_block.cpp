// The configuration-block decoder on arbitrary bytes: nothing is read past the input, and
// taking the decoded CVs into a project and building it is a fixed point after one round (the
// bytes a decoded project builds decode to a project that builds them again).

#include "core/new_project.h"
#include "core/project.h"
#include "sound/config_decode.h"
#include "sound/flash_image.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

QByteArray rebuilt(const QByteArray& bytes, int firmware) {
    Project p;
    new_project(p);
    apply_decoded_config(p, decode_config_block(bytes, firmware));
    auto image = std::make_unique<FlashImage>();
    ConfigBlock block;
    FlashBuildOptions options;
    options.firmware_version = firmware;
    load_flashbuffer(p, options, *image, block);
    return block.uploaded();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks the firmware generation (rate flag in bit 7 or bit 2).
    const int firmware = data[0] & 1 ? 130 : 100;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QByteArray once = rebuilt(bytes, firmware);
    if (rebuilt(once, firmware) != once)
        std::abort();
    return 0;
}

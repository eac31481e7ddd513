#include "link/upload_resume.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any bytes parse without a fault; a record accepted is whole and consistent, and writes back
// to the same record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto record = parse_resume_record(input);
    if (!record)
        return 0;
    if (record->image_hash.size() != 64 || record->sound_bytes <= 0 || record->confirmed < 0 ||
        record->confirmed > record->sound_bytes)
        std::abort();
    if (resume_start(record->confirmed) > record->confirmed)
        std::abort();
    const auto again = parse_resume_record(resume_record_bytes(*record));
    if (!again || again->image_hash != record->image_hash ||
        again->sound_bytes != record->sound_bytes || again->confirmed != record->confirmed)
        std::abort();
    return 0;
}

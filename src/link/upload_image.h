#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// What the uploads send. Built anew right before each upload from the project as it stands.
class UploadImage {
public:
    virtual ~UploadImage() = default;
    // `analyse_sounds`, then `load_flashbuffer` for the module's firmware.
    virtual void build(int firmware_version) = 0;
    // The total of the last analysis; 0 = no recording in any slot.
    virtual qint64 used_bytes() const = 0;
    // `FlashImage` from 0 to `sound_data_end` - 1, as the last build left it.
    virtual QByteArrayView sound_data() const = 0;
    // The 1,536 bytes of `ConfigBlock` that go to 0x3FE000.
    virtual QByteArrayView config_block() const = 0;
};

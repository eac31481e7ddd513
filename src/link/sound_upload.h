#pragma once

#include "link/upload_resume.h"

#include <optional>

class ModuleLink;
class UploadImage;

// How far a sound upload got: where it started writing, what the module has confirmed, and
// whether the configuration had begun; what a stop leaves in the module follows from it.
struct SoundUploadRun {
    std::optional<ResumeRecord> resume; // go on from an interrupted upload of the same bytes
    qint64 start = 0;                   // first sound byte this run writes
    qint64 confirmed = 0;               // sound bytes from 0 the module holds as sent
    bool module_touched = false;        // an erase or a write has gone out
    bool sounds_done = false;
    bool config_started = false;
};

// The button `cmd_daten_uebertragen` (and F11): the recordings, then the configuration.
// Clears `sounddaten_changed` and returns true when the upload has come through. With
// `resume` (see resumable_upload) it goes on where that upload stopped, after reading back its
// last confirmed block. A stop (failure or cancel) records where it got to, and a cancel is
// reported with what the module now holds; a complete upload removes the record.
bool upload_project(ModuleLink& link, UploadImage& image, bool& sounddaten_changed,
                    const std::optional<ResumeRecord>& resume = std::nullopt);

// Firmware 1.10 and later: 1,000-byte blocks, each answered with its checksum, on the port
// the caller has opened.
void upload_sound_blocks(ModuleLink& link, UploadImage& image, SoundUploadRun& run);

// Older firmware: 58-byte write frames; begin and end open and close the port themselves.
void upload_sound_frames(ModuleLink& link, UploadImage& image, SoundUploadRun& run);

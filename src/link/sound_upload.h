#pragma once

class ModuleLink;
class UploadImage;

// The button `cmd_daten_uebertragen` (and F11): the recordings, then the configuration.
// Clears `sounddaten_changed` and returns true when the upload has come through.
bool upload_project(ModuleLink& link, UploadImage& image, bool& sounddaten_changed);

// Firmware 1.10 and later: 1,000-byte blocks, each answered with its checksum, on the port
// the caller has opened.
void upload_sound_blocks(ModuleLink& link, UploadImage& image);

// Older firmware: 58-byte write frames; begin and end open and close the port themselves.
void upload_sound_frames(ModuleLink& link, UploadImage& image);

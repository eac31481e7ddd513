#pragma once

#include "link/module_link.h"

#include <functional>

class UploadImage;

// The button `cmd_konfiguration_uebertragen`: the configuration block alone, framed by begin
// and end as the module's firmware wants them. True when it has come through.
bool cmd_konfiguration_uebertragen_Click(ModuleLink& link, UploadImage& image);

// Builds the image, erases the configuration sector and writes the 1,536 bytes of the
// configuration block to 0x3FE000 in frames of 58 bytes. The caller has opened the port.
// With `verify_after_upload` it then reads back the block (and with `after_sound` the sound
// data) before the caller's end command.
void cv_uebertragen(ModuleLink& link, UploadImage& image, bool after_sound = false);

// The same for firmware older than 1.10: begin and end each on a port opened for them.
void cv_uebertragen_reopening(ModuleLink& link, UploadImage& image, bool after_sound = false);

// Opens the port of `module_port` for a transfer; reports text #264 when it stays closed.
bool open_port_for_transfer(ModuleLink& link);

// Refuses a project without recordings with text #288; true when there is something to send.
bool has_sounds_to_upload(ModuleLink& link, const UploadImage& image);

// Runs the search when no port is known; true when a port is known afterwards.
bool ensure_module_port(ModuleLink& link, UpdateOffer offer = UpdateOffer::run);

// What both upload buttons check first, inside their transfer: a module port (searching when
// none is known) and recordings to send.
bool upload_can_start(ModuleLink& link, const UploadImage& image);

// Firmware 1.10 and later: opens the port, sends begin, runs `body`, sends end and closes the
// port; stops at the first failure, which has been reported.
void run_between_begin_and_end(ModuleLink& link, const std::function<void()>& body);

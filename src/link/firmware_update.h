#pragma once

#include "link/firmware_decoder.h"

#include <QString>

#include <functional>

class ModuleLink;
struct FlashImage;

// How a firmware update ended. The window ignores it (the status line tells); the CLI turns
// it into its exit status.
enum class FirmwareUpdateResult {
    NoModule,     // the search found no module; nothing was shown
    Failed,       // a transfer error, reported through report_transfer_error
    Cancelled,    // no file chosen, the question answered No, or stopped before install: #258
    FileRejected, // too short, or the check bytes differ: text #252
    Installed,
};

// What the update works on besides the link: the image it stages the decoded firmware in
// (0x3F0000 up), the key from the settings and the remembered folder of the file dialog.
struct FirmwareUpdateTarget {
    FlashImage& image;
    FirmwareKey key;
    QString& pfad_firmware;
};

// `firmware_update`: decodes the file (`path`, or the file the user chooses when it is
// empty), checks it, and writes, verifies and installs it in the module's staging area.
// Failures go through report_transfer_error, cancellations through the status line.
FirmwareUpdateResult firmware_update(ModuleLink& link, const FirmwareUpdateTarget& target,
                                     const QString& path);

// The update the module search's offer runs (LinkSetup::firmware_update) on `link`.
// `link`, `image` and `pfad_firmware` must outlive the function.
std::function<void(const QString& path)> firmware_update_on(ModuleLink& link, FlashImage& image,
                                                            const FirmwareKey& key,
                                                            QString& pfad_firmware);

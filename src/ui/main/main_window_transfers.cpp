// The window's side of the module search, the uploads and the firmware update.
#include "ui/main/main_window.h"

#include "link/config_upload.h"
#include "link/firmware_update.h"
#include "link/module_link.h"
#include "link/module_search.h"
#include "link/project_upload_image.h"
#include "link/sound_upload.h"
#include "ui/main/qt_frontend.h"

void MainWindow::mnu_schnittstelle_suchen_Click() {
    if (busy_.is_busy())
        return;
    ::mnu_schnittstelle_suchen_Click(*link_);
}

// Both uploads build the image from the window's project, flash copy and configuration block.
void MainWindow::run_with_upload_image(const std::function<void(ProjectUploadImage&)>& transfer) {
    FlashBuildOptions options;
    options.log_folder = log_folder_for(options_.program_folder);
    ProjectUploadImage image(project_, *image_, block_, analysis_context(), options);
    transfer(image);
}

void MainWindow::cmd_daten_uebertragen_Click() {
    if (busy_.is_busy())
        return;
    run_with_upload_image([this](ProjectUploadImage& image) {
        ::cmd_daten_uebertragen_Click(*link_, image, project_.sounddaten_changed);
    });
}

void MainWindow::cmd_konfiguration_uebertragen_Click() {
    if (busy_.is_busy())
        return;
    run_with_upload_image([this](ProjectUploadImage& image) {
        ::cmd_konfiguration_uebertragen_Click(*link_, image);
    });
}

void MainWindow::firmware_update(const QString& path) {
    if (busy_.is_busy())
        return;
    const FirmwareUpdateTarget target{*image_, FirmwareKey::from_settings(settings_),
                                      settings_.pfad_firmware};
    ::firmware_update(*link_, target, path);
}

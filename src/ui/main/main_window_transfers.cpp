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

void MainWindow::cmd_daten_uebertragen_Click() {
    if (busy_.is_busy())
        return;
    FlashBuildOptions options;
    options.log_folder = log_folder_for(options_.program_folder);
    const AnalysisContext analysis{*frontend_, texte_, busy_, decimal_separator(), this, nullptr};
    ProjectUploadImage image(project_, *image_, block_, analysis, options);
    ::cmd_daten_uebertragen_Click(*link_, image, project_.sounddaten_changed);
}

void MainWindow::cmd_konfiguration_uebertragen_Click() {
    if (busy_.is_busy())
        return;
    FlashBuildOptions options;
    options.log_folder = log_folder_for(options_.program_folder);
    const AnalysisContext analysis{*frontend_, texte_, busy_, decimal_separator(), this, nullptr};
    ProjectUploadImage image(project_, *image_, block_, analysis, options);
    ::cmd_konfiguration_uebertragen_Click(*link_, image);
}

void MainWindow::firmware_update(const QString& path) {
    if (busy_.is_busy())
        return;
    const FirmwareUpdateTarget target{*image_, FirmwareKey::from_settings(settings_),
                                      settings_.pfad_firmware};
    ::firmware_update(*link_, target, path);
}

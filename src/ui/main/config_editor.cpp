#include "ui/main/config_editor.h"

#include "ui/main/main_window.h"

void install_config_editor(MainWindow& window) { (void)window; }

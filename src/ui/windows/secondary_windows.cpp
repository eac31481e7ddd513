#include "ui/windows/secondary_windows.h"

#include "ui/main/main_window.h"

void install_secondary_windows(MainWindow& window) { (void)window; }

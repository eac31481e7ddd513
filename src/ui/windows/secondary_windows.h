#pragma once

class MainWindow;

// Sets the window's hooks to the diagnostics, debugger, download, manual and About windows.
void install_secondary_windows(MainWindow& window);

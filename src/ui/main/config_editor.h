#pragma once

class MainWindow;

// Builds the six configuration pages and the step chart into the window's `ts_konfig` and
// binds them to its project.
void install_config_editor(MainWindow& window);

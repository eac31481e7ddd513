#pragma once

class MainWindow;
class StepChart;

// Builds the six configuration pages and the step chart into the window's `ts_konfig` and
// binds them to its project.
void install_config_editor(MainWindow& window);

// `pic_fg` of an installed editor (nullptr without one): the diagnostics window passes the
// module's table position to it while it is open.
StepChart* step_chart(MainWindow& window);

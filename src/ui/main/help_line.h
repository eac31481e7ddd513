#pragma once

#include <QString>

class TextTable;

// The help line `lab_ausgeloest` for the control of a sound row under the mouse.
enum class RowControl { Label, FileName, Open, Delete, Play, Mode, Output, Other };

// `label` is the row label (ending in ":"), `index` the mode 1..4 or output 1..7.
QString help_line(RowControl control, int index, const QString& label, const QString& trigger,
                  int page, const TextTable& texte);

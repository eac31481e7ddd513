#pragma once

#include <QString>

// Turns a filter as the texts write it ("Name (*.x)|*.x|All (*.*)|*.*|") into a Qt
// file-dialog filter ("Name (*.x);;All (*)"). A pair whose name lacks the pattern gets it.
QString qt_file_filter(const QString& filter);

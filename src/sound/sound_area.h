#pragma once

#include <QtGlobal>

class QIODevice;

// Copies the samples of one admitted recording plus the byte that follows its data chunk
// into `dest` (exactly `count` = data_length + 1 bytes). Where the file holds fewer bytes
// (it ends right after the chunk, or changed since the analysis) the rest is silence.
// Returns false when the file no longer is the recording the analysis admitted.
bool copy_recording(QIODevice& file, qint64 data_length, char* dest, qint64 count);

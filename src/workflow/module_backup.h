#pragma once

// Backing up a whole module into a project and its recordings, whole or not at all.

#include "link/readback.h"

#include <QDateTime>
#include <QString>

class Frontend;
class ModuleLink;
class TextTable;

// Where a backup goes: `folder` receives "<name>.skp" and "<name>-NN.wav".
struct BackupTarget {
    QString folder;
    QString name;
    bool replace = false; // a folder that is not empty has its content replaced as a whole
};

enum class BackupOutcome { Done, Failed, Cancelled, WriteFailed, NotEmpty };
struct BackupResult {
    BackupOutcome outcome = BackupOutcome::Failed;
    int recordings = 0;
    QString project_file; // the written project, once done
    QString message;      // why nothing was written (shown already)
};

// False, after the message, when the target folder is not empty and may not be replaced.
// The front ends ask before they search the module; backup_module asks again.
bool backup_folder_allowed(Frontend& frontend, const TextTable& texte, const BackupTarget& target);

// Refuses a folder that is not empty unless `replace` (before the module is read), reads
// the module, then writes every file into a temporary folder that takes the folder's place
// only when all of them are complete. Every outcome but Done leaves the folder as it was.
BackupResult backup_module(ModuleLink& link, const BackupTarget& target, const ReadStep& step = {});

// The name the window proposes: "Sicherung 2026-12-13 20-41-05" in the table's language.
QString proposed_backup_name(const TextTable& texte, const QDateTime& when);

// A recording as the module holds it (`data` ends with the byte that followed it there) as a
// WAV file whose upload writes the same bytes again.
QByteArray backup_wav(const QByteArray& data, int sample_rate);

#pragma once

#include <QString>

class Frontend;
class ProfileFile;
class Project;
class TextTable;

// Write project: offers to copy the recordings that lie outside the project's folder into it
// (and copies them on Yes), then writes the file, keeping every other section and key of a
// file that is already there. Afterwards `path` is the project's file and the project is
// unchanged. Returns false when the file could not be written; the project's file and its
// change flag then stay as they were. So does a file already there that cannot be read
// whole: rewriting it would lose what was not read.
// `carry`, when given, is the file the project was read from: what it holds beyond the
// project's own keys goes into the written file as well (a conversion into a new file loses
// nothing). `reason`, when given, says why the file was not written.
bool write_project(Project& project, const QString& path, Frontend& frontend,
                   const TextTable& texte, const ProfileFile* carry = nullptr,
                   QString* reason = nullptr);

// Only the offer to copy and the copying.
void offer_copy_to_project_folder(Project& project, const QString& path, Frontend& frontend,
                                  const TextTable& texte);

// The keys of a project file, written into `file` for a project saved at `path`. Slots 3 to 6
// carry the copies for older readers in the file only.
void write_project_profile(const Project& project, ProfileFile& file, const QString& path);

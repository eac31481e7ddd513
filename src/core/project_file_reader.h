#pragma once

#include <QString>

class Frontend;
class ProfileFile;
class Project;
class TextTable;

// The version number of a file from its VERSION value ("... V1.23" gives 123); 100 when the
// value holds no V. A file is a project only when the value begins with "KORA-8".
bool is_project_version(const QString& version_value);
int project_file_version(const QString& version_value);

// Read project: replaces the project by the file's content. Values are set through the
// model's setters in the file's order, so the rules run as for the user, and files of older
// versions are converted. A file that is not a project gets text #297 and changes nothing;
// returns false then. The WAV analysis that follows opening is the caller's.
bool read_project(Project& project, const QString& path, Frontend& frontend,
                  const TextTable& texte);

// The reading steps on a profile already loaded, `path` naming the file (folder of relative
// file names, projektdatei). False, with nothing changed, when it is not a project.
bool read_project_profile(Project& project, const ProfileFile& file, const QString& path);

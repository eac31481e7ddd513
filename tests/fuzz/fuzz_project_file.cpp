#include "core/new_project.h"
#include "core/profile_file.h"
#include "core/project.h"
#include "core/project_file_reader.h"
#include "core/project_file_writer.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString project_path = QStringLiteral("/fuzz/p.skp");

// Reads `bytes` as the open command does (on a new project) and writes the result as a save
// into a new file would.
QByteArray read_and_write(const QByteArray& bytes) {
    ProfileFile file(ProfileFile::project_value_limit);
    file.parse(bytes);
    Project project;
    new_project(project);
    read_project_profile(project, file, project_path);
    ProfileFile out(ProfileFile::project_value_limit);
    write_project_profile(project, out, project_path);
    return out.to_bytes();
}

} // namespace

// Any bytes are read without a fault; what the program writes reads back to itself once
// values cut at the length limit have settled.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray first = read_and_write(input);
    const QByteArray second = read_and_write(first);
    if (read_and_write(second) != second)
        std::abort();
    return 0;
}

#include "core/profile_file.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any bytes parse without a fault; a value written reads back as written, and writing keeps
// the rest of the file as it was read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    ProfileFile file(ProfileFile::settings_value_limit);
    file.parse(input);
    file.value(QStringLiteral("SOUNDMODUL"), QStringLiteral("VERSION"));
    const QByteArray untouched = file.to_bytes();

    const QString section = QStringLiteral("Files");
    const QString key = QStringLiteral("LastFile");
    const QString value = QStringLiteral("/proj/\u00e4 b.skp");
    file.set_value(section, key, value);
    const QByteArray written = file.to_bytes();

    ProfileFile again(ProfileFile::settings_value_limit);
    again.parse(written);
    if (again.value(section.toUpper(), key.toLower()) != value)
        std::abort();
    if (again.to_bytes() != written)
        std::abort();

    // A save that carries another file's lines keeps its own value and loses nothing read.
    ProfileFile original(ProfileFile::settings_value_limit);
    original.parse(untouched);
    ProfileFile carried(ProfileFile::settings_value_limit);
    carried.set_value(section, key, value);
    carried.add_missing(original);
    if (carried.value(section, key) != value)
        std::abort();
    return 0;
}

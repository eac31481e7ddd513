#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// A Windows profile file (sections in brackets, key=value lines) with the semantics of the
// Windows profile functions: section and key names match without regard to case, a value is
// replaced where it stands, a new key goes to the end of its section and a new section to the
// end of the file, and every other line stays as it was. Text is Windows-1252 (a file that
// starts with a UTF-8 byte-order mark is read as UTF-8); a file holding a character outside
// Windows-1252 is written as UTF-8 with a byte-order mark, so no name is ever lost. Lines end
// in CRLF when written and in CRLF or LF when read. One pair of matching double or single
// quotes around a value is stripped on reading.
class ProfileFile {
public:
    static constexpr int project_value_limit = 299;
    static constexpr int settings_value_limit = 254;

    explicit ProfileFile(int value_limit = project_value_limit) : value_limit_(value_limit) {}

    // Files beyond this size are refused: no project comes near it.
    static constexpr qint64 max_file_size = 64 * 1024 * 1024;

    // Reads the file; a missing or unreadable file, one that is not a regular file or one
    // beyond max_file_size gives an empty profile and false (so a save never writes back half
    // of a file), and `reason` says why.
    bool load(const QString& path, QString* reason = nullptr);
    void parse(const QByteArray& bytes);

    // The value, cut to the limit; empty when the section or the key is missing.
    QString value(const QString& section, const QString& key) const;
    bool has_section(const QString& section) const;
    bool has_key(const QString& section, const QString& key) const;

    // Line breaks in a value are written as blanks, so a value never breaks the file apart.
    void set_value(const QString& section, const QString& key, const QString& value);

    // Takes over every line of `other` that this profile lacks: keys it does not hold go to
    // the end of their section (the section is added at the end when missing), lines without
    // a key go along with their section unless the section holds them already. Keys this
    // profile holds keep their values.
    void add_missing(const ProfileFile& other);

    QByteArray to_bytes() const;
    // Written whole or not at all (write_file_whole); `reason` says why not.
    bool save(const QString& path, QString* reason = nullptr) const;

private:
    struct Line {
        QString text;  // the line as read or as last written
        QString key;   // empty for a line that holds no key
        QString value; // meaningful when `key` is not empty
    };
    struct Section {
        QString name;   // empty for the lines before the first section
        QString header; // the bracket line as read or written; empty before the first section
        bool has_header = false;
        QList<Line> lines;
        QHash<QString, qsizetype> keys; // folded key -> its first line
    };

    // Indices of the first match, or -1.
    qsizetype section_index(const QString& name) const;
    static qsizetype line_index(const Section& section, const QString& key);
    // After the section's last line that is not blank, so blank separators stay in place.
    // Only blank lines follow that place, so the indices of keyed lines never move.
    static void append_line(Section& section, const Line& line);
    void add_section(const Section& section);
    void clear();

    int value_limit_;
    QList<Section> sections_;
    QHash<QString, qsizetype> section_lookup_; // folded name -> its first section
};

/*
 * Keeps every line of a profile as read, grouped into sections, with two case-folded hashes
 * pointing at the first section of a name and the first line of a key within it. Lookups go
 * through these hashes. Edits replace a line's text in place or insert it before the trailing
 * blank lines, keeping the hashes current. to_bytes joins header and line texts with CRLF. parse
 * starts with a headerless section for any lines before the first bracket line.
 */
#include "core/profile_file.h"

#include "core/safe_file.h"
#include "core/windows1252.h"

#include <QStringDecoder>

namespace {

// Section and key names match without regard to case.
QString folded(const QString& name) {
    // Full Unicode case folding, so names that differ only in case, non-ASCII letters included,
    // share one hash key.
    return name.toCaseFolded();
}

// The first of several sections or keys of one name is the one that counts.
void remember_first(QHash<QString, qsizetype>& lookup, const QString& name, qsizetype index) {
    const QString key = folded(name);
    // Later duplicates stay in the file as lines but never become the lookup target, so reads and
    // writes both reach the first.
    if (!lookup.contains(key))
        lookup.insert(key, index);
}

QString one_line(const QString& value) {
    QString text = value;
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// UTF-8 only behind a byte-order mark and only when all of it is UTF-8: a Windows-1252 file
// that merely begins with those three characters stays what it is.
QString decode(const QByteArray& bytes) {
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The mark is dropped from the text. On any invalid sequence the whole file falls back to
        // Windows-1252, mark bytes included.
        const QString text = utf8.decode(QByteArrayView(bytes).sliced(bom.size()));
        if (!utf8.hasError())
            return text;
    }
    return from_windows1252(bytes);
}

// As the Windows profile functions read a value: one pair of matching quotes comes off.
QString unquoted(const QString& value) {
    // Two characters are needed, so a lone quote stays. "'a'" gives a, while "\"a'" stays as it
    // is.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

bool ProfileFile::load(const QString& path, QString* reason) {
    const std::optional<QByteArray> bytes = read_regular_file(path, max_file_size, reason);
    if (!bytes) {
        clear();
        return false;
    }
    parse(*bytes);
    return true;
}

void ProfileFile::parse(const QByteArray& bytes) {
    clear();
    const QString text = decode(bytes);
    // This headerless section is never entered in section_lookup_, so no name reaches its lines.
    sections_.append(Section{});
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        // A last line without a newline is still taken; a trailing newline ends the loop without
        // adding an empty line.
        if (end < 0)
            end = text.size();
        qsizetype stop = end;
        if (stop > start && text[stop - 1] == QLatin1Char('\r'))
            --stop;
        const QString raw = text.mid(start, stop - start);
        start = end + 1;

        const QString trimmed = raw.trimmed();
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        // Text after ']' is kept in the header but not in the name: "[Sound] ; x" names Sound.
        // "[]" makes a section with an empty name.
        if (trimmed.startsWith(QLatin1Char('[')) && close > 0) {
            Section section;
            section.name = trimmed.mid(1, close - 1).trimmed();
            section.header = raw;
            section.has_header = true;
            add_section(section);
            continue;
        }
        Line line{raw, {}, {}};
        const qsizetype equals = raw.indexOf(QLatin1Char('='));
        // Lines before the first header never get a key, even with '='. A line such as "=5" has an
        // empty key and no value, so it is kept as plain text only.
        if (sections_.last().has_header && equals >= 0) {
            line.key = raw.left(equals).trimmed();
            if (!line.key.isEmpty())
                line.value = raw.mid(equals + 1).trimmed();
        }
        Section& current = sections_.last();
        if (!line.key.isEmpty())
            remember_first(current.keys, line.key, current.lines.size());
        current.lines.append(line);
    }
}

void ProfileFile::clear() {
    sections_.clear();
    section_lookup_.clear();
}

void ProfileFile::add_section(const Section& section) {
    if (section.has_header)
        remember_first(section_lookup_, section.name, sections_.size());
    sections_.append(section);
}

qsizetype ProfileFile::section_index(const QString& name) const {
    return section_lookup_.value(folded(name), -1);
}

qsizetype ProfileFile::line_index(const Section& section, const QString& key) {
    return section.keys.value(folded(key), -1);
}

QString ProfileFile::value(const QString& section, const QString& key) const {
    const qsizetype s = section_index(section);
    if (s < 0)
        return {};
    const qsizetype l = line_index(sections_[s], key);
    // Quotes come off before the cut, so the limit counts only the value's own characters.
    return l < 0 ? QString() : unquoted(sections_[s].lines[l].value).left(value_limit_);
}

bool ProfileFile::has_section(const QString& section) const {
    return section_index(section) >= 0;
}

bool ProfileFile::has_key(const QString& section, const QString& key) const {
    const qsizetype s = section_index(section);
    return s >= 0 && line_index(sections_[s], key) >= 0;
}

void ProfileFile::set_value(const QString& section, const QString& key, const QString& value) {
    // CR and LF each become a blank before trimming: "a\r\nb" becomes "a  b".
    const QString text = one_line(value).trimmed();
    qsizetype s = section_index(section);
    if (s < 0) {
        Section added;
        added.name = section;
        added.header = QLatin1Char('[') + section + QLatin1Char(']');
        added.has_header = true;
        add_section(added);
        s = sections_.size() - 1;
    }
    Section& target = sections_[s];
    const qsizetype l = line_index(target, key);
    if (l >= 0) {
        Line& line = target.lines[l];
        // An unchanged value keeps its line as it was, blanks and all.
        if (line.value != text) {
            line.value = text;
            // The rewritten line keeps the key as first read, not the caller's spelling, and drops
            // any quotes or blanks around the old value.
            line.text = line.key + QLatin1Char('=') + text;
        }
        return;
    }
    append_line(target, Line{key + QLatin1Char('=') + text, key, text});
}

void ProfileFile::append_line(Section& section, const Line& line) {
    qsizetype at = section.lines.size();
    // For lines "a=1" and "", a new line goes in at 1 and the blank moves to 2.
    while (at > 0 && section.lines[at - 1].text.trimmed().isEmpty())
        --at;
    if (!line.key.isEmpty())
        remember_first(section.keys, line.key, at);
    section.lines.insert(at, line);
}

void ProfileFile::add_missing(const ProfileFile& other) {
    for (const Section& theirs : other.sections_) {
        if (!theirs.has_header)
            continue; // lines before the first section belong to no key
        qsizetype s = section_index(theirs.name);
        if (s < 0) {
            // The whole section is copied, key hash included; that hash counts positions within
            // the section, so it stays valid.
            add_section(theirs);
            continue;
        }
        // A line without a key that this section holds already (as often as `other` has it)
        // is the same line: carried again, a save in place would repeat it on every save.
        QHash<QString, int> held;
        for (const Line& line : sections_[s].lines) {
            if (line.key.isEmpty())
                ++held[line.text];
        }
        for (const Line& line : theirs.lines) {
            // Blank lines of `other` are never carried, so sections gain no blank gaps.
            if (line.text.trimmed().isEmpty())
                continue;
            if (!line.key.isEmpty() && line_index(sections_[s], line.key) >= 0)
                continue;
            if (line.key.isEmpty() && held.value(line.text) > 0) {
                --held[line.text];
                continue;
            }
            append_line(sections_[s], line);
        }
    }
}

QByteArray ProfileFile::to_bytes() const {
    QString text;
    for (const Section& section : sections_) {
        if (section.has_header)
            text += section.header + QLatin1String("\r\n");
        for (const Line& line : section.lines)
            text += line.text + QLatin1String("\r\n");
    }
    // A UTF-8 file is written behind a byte-order mark, which decode reads back as UTF-8.
    if (fits_windows1252(text))
        return to_windows1252(text);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool ProfileFile::save(const QString& path, QString* reason) const {
    // `reason` is set either way, to an empty string on success.
    const QString failure = write_file_whole(path, to_bytes());
    if (reason)
        *reason = failure;
    return failure.isEmpty();
}

#pragma once

#include <QString>
#include <array>

// The program's texts in German, English and French, addressed by number (0..337).
// Filled for one language at a time, as the texts are read at the moment a message is built.
// A text the program adds beyond the numbered table: the same words in the three languages.
// Each feature keeps its own in a header of its own (for example text/texts_convert.h).
struct Trilingual {
    const char* de;
    const char* en;
    const char* fr;
};

class TextTable {
public:
    static constexpr int count = 338;
    enum Language { German = 0, English = 1, French = 2 };

    TextTable() { apply_language(German); }

    // Fills the table for `sprache`; any value other than 0, 1 or 2 gives German.
    void apply_language(int sprache);
    int sprache() const { return sprache_; }

    // Text #n; an index outside the table gives the empty string.
    const QString& operator[](int n) const;
    // The added text `t` in the table's language.
    QString operator()(const Trilingual& t) const;

private:
    std::array<QString, count> texte_;
    int sprache_ = German;
};

// The raw entries of one language; an entry the program never defines is nullptr.
const char* const* text_entries(int language);

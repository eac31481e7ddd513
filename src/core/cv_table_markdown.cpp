/*
 * Builds a Markdown table of the CV catalogue in German, English or French. meaning() translates a
 * German meaning by matching the whole text against the patterns in rules and filling the captured
 * numbers into the English or French text. markdown() writes one heading row, one row per
 * catalogue CV with its range and new-project value, and one indented row per bit of a packed CV.
 * It closes with a sentence that lists the unused numbers. shown_meaning() falls back to the
 * German text and records every text that has no translation, so the caller can see which rules
 * are missing.
 */
#include "core/cv_table_markdown.h"

#include "core/cv_catalogue.h"

#include <QRegularExpression>

#include <vector>

namespace cv_table {

namespace {

// German meaning (whole text, with numbered parts as \d+ captured) -> English, French.
struct Rule {
    // A regular expression that must match the whole German meaning; its groups capture the
    // numbers in the text, so one rule covers every channel, output or gear.
    const char* german;
    // Takes the captured groups in order as %1, %2, …; a rule with no group has no placeholder.
    const char* english;
    const char* french;
};

// Order matters only in that the first matching rule wins. The patterns are anchored, so "schnelle
// Umschaltung" does not match the longer "schnelle Umschaltung (Schwellen, nie sichtbar)".
const Rule rules[] = {
    {"gepackte Schalter, siehe Bits", "packed switches, see bits",
     "interrupteurs groupés, voir les bits"},
    {"Nullpunkttotbereich:", "dead band around neutral", "zone morte autour du neutre"},
    {"Hystersis Stand/Fahrt/Gänge:", "hysteresis standing/driving/gears",
     "hystérésis arrêt/marche/rapports"},
    {"Kanal #(\\d) - Schwelle (\\d):", "channel #%1 - threshold %2", "canal #%1 - seuil %2"},
    {"Zufallsound (\\d): min. Pause \\(Sek.\\)", "random sound %1: shortest pause (s)",
     "son aléatoire %1 : pause minimale (s)"},
    {"Zufallsound (\\d): max. Pause \\(Sek.\\)", "random sound %1: longest pause (s)",
     "son aléatoire %1 : pause maximale (s)"},
    {"Zufallsound (\\d): Bedingungen, siehe Bits", "random sound %1: conditions, see bits",
     "son aléatoire %1 : conditions, voir les bits"},
    {"Empfindlichkeit Bremsgeräusch:", "sensitivity of the brake sound",
     "sensibilité du bruit de freinage"},
    {"Empfindlichkeit Bremslicht:", "sensitivity of the brake light", "sensibilité du feu stop"},
    {"Parameter Ausgang (\\d)", "parameter of output %1", "paramètre de la sortie %1"},
    {"Schwelle für Verzögern:", "threshold for slowing down", "seuil de décélération"},
    {"Schwelle für Beschleunigen:", "threshold for speeding up", "seuil d'accélération"},
    {"Kanal #1 bis #4 invertieren, siehe Bits", "invert channels #1 to #4, see bits",
     "inverser les canaux #1 à #4, voir les bits"},
    {"Blinker nach … mal blinken, automatisch abschalten \\(0 = aus\\)",
     "indicator off by itself after … flashes (0 = never)",
     "clignotant coupé tout seul après … clignotements (0 = jamais)"},
    {"Bremslichtnachleuchten Sekunden \\(0 = aus\\)",
     "brake light stays on for … seconds (0 = off)", "feu stop reste allumé … secondes (0 = non)"},
    {"Lautstärke \\(%\\):", "volume (%)", "volume (%)"},
    {"Funktion Ausgang (\\d), Funktionen 0-7", "output %1, functions 0-7",
     "sortie %1, fonctions 0-7"},
    {"Funktion Ausgang (\\d), Funktionen 8-14", "output %1, functions 8-14",
     "sortie %1, fonctions 8-14"},
    {"Schalter (\\d+) oben: schalter_code \\+ 16 für Memory",
     "switch %1 up: switch code, + 16 for memory",
     "interrupteur %1 haut : code, + 16 pour mémoire"},
    {"Schalter (\\d+) unten: schalter_code \\+ 16 für Memory",
     "switch %1 down: switch code, + 16 for memory",
     "interrupteur %1 bas : code, + 16 pour mémoire"},
    {"Syncbit min.:", "sync pulse, shortest", "impulsion de synchro, minimum"},
    {"Syncbit max.:", "sync pulse, longest", "impulsion de synchro, maximum"},
    {"Schalter oben min.:", "switch up, shortest pulse", "interrupteur haut, impulsion minimale"},
    {"Schalter oben max.:", "switch up, longest pulse", "interrupteur haut, impulsion maximale"},
    {"Schalter unten min.:", "switch down, shortest pulse", "interrupteur bas, impulsion minimale"},
    {"Schalter unten max.:", "switch down, longest pulse", "interrupteur bas, impulsion maximale"},
    {"Syncbits:", "sync pulses", "impulsions de synchro"},
    {"Schalter-Anzahl:", "number of switches", "nombre d'interrupteurs"},
    {"Nautic-Typ", "multi-switch type", "type de multi-interrupteur"},
    {"Neutralstellung Prop. #2 - Prop. #4", "neutral position of proportional channels #2 to #4",
     "position neutre des canaux prop. #2 à #4"},
    {"Fahrsound-Schalter, siehe Bits", "engine-sound switches, see bits",
     "interrupteurs du son moteur, voir les bits"},
    {"Ausschalten nach … Sek. im Stand", "switch off after … s standing still",
     "arrêt après … s à l'arrêt"},
    {"Lichterflackern beim Anlassen:", "lights flicker when starting",
     "scintillement des feux au démarrage"},
    {"Lautstärkeerhöhung bei Vollgas:", "louder at full throttle", "plus fort à plein gaz"},
    {"Gänge vorwärts:", "gears forward", "rapports en marche avant"},
    {"Gänge rückwärts:", "gears backward", "rapports en marche arrière"},
    {"Schaltsound FG(\\d) <--> FG(\\d): vorwärts", "gear-change sound FG%1 <--> FG%2: forward",
     "son de passage cran FG%1 <--> FG%2 : avant"},
    {"Schaltsound FG(\\d) <--> FG(\\d): rückwärts", "gear-change sound FG%1 <--> FG%2: backward",
     "son de passage cran FG%1 <--> FG%2 : arrière"},
    {"FG(\\d) Anfangsgeschwindigkeit \\(%\\): vorwärts", "speed step FG%1 start speed (%): forward",
     "cran FG%1 vitesse initiale (%) : avant"},
    {"FG(\\d) Endgeschwindigkeit \\(%\\): vorwärts", "speed step FG%1 end speed (%): forward",
     "cran FG%1 vitesse finale (%) : avant"},
    {"FG(\\d) Anfangsgeschwindigkeit \\(%\\): rückwärts",
     "speed step FG%1 start speed (%): backward", "cran FG%1 vitesse initiale (%) : arrière"},
    {"FG(\\d) Endgeschwindigkeit \\(%\\): rückwärts", "speed step FG%1 end speed (%): backward",
     "cran FG%1 vitesse finale (%) : arrière"},
    {"Nullpunkt:", "zero point", "point neutre"},
    // Bits
    {"Digital- oder Mixbetrieb; gelöscht = Analogbetrieb",
     "digital or mixed mode; clear = analogue", "mode numérique ou mixte ; à 0 = analogique"},
    {"immer 0", "always 0", "toujours 0"},
    {"Bremslicht im Stand immer ein", "brake light always on when standing",
     "feu stop toujours allumé à l'arrêt"},
    {"Warnblinker bei Rückwärtsfahrt automatisch ein", "hazard lights on when reversing",
     "feux de détresse en marche arrière"},
    {"2 Antriebsmotoren für Fahrsound; gelöscht = 1 Antriebsmotor für Fahrsound",
     "2 drive motors for the engine sound; clear = 1 motor",
     "2 moteurs pour le son moteur ; à 0 = 1 moteur"},
    {"Fahrsound ein/aus über Prop-Kanal #4 möglich",
     "engine sound on/off by proportional channel #4",
     "son moteur marche/arrêt par canal prop. #4"},
    {"Lautstärkeeinstellung über Prop-Kanal #4 möglich", "volume set by proportional channel #4",
     "volume réglé par canal prop. #4"},
    {"schnelle Umschaltung", "fast switching", "commutation rapide"},
    {"Zusatzsounds 1-4 mit 13-16 tauschen", "swap extra sounds 1-4 with 13-16",
     "échanger les sons auxiliaires 1-4 et 13-16"},
    {"Prop. #3: EKMFA-Modus", "proportional channel #3: EKMFA mode", "canal prop. #3 : mode EKMFA"},
    {"Infrarot-Übertragung auf Ausgang 4 aktiv", "infrared transmission on output 4",
     "transmission infrarouge sur la sortie 4"},
    {"schnelle Umschaltung \\(Schwellen, nie sichtbar\\)",
     "fast switching (thresholds, never shown)", "commutation rapide (seuils, jamais affiché)"},
    {"Fahrtrichtungserkennung nur durch Prop-Kanal #1",
     "direction only from proportional channel #1", "sens de marche seulement par canal prop. #1"},
    {"Prop. #3: Nautic-Modus", "proportional channel #3: Nautic (multi-switch) mode",
     "canal prop. #3 : mode nautic (multi-interrupteur)"},
    {"Fehlerkorrektur", "error correction", "correction d'erreurs"},
    {"Mixbetrieb", "mixed mode", "mode mixte"},
    {"Kanal #(\\d) invertieren", "invert channel #%1", "inverser le canal #%1"},
    {"Fahrsound beim Gasgeben automatisch einschalten.", "engine sound on by itself with throttle",
     "son moteur mis en marche par les gaz"},
    {"Mittelwert von beiden Fahrgeschwindigkeiten", "mean of both drive speeds",
     "moyenne des deux vitesses"},
    {"Stand", "standing", "à l'arrêt"},
    {"Fahrt", "driving", "en marche"},
    {"Fahrsound aus", "engine sound off", "son moteur arrêté"},
    {"Fahrsound ein", "engine sound on", "son moteur en marche"},
};

// Indexed by sprache: 0 German, 1 English, 2 French, the same numbering that meaning() uses.
const char* const headings[3][4] = {
    {"CV", "Bedeutung", "Bereich", "Neues Projekt"},
    {"CV", "Meaning", "Range", "New project"},
    {"CV", "Signification", "Plage", "Nouveau projet"},
};

// Escapes every '|' as "\|" so that a meaning containing a bar stays in its own column and does
// not end the table cell early.
QString cell(QString text) {
    return text.replace(QLatin1Char('|'), QLatin1String("\\|"));
}

// Returns the German text whenever meaning() gives nothing, so every row has a caption. This can
// only happen for English or French, because the German path never returns an empty string for a
// non-empty meaning.
QString shown_meaning(const char* german_meaning, int sprache, QStringList* untranslated) {
    const QString text = meaning(german_meaning, sprache);
    if (!text.isEmpty())
        return text;
    // The caller may pass nullptr when it does not need the list. A text that appears on several
    // rows is appended once per row.
    if (untranslated)
        untranslated->append(QString::fromUtf8(german_meaning));
    // The fallback keeps a trailing colon, unlike the German path of meaning(), which drops it.
    return QString::fromUtf8(german_meaning);
}

// The numbers from 100 to 254 that no CV uses, as ranges: "143–145, 158, 159, 174–179".
QString unused_numbers() {
    QStringList parts;
    int start = -1;
    // The loop runs one past 254, and 255 counts as used, so a run of unused numbers that reaches
    // 254 is still closed and written.
    for (int cv = 100; cv <= 255; ++cv) {
        const bool unused = cv <= 254 && !cv_info(cv);
        if (unused && start < 0)
            start = cv;
        if (!unused && start >= 0) {
            const int last = cv - 1;
            // A run of one number is written alone, a run of two as a list ("158, 159") and a
            // longer run as a dash range ("143–145").
            parts << (last == start       ? QString::number(start)
                      : last == start + 1 ? QStringLiteral("%1, %2").arg(start).arg(last)
                                          : QStringLiteral("%1–%2").arg(start).arg(last));
            start = -1;
        }
    }
    return parts.join(QStringLiteral(", "));
}

QString unused_line(int sprache) {
    static const char* const lines[3] = {
        "Nicht belegt: CV %1. Diese Nummern haben keine Bedeutung; das Programm zeigt sie nicht "
        "und überträgt für sie den Wert 0.",
        "Not used: CVs %1. These numbers have no meaning; the program does not show them and "
        "sends 0 for them.",
        "Non utilisées : CV %1. Ces numéros n'ont pas de sens ; le programme ne les montre pas "
        "et envoie 0 pour eux."};
    // A sprache outside 0..2 falls back to the German sentence, just as the headings do.
    return QString::fromUtf8(lines[sprache >= 0 && sprache <= 2 ? sprache : 0])
        .arg(unused_numbers());
}

} // namespace

QString meaning(const char* german_meaning, int sprache) {
    const QString german = QString::fromUtf8(german_meaning);
    // German, and any sprache outside 1..2, needs no lookup: only a trailing colon is dropped, so
    // "Nullpunkt:" becomes "Nullpunkt".
    if (sprache <= 0 || sprache > 2)
        return german.endsWith(QLatin1Char(':')) ? german.chopped(1) : german;
    // The patterns are compiled once, on the first English or French call, in the same order as
    // rules, so patterns[i] belongs to rules[i]. The initialisation of a local static happens only
    // once, even when several threads call at the same time.
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> compiled;
        for (const Rule& rule : rules)
            compiled.emplace_back(
                QRegularExpression::anchoredPattern(QString::fromUtf8(rule.german)));
        return compiled;
    }();
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        const QRegularExpressionMatch match = patterns[i].match(german);
        if (!match.hasMatch())
            continue;
        const Rule& rule = rules[i];
        QString text = QString::fromUtf8(sprache == 1 ? rule.english : rule.french);
        // Each arg() call fills the lowest remaining placeholder. For "Kanal #2 - Schwelle 3:",
        // captures "2" and "3" turn "channel #%1 - threshold %2" into "channel #2 - threshold 3".
        for (int part = 1; part <= match.lastCapturedIndex(); ++part)
            text = text.arg(match.captured(part));
        return text;
    }
    // An empty string means no rule matched; shown_meaning() treats it as untranslated.
    return QString();
}

QString markdown(int sprache, QStringList* untranslated) {
    // A sprache outside 0..2 gets the German headings. The separator row's "---:" right-aligns the
    // new-project column.
    const auto& h = headings[sprache >= 0 && sprache <= 2 ? sprache : 0];
    QString out = QStringLiteral("| %1 | %2 | %3 | %4 |\n|---|---|---|---:|\n")
                      .arg(QLatin1String(h[0]), QLatin1String(h[1]), QLatin1String(h[2]),
                           QLatin1String(h[3]));
    for (const CvInfo& info : cv_catalogue_entries()) {
        // A CV whose min is greater than its max has no range, so its row shows only a dash.
        const QString range = info.has_range()
                                  ? QStringLiteral("%1 – %2").arg(info.min).arg(info.max)
                                  : QStringLiteral("–");
        // The range is built with a spaced en dash, which differs from the unbroken dash in the
        // unused-number list.
        out += QStringLiteral("| %1 | %2 | %3 | %4 |\n")
                   .arg(QString::number(info.cv),
                        cell(shown_meaning(info.german_meaning, sprache, untranslated)), range,
                        QString::number(info.initial));
        // cv_bits() is empty for a CV that is not packed, so only packed CVs get bit rows. Each
        // bit row follows its CV directly and is indented with two non-breaking spaces.
        for (const CvBitInfo& bit : cv_bits(info.cv)) {
            // A bit's new-project value is read from the CV's initial value. For an initial value
            // of 5, bit 0 shows 1, bit 1 shows 0 and bit 2 shows 1.
            out += QStringLiteral("| %1.%2 | &nbsp;&nbsp;%3 | 0 / 1 | %4 |\n")
                       .arg(QString::number(info.cv), QString::number(bit.bit),
                            cell(shown_meaning(bit.german_meaning, sprache, untranslated)),
                            QString::number((info.initial >> bit.bit) & 1));
        }
    }
    // The sentence about unused numbers follows a blank line so that it is not read as part of the
    // table.
    return out + QStringLiteral("\n") + unused_line(sprache) + QStringLiteral("\n");
}

} // namespace cv_table

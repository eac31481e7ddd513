#include "text/text_table.h"

#include <QTest>

class TextTableTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unknownLanguageGivesGerman() {
        TextTable t;
        t.apply_language(7);
        QCOMPARE(t.sprache(), 0);
        QVERIFY(t[-1].isEmpty());
        QVERIFY(t[TextTable::count].isEmpty());
    }
};

QTEST_GUILESS_MAIN(TextTableTest)
#include "tst_text_table.moc"

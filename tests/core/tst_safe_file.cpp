#include "core/safe_file.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>

// The one writer and the one reader of user files: whole or nothing, never a hang.
class TestSafeFile : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Every name in the folder, hidden temporary files included.
    QStringList entries() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void init() {
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
    }

    void replaces_whole_and_keeps_the_mode() {
        const QString file = path(QStringLiteral("p.skp"));
        QVERIFY(test_files::write_bytes(file, "old"));
        const QByteArray native = QFile::encodeName(file);
        QVERIFY(chmod(native.constData(), 0640) == 0);
        QCOMPARE(write_file_whole(file, "new content"), QString());
        QCOMPARE(test_files::read_bytes(file), QByteArray("new content"));
        struct stat st {};
        QVERIFY(stat(native.constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
        QCOMPARE(entries(), QStringList{QStringLiteral("p.skp")});
    }

    // Each failure: the old file byte for byte, no temporary file, the path and the cause.
    void failures_leave_the_old_file_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing folder") << "missing/p.skp"
                                        << "No such file or directory";
        QTest::newRow("target is a folder") << "folder"
                                            << "Is a directory";
        QTest::newRow("empty name") << ""
                                    << "No such file or directory";
        QTest::newRow("file-size limit") << "p.skp"
                                         << "File too large";
    }
    void failures_leave_the_old_file() {
        QFETCH(QString, target);
        QFETCH(QString, cause);
        const QString old = path(QStringLiteral("p.skp"));
        QVERIFY(test_files::write_bytes(old, "old bytes"));
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
        const QString where = target.isEmpty() ? QString() : path(target);

        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        const bool limit = QByteArray(QTest::currentDataTag()) == "file-size limit";
        if (limit) {
            rlimit small = saved;
            small.rlim_cur = 4096;
            QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        }
        const QString reason = write_file_whole(where, QByteArray(100000, 'x'));
        if (limit)
            setrlimit(RLIMIT_FSIZE, &saved);

        QVERIFY2(reason.contains(cause), qPrintable(reason));
        if (!where.isEmpty())
            QVERIFY2(reason.startsWith(where), qPrintable(reason));
        QCOMPARE(test_files::read_bytes(old), QByteArray("old bytes"));
        QCOMPARE(entries(), (QStringList{QStringLiteral("folder"), QStringLiteral("p.skp")}));
    }

    // Nothing but a regular file within its limit is read, and nothing waits.
    void reads_only_regular_files_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing") << "missing"
                                 << "No such file or directory";
        QTest::newRow("folder") << "folder"
                                << "Is a directory";
        QTest::newRow("fifo") << "fifo"
                              << "Not a regular file";
        QTest::newRow("device") << "/dev/zero"
                                << "Not a regular file";
        QTest::newRow("too large") << "large"
                                   << "File too large";
    }
    void reads_only_regular_files() {
        QFETCH(QString, source);
        QFETCH(QString, cause);
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
        QVERIFY(mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600) == 0);
        QVERIFY(test_files::write_bytes(path(QStringLiteral("large")), QByteArray(101, 'x')));
        const QString file = source.startsWith('/') ? source : path(source);

        QElapsedTimer clock;
        clock.start();
        QString reason;
        QVERIFY(!read_regular_file(file, 100, &reason));
        QVERIFY2(reason.contains(cause) && reason.startsWith(file), qPrintable(reason));
        QFile streamed(file); // a streaming reader has no size limit of its own
        QCOMPARE(open_regular_file(streamed, &reason), source == QLatin1String("large"));
        QVERIFY(clock.elapsed() < 1000);
    }

    void reads_a_file_up_to_its_limit() {
        const QString file = path(QStringLiteral("f"));
        QVERIFY(test_files::write_bytes(file, QByteArray(100, 'x')));
        QCOMPARE(read_regular_file(file, 100).value_or(QByteArray()), QByteArray(100, 'x'));
        QFile streamed(file);
        QVERIFY(open_regular_file(streamed));
        QCOMPARE(streamed.readAll().size(), 100);
    }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safe_file.moc"

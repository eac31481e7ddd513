#include "core/safe_file.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <QProcess>
#include <QRandomGenerator>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 child_file_size = 1024 * 1024;

// The child of the signal test: writes the file again and again, telling each start on
// stdout, until a signal ends it.
int write_child(bool unnamed, const char* path) {
    set_unnamed_temporary_files(unnamed);
    for (int round = 0; round < 1000; ++round) {
        const QByteArray bytes(child_file_size, char('a' + round % 26));
        if (::write(STDOUT_FILENO, "w\n", 2) != 2)
            return 3;
        if (!write_file_whole(QString::fromLocal8Bit(path), bytes).isEmpty())
            return 2;
    }
    return 0;
}

// The child of the size test: under an address-space limit far below the file's size, the
// reader refuses the file instead of running out of memory.
// AddressSanitizer reserves terabytes of address space for its shadow, so a limit on it
// would fail every allocation there; the refusal itself is still checked.
#if defined(__SANITIZE_ADDRESS__)
#define TONLOTSE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TONLOTSE_ADDRESS_SANITIZER 1
#endif
#endif

int read_child(const char* path) {
#ifndef TONLOTSE_ADDRESS_SANITIZER
    rlimit small{};
    small.rlim_cur = small.rlim_max = rlim_t(768) << 20;
    if (setrlimit(RLIMIT_AS, &small) != 0)
        return 3;
#endif
    QString reason;
    const auto bytes = read_regular_file(QString::fromLocal8Bit(path), qint64(3) << 30, &reason);
    return !bytes && reason.contains(QLatin1String("File too large")) ? 0 : 1;
}

} // namespace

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

    // A sparse file of 4 GB costs nothing to make; a reader that read up to its limit of 3 GB
    // before looking at the size would need far more than the child's 768 MB.
    void refuses_a_large_file_before_reading() {
        const QString file = path(QStringLiteral("sparse"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(4) << 30));
        f.close();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--read-child"), file});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }

    // SIGINT, SIGTERM or SIGHUP at a random moment of a write, with an unnamed temporary file
    // and with a named one: the old or the new file whole, and no temporary file.
    void signals_leave_no_temporary_file_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("unnamed");
        for (const bool unnamed : {true, false})
            for (const int signal : {SIGINT, SIGTERM, SIGHUP})
                QTest::addRow("%s, %s", strsignal(signal), unnamed ? "unnamed" : "named")
                    << signal << unnamed;
    }
    void signals_leave_no_temporary_file() {
        QFETCH(int, signal);
        QFETCH(bool, unnamed);
        const QString file = path(QStringLiteral("out.bin"));
        auto* random = QRandomGenerator::global();
        for (int run = 0; run < 4; ++run) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--write-child"),
                         unnamed ? QStringLiteral("unnamed") : QStringLiteral("named"), file});
            QVERIFY(child.waitForStarted());
            // Into the first, second or third write, a random part of the way through it.
            const int starts = 1 + int(random->bounded(3));
            for (int seen = 0; seen < starts;) {
                QVERIFY(child.waitForReadyRead(20000));
                seen += int(child.readAllStandardOutput().count('w'));
            }
            usleep(random->bounded(5000));
            QVERIFY(::kill(pid_t(child.processId()), signal) == 0);
            QVERIFY(child.waitForFinished(20000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);

            const QStringList names = entries();
            QVERIFY2(names.isEmpty() || names == QStringList{QStringLiteral("out.bin")},
                     qPrintable(names.join(QLatin1Char(' '))));
            if (!names.isEmpty()) {
                const QByteArray bytes = test_files::read_bytes(file);
                QCOMPARE(bytes.size(), child_file_size);
                QCOMPARE(bytes.count(bytes.front()), child_file_size);
            }
        }
    }

    void same_file() {
        const QString a = path(QStringLiteral("a.wav"));
        QVERIFY(test_files::write_bytes(a, "x"));
        QVERIFY(test_files::write_bytes(path(QStringLiteral("b.wav")), "x"));
        QVERIFY(::link(QFile::encodeName(a).constData(),
                       QFile::encodeName(path(QStringLiteral("hard.wav"))).constData()) == 0);
        QVERIFY(QFile::link(a, path(QStringLiteral("soft.wav"))));
        QVERIFY(is_same_file(a, a));
        QVERIFY(is_same_file(a, dir_.path() + QStringLiteral("/./a.wav")));
        QVERIFY(is_same_file(a, path(QStringLiteral("hard.wav"))));
        QVERIFY(is_same_file(path(QStringLiteral("soft.wav")), a));
        QVERIFY(!is_same_file(a, path(QStringLiteral("b.wav"))));
        QVERIFY(!is_same_file(a, path(QStringLiteral("missing.wav"))));
    }

    // A folder written whole: the old content or all of the new, never a mix, never a
    // temporary folder left; a folder that is not empty only with `replace`.
    void writes_a_folder_whole_data() {
        QTest::addColumn<QString>("before"); // "" none, "empty", "old": two old files, "file"
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("fill_fails");
        QTest::addColumn<QString>("cause"); // "" for success
        QTest::newRow("new folder") << "" << false << false << "";
        QTest::newRow("empty folder") << "empty" << false << false << "";
        QTest::newRow("not empty") << "old" << false << false << "Directory not empty";
        QTest::newRow("not empty, replaced") << "old" << true << false << "";
        QTest::newRow("fill fails, new") << "" << false << true << "disk full";
        QTest::newRow("fill fails, replacing") << "old" << true << true << "disk full";
        QTest::newRow("a file there") << "file" << true << false << "Not a directory";
    }
    void writes_a_folder_whole() {
        QFETCH(QString, before);
        QFETCH(bool, replace);
        QFETCH(bool, fill_fails);
        QFETCH(QString, cause);
        const QString folder = path(QStringLiteral("backup"));
        if (before == QLatin1String("file"))
            QVERIFY(test_files::write_bytes(folder, "a file"));
        else if (!before.isEmpty())
            QVERIFY(QDir().mkpath(folder));
        const QStringList old_names{QStringLiteral("backup-01.wav"), QStringLiteral("old.txt")};
        if (before == QLatin1String("old"))
            for (const QString& name : old_names)
                QVERIFY(test_files::write_bytes(folder + QLatin1Char('/') + name, "old"));
        // One left by a run that was killed (no such process), one of a live process.
        const QString abandoned = path(QStringLiteral(".backup.999999999-x.tmp"));
        const QString live =
            path(QStringLiteral(".backup.%1-y.tmp").arg(QCoreApplication::applicationPid()));
        QVERIFY(QDir().mkpath(abandoned) && QDir().mkpath(live));

        const QString why = write_folder_whole(folder, replace, [&](const QString& temp) {
            if (!QFileInfo(temp).fileName().startsWith(QLatin1String(".backup.")))
                return QStringLiteral("wrong place");
            if (!write_file_whole(temp + QStringLiteral("/backup-01.wav"), "new").isEmpty())
                return QStringLiteral("not written");
            return fill_fails ? QStringLiteral("disk full") : QString();
        });
        QVERIFY(QDir(live).removeRecursively());
        QVERIFY2(cause.isEmpty() ? why.isEmpty() : why.contains(cause), qPrintable(why));
        // A refusal before anything is written leaves the abandoned folder for the next run.
        QStringList expected;
        if (cause == QLatin1String("Directory not empty") ||
            cause == QLatin1String("Not a directory"))
            expected << QFileInfo(abandoned).fileName();
        if (!before.isEmpty() || cause.isEmpty())
            expected << QStringLiteral("backup");
        QCOMPARE(entries(), expected);
        if (before == QLatin1String("file")) {
            QCOMPARE(test_files::read_bytes(folder), QByteArray("a file"));
            return;
        }
        const QStringList now = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        if (cause.isEmpty()) {
            QCOMPARE(now, QStringList{QStringLiteral("backup-01.wav")});
            QCOMPARE(test_files::read_bytes(folder + QStringLiteral("/backup-01.wav")),
                     QByteArray("new"));
        } else if (before == QLatin1String("old")) {
            QCOMPARE(now, old_names);
            QCOMPARE(test_files::read_bytes(folder + QStringLiteral("/backup-01.wav")),
                     QByteArray("old"));
        } else {
            QCOMPARE(now, QStringList());
        }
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

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--write-child") == 0)
        return write_child(std::strcmp(argv[2], "unnamed") == 0, argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--read-child") == 0)
        return read_child(argv[2]);
    QCoreApplication app(argc, argv);
    TestSafeFile test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_safe_file.moc"

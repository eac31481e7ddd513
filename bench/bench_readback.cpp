// Reading the module back from the kora8-sim program paced at 11,520 bytes per second
// (115,200 baud):
//  1. the configuration block (1,536 bytes): wall time of read_module_config, best of 3;
//  2. a backup of a module holding --bytes N (default 128 KB) of sound in one slot: the data
//     rate against the wire's data rate (63 data bytes in every 70 on the wire), and the CPU
//     time the tool spent meanwhile. Every piece is read twice, so half the wire's data rate
//     is the ceiling. --no-buffer: against a module that loses requests sent while it answers.

#include "core/busy_state.h"
#include "link/module_link.h"
#include "link/qt_serial_port.h"
#include "link/readback.h"
#include "sound/flash_image.h"
#include "text/text_table.h"
#include "text/texts_readback.h"
#include "workflow/module_backup.h"

#include "../tests/support/fake_frontend.h"
#include "../tests/support/sim_process.h"
#include "bench_cpu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr double wire_rate = 11520.0;
constexpr double data_share = 63.0 / 70.0;

// A flash image with `bytes` of sound in slot 1 and its directory entry.
QByteArray module_flash(qint64 bytes) {
    QByteArray flash(0x400000, char(0xFF));
    QRandomGenerator gen(16);
    for (qint64 i = 0; i < bytes; ++i)
        flash[i] = char(gen.bounded(256));
    const qint64 end = bytes - 1;
    const char entry[8] = {0, 0, 0, char(end >> 16), char(end >> 8), char(end), char(0x81), 0};
    flash.replace(config_block_address, ConfigBlock::uploaded_size,
                  QByteArray(ConfigBlock::uploaded_size, '\0'));
    flash.replace(config_block_address, 8, QByteArray(entry, 8));
    return flash;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qint64 bytes = 128 * 1024;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--bytes")); i > 0 && i + 1 < args.size())
        bytes = args[i + 1].toLongLong();
    // --no-buffer: a module that loses the requests sent while it answers (from the first read).
    const bool no_buffer = args.contains(QStringLiteral("--no-buffer"));

    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("flash.bin"));
    {
        QFile f(image);
        if (!f.open(QIODevice::WriteOnly) || f.write(module_flash(bytes)) != 0x400000)
            return 1;
    }
    QStringList sim_args{QStringLiteral("--byte-rate"), QString::number(wire_rate),
                         QStringLiteral("--load"), image};
    if (no_buffer)
        sim_args << QStringLiteral("--fault") << QStringLiteral("read:1:nobuffer");
    SimProcess sim(QCoreApplication::applicationDirPath() + QStringLiteral("/kora8-sim"), sim_args);
    if (sim.device().isEmpty())
        return 1;

    TextTable texte;
    FakeFrontend frontend;
    BusyState busy;
    QtSerialPort port;
    port.set_settings(QString::fromLatin1(ModuleLink::line_settings));
    ModuleLink link(port, frontend, busy, texte);
    link.module_at(sim.device(), 130);

    QTextStream out(stdout);
    auto failed = [&] {
        for (const FakeFrontend::Message& m : frontend.messages)
            QTextStream(stderr) << m.title << ": " << m.text << Qt::endl;
        return 1;
    };
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        // Each round opens the port anew, with requests ahead again.
        QElapsedTimer clock;
        clock.start();
        if (!read_module_config(link))
            return failed();
        best = qMin(best, double(clock.nsecsElapsed()) / 1e9);
    }
    out << "configuration block: " << best << " s (best of 3)\n";

    const qsizetype fall_backs_before = frontend.statuses.size();
    QElapsedTimer clock;
    clock.start();
    const double cpu0 = cpu_seconds();
    const BackupResult result =
        backup_module(link, {dir.filePath(QStringLiteral("b")), QStringLiteral("b"), false});
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    const double cpu = cpu_seconds() - cpu0;
    if (result.outcome != BackupOutcome::Done)
        return failed();
    const double read = double(bytes + ConfigBlock::uploaded_size);
    const double rate = read / wall;
    out << "backup of " << bytes << " sound bytes: " << wall << " s, " << rate
        << " data bytes/s = " << 100.0 * rate / (wire_rate * data_share)
        << " % of the wire's data rate; CPU " << cpu << " s (" << 100.0 * cpu / wall
        << " % of the wall time)\n";
    for (const QString& status : frontend.statuses.mid(fall_backs_before))
        if (status == texte(texts_readback::one_request_at_a_time))
            out << "  (fell back to one request at a time)\n";
    return 0;
}

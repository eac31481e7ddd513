// The sound upload against the kora8-sim program over a pseudo-terminal:
//  1. unpaced, the whole sound area (or --bytes N): wall time, the data phase's bytes per
//     second and the tool's CPU time in it; then a minimal blocking client sends the same
//     erase and block frames to a fresh module; --rounds N (default 3) of both, and the ratio
//     of the best rates is printed;
//  2. paced at 11,520 bytes per second (115,200 baud), --paced-bytes N (default 256 KB): the
//     data phase's throughput against the wire rate, and the tool's CPU time against its wall
//     time while it waits.
// The module runs as its own process, so the CPU figures are the tool's alone.

#include "core/busy_state.h"
#include "core/frontend.h"
#include "link/frames.h"
#include "link/module_link.h"
#include "link/qt_serial_port.h"
#include "link/sound_upload.h"
#include "link/upload_image.h"
#include "text/text_table.h"

#include "../tests/support/sim_process.h"
#include "bench_cpu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <optional>

namespace {

constexpr qint64 sound_area = 4128768;
constexpr double wire_rate = 11520.0;

QByteArray random_bytes(qint64 n) {
    QByteArray b(n, '\0');
    QRandomGenerator gen(8);
    for (qint64 i = 0; i < n; ++i)
        b[i] = char(gen.bounded(256));
    return b;
}

class BenchImage : public UploadImage {
public:
    explicit BenchImage(qint64 size) : sound_(random_bytes(size)), config_(1536, '\x11') {}
    void build(int) override {}
    qint64 used_bytes() const override { return sound_.size(); }
    QByteArrayView sound_data() const override { return sound_; }
    QByteArrayView config_block() const override { return config_; }

private:
    QByteArray sound_;
    QByteArray config_;
};

// Notes when the data phase begins (the first progress) and ends (the status after it),
// with the CPU time at both marks.
class BenchFrontend : public Frontend {
public:
    QString end_status;
    QElapsedTimer clock;
    qint64 start_ns = -1, end_ns = -1;
    double start_cpu = 0, end_cpu = 0;
    int reports = 0;

    MsgAnswer message(const QString& title, const QString& text, MsgIcon, MsgButtons) override {
        ++reports;
        QTextStream(stderr) << title << ": " << text << Qt::endl;
        return MsgAnswer::Ok;
    }
    QString choose_open_file(const FileDialogRequest&) override { return {}; }
    QString choose_save_file(const FileDialogRequest&) override { return {}; }
    void set_status(const QString& text) override {
        if (text == end_status && start_ns >= 0 && end_ns < 0) {
            end_ns = clock.nsecsElapsed();
            end_cpu = cpu_seconds();
        }
    }
    void show_progress(const QString&, int, int) override {
        if (start_ns < 0) {
            start_ns = clock.nsecsElapsed();
            start_cpu = cpu_seconds();
        }
    }
    void hide_progress() override {}
    void set_wait_cursor(bool) override {}
};

QString sim_program() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kora8-sim");
}

struct ToolRun {
    double wall = 0;      // the whole click, pauses included
    double data_wall = 0; // first block to the last checksum
    double data_cpu = 0;
    bool ok = false;
};

ToolRun tool_upload(const QString& device, qint64 bytes) {
    TextTable texte;
    BenchFrontend frontend;
    frontend.end_status = texte[286];
    BusyState busy;
    QtSerialPort port;
    port.set_settings(QString::fromLatin1(ModuleLink::line_settings));
    ModuleLink link(port, frontend, busy, texte);
    link.module_at(device, 130);
    BenchImage image(bytes);
    bool changed = true;
    frontend.clock.start();
    upload_project(link, image, changed);
    ToolRun run;
    run.wall = double(frontend.clock.nsecsElapsed()) / 1e9;
    run.ok = !link.transfer_failed() && frontend.end_ns > 0;
    run.data_wall = double(frontend.end_ns - frontend.start_ns) / 1e9;
    run.data_cpu = frontend.end_cpu - frontend.start_cpu;
    return run;
}

// A minimal blocking client: the same erase and block frames with plain read and write.
class BlockingClient {
public:
    explicit BlockingClient(const QString& device) {
        fd_ = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        if (fd_ < 0)
            return;
        termios t{};
        tcgetattr(fd_, &t);
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
    }
    ~BlockingClient() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool exchange(const QByteArray& frame, quint8 expected) {
        return put(frame) && get() == expected;
    }
    bool put(const QByteArray& bytes) {
        qsizetype off = 0;
        while (off < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.constData() + off, size_t(bytes.size() - off));
            if (n <= 0)
                return false;
            off += n;
        }
        return true;
    }
    int get() {
        unsigned char c = 0;
        return ::read(fd_, &c, 1) == 1 ? c : -1;
    }
    bool is_open() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

std::optional<double> blocking_data_seconds(const QString& device, const QByteArray& data) {
    BlockingClient client(device);
    if (!client.is_open())
        return std::nullopt;
    for (qint64 a = 0; a <= data.size(); a += 65536) {
        if (!client.exchange(frames::erase(quint32(a)), frames::erase_code))
            return std::nullopt;
    }
    QElapsedTimer clock;
    clock.start();
    for (qint64 off = 0; off < data.size(); off += frames::max_block_bytes) {
        const QByteArray block = data.mid(off, frames::max_block_bytes);
        if (!client.exchange(frames::block(quint32(off), int(block.size())), frames::block_code) ||
            !client.exchange(block, frames::block_checksum(block)))
            return std::nullopt;
    }
    return double(clock.nsecsElapsed()) / 1e9;
}

qint64 option(const QStringList& args, const QString& name, qint64 fallback) {
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1].toLongLong() : fallback;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qint64 bytes = option(args, QStringLiteral("--bytes"), sound_area);
    const qint64 paced_bytes = option(args, QStringLiteral("--paced-bytes"), 262144);
    const int rounds = int(qMax<qint64>(1, option(args, QStringLiteral("--rounds"), 3)));
    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(3);

    // The machine may be shared: tool and blocking client take turns, each against a fresh
    // module, and the best round of each is compared.
    double best_tool = 1e9, best_blocking = 1e9;
    for (int round = 1; round <= rounds; ++round) {
        SimProcess sim(sim_program(), {});
        const ToolRun run = tool_upload(sim.device(), bytes);
        if (!run.ok) {
            out << "unpaced upload failed\n";
            return 1;
        }
        best_tool = qMin(best_tool, run.data_wall);
        out << "round " << round << ": tool " << bytes << " bytes, click " << run.wall
            << " s, data phase " << run.data_wall << " s, CPU " << run.data_cpu << " s ("
            << 100.0 * run.data_cpu / run.data_wall << " % of the data phase)";

        SimProcess fresh(sim_program(), {});
        const std::optional<double> blocking =
            blocking_data_seconds(fresh.device(), BenchImage(bytes).sound_data().toByteArray());
        if (!blocking) {
            out << "\nblocking client failed\n";
            return 1;
        }
        best_blocking = qMin(best_blocking, *blocking);
        out << "; blocking client " << *blocking << " s\n";
    }
    out << "unpaced best: tool " << double(bytes) / best_tool / 1000.0 << " kB/s, blocking client "
        << double(bytes) / best_blocking / 1000.0 << " kB/s, ratio " << best_blocking / best_tool
        << '\n';
    if (paced_bytes > 0) {
        SimProcess sim(sim_program(), {QStringLiteral("--byte-rate"), QString::number(wire_rate)});
        const ToolRun run = tool_upload(sim.device(), paced_bytes);
        if (!run.ok) {
            out << "paced upload failed\n";
            return 1;
        }
        const double rate = double(paced_bytes) / run.data_wall;
        out << "paced at " << wire_rate << " B/s: " << paced_bytes << " bytes, data phase "
            << run.data_wall << " s, " << rate << " B/s = " << 100.0 * rate / wire_rate
            << " % of the wire; CPU " << run.data_cpu
            << " s = " << 100.0 * run.data_cpu / run.data_wall << " % of the wall time\n";
    }
    return 0;
}

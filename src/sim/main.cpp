// kora8-sim: a software KORA-8 module on a pseudo-terminal, for tests, benchmarks and trying
// the tool without a module.

#include "sim/lib/kora8_sim.h"
#include "sim/lib/sim_options.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// Signals arrive as readable bytes on a descriptor, so they are handled in the event loop.
int signal_descriptor() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGUSR1})
        sigaddset(&set, sig);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

} // namespace

int main(int argc, char** argv) {
    const int signal_fd = signal_descriptor(); // before any thread exists, so all inherit it
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kora8-sim"));
    QTextStream err(stderr);

    QString error;
    const std::optional<kora8::SimOptions> options =
        kora8::SimOptions::parse(app.arguments(), &error);
    if (!options) {
        err << "kora8-sim: " << error << Qt::endl;
        return 64;
    }
    if (options->help) {
        QTextStream(stdout) << kora8::SimOptions::help_text();
        return 0;
    }
    if (options->version) {
        QTextStream(stdout) << "kora8-sim " << TONLOTSE_VERSION << '\n';
        return 0;
    }

    Kora8Sim sim;
    if (!options->apply(sim, &error) || !sim.start(&error) ||
        (!options->link.isEmpty() && !sim.link_to(options->link, &error))) {
        err << "kora8-sim: " << error << Qt::endl;
        return 1;
    }
    // The first line of standard output is the device; a script reads it and goes on.
    std::printf("%s\n", qPrintable(sim.device_path()));
    std::fflush(stdout);

    const auto dump = [&] {
        QString why;
        if (!options->dump.isEmpty() && !sim.dump_flash(options->dump, &why))
            err << "kora8-sim: " << why << Qt::endl;
    };
    QObject::connect(&sim, &Kora8Sim::fault_fired, &app,
                     [&](const QString& what) { err << "kora8-sim: fault: " << what << Qt::endl; });
    QObject::connect(&sim, &Kora8Sim::violation, &app, [&](const QString& what) {
        err << "kora8-sim: protocol: " << what << Qt::endl;
    });
    // The line gone is a module unplugged: the program ends, leaving its flash behind.
    QObject::connect(&sim, &Kora8Sim::line_closed, &app, [&] {
        dump();
        QCoreApplication::exit(0);
    });

    QSocketNotifier notifier(signal_fd, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        signalfd_siginfo info{};
        while (::read(signal_fd, &info, sizeof info) == ssize_t(sizeof info)) {
            dump();
            if (info.ssi_signo != SIGUSR1)
                QCoreApplication::exit(0);
        }
    });
    return app.exec();
}

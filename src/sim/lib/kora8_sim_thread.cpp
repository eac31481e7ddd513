#include "sim/lib/kora8_sim_thread.h"

Kora8SimThread::Kora8SimThread() : sim_(new Kora8Sim) {
    thread_.setObjectName(QStringLiteral("kora8-sim"));
    sim_->moveToThread(&thread_);
    thread_.start();
}

Kora8SimThread::~Kora8SimThread() {
    call([](Kora8Sim& sim) { sim.close_line(); });
    // Deleted on its own thread: a thread that finishes runs the deletions still pending.
    sim_->deleteLater();
    thread_.quit();
    thread_.wait();
}

bool Kora8SimThread::start(QString* error) {
    QString why;
    const bool ok = call([&why](Kora8Sim& sim) { return sim.start(&why); });
    if (ok)
        device_path_ = call([](Kora8Sim& sim) { return sim.device_path(); });
    else if (error)
        *error = why;
    return ok;
}

#pragma once

#include "sim/lib/kora8_sim.h"

#include <QMetaObject>
#include <QThread>
#include <type_traits>

// A Kora8Sim on a thread of its own, for clients that block the thread they run on while
// they wait (a blocking read, a minimal benchmark client, QSerialPort::waitForReadyRead).
// Every access to the module goes through call(), which runs the function on the module's
// thread and returns its result, so nothing is shared between threads unguarded.
//
//     Kora8SimThread sim;
//     sim.start();
//     port.setPortName(sim.device_path());
//     ...
//     const QByteArray config = sim.call([](Kora8Sim& m) { return m.flash().read(0x3FE000, 1536);
//     });
class Kora8SimThread {
public:
    Kora8SimThread();
    ~Kora8SimThread(); // stops the module (its line goes away) and the thread
    Kora8SimThread(const Kora8SimThread&) = delete;
    Kora8SimThread& operator=(const Kora8SimThread&) = delete;

    // Opens the pseudo-terminal on the module's thread.
    bool start(QString* error = nullptr);
    QString device_path() const { return device_path_; }

    template <typename F> auto call(F&& f) -> std::invoke_result_t<F, Kora8Sim&> {
        using Result = std::invoke_result_t<F, Kora8Sim&>;
        if constexpr (std::is_void_v<Result>) {
            QMetaObject::invokeMethod(
                sim_, [&] { f(*sim_); }, Qt::BlockingQueuedConnection);
        } else {
            Result result{};
            QMetaObject::invokeMethod(
                sim_, [&] { result = f(*sim_); }, Qt::BlockingQueuedConnection);
            return result;
        }
    }

private:
    QThread thread_;
    Kora8Sim* sim_ = nullptr;
    QString device_path_;
};

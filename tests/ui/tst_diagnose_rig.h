#pragma once

// A module link on the software module (kora8-sim's library, in this thread): what the
// diagnostics and debugger tests drive the real windows against.

#include "support/fake_frontend.h"

#include "core/new_project.h"
#include "core/project.h"
#include "link/module_link.h"
#include "link/qt_serial_port.h"
#include "sim/lib/kora8_sim.h"
#include "text/text_table.h"
#include "ui/windows/diagnose_context.h"
#include "ui/windows/indicators.h"
#include "ui/windows/report_sender.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

struct SimRig {
    Kora8Sim sim;
    QtSerialPort port;
    FakeFrontend frontend;
    BusyState busy;
    TextTable texte;
    Project project;
    ModuleLink link{port, frontend, busy, texte};
    DiagnoseLive live;
    ReportSender reports;
    int draws = 0;
    QList<QByteArray> frames; // every frame the module received

    explicit SimRig(int firmware = 130) {
        QString error;
        if (!sim.start(&error))
            qFatal("kora8 sim: %s", qPrintable(error));
        sim.set_firmware_version(firmware);
        QObject::connect(&sim, &Kora8Sim::received,
                         [this](const QByteArray& bytes) { frames.append(bytes); });
        new_project(project);
        port.set_settings(QString::fromLatin1(ModuleLink::line_settings));
        link.module_at(sim.device_path(), firmware);
    }

    DiagnoseContext context(QChar decimal = QLatin1Char('.')) {
        return DiagnoseContext{link,     project,
                               live,     QStringLiteral("service.kora-8.example"),
                               &reports, [this] { ++draws; },
                               decimal};
    }

    // Every value of the reply from position 2 on.
    void set_all(quint8 value) {
        for (int p = 2; p <= 60; ++p)
            sim.diagnostics().set_value(p, value);
    }
};

// Lets the window's deferred deletion happen.
inline void flush_deletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What a control shows: a box's text, "lit"/"dark" for a lamp, a marker's X in twips;
// "hidden" for a control that is hidden.
inline QString shown(QWidget* window, const QString& name) {
    auto* w = window->findChild<QWidget*>(name);
    if (!w)
        return QStringLiteral("<missing>");
    if (w->isHidden())
        return QStringLiteral("hidden");
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->toPlainText();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* lamp = qobject_cast<Lamp*>(w))
        return lamp->lit() ? QStringLiteral("lit") : QStringLiteral("dark");
    if (auto* m = qobject_cast<Marker*>(w))
        return QString::number(m->x());
    return QStringLiteral("<unknown>");
}

#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

// Sends the diagnosis report as an HTTP(S) GET; nothing is shown and the answer is not read.
// Lives with the main window, so a request outlives the diagnostics window that sent it.
class ReportSender : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void send(const QUrl& address);

Q_SIGNALS:
    void sent(const QUrl& address); // the request is on its way

private:
    QNetworkAccessManager network_;
};

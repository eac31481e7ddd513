/*
 * Starts a GET whose reply deletes itself once finished, and signals at once, before any answer
 * arrives.
 */
#include "ui/windows/report_sender.h"

#include <QNetworkReply>
#include <QNetworkRequest>

void ReportSender::send(const QUrl& address) {
    QNetworkReply* reply = network_.get(QNetworkRequest(address));
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    Q_EMIT sent(address);
}

#pragma once

#include <QString>
#include <QStringList>

// The ports the module search may try, in place of COM port numbers: number n is entry
// n - 1. USB serial ports (ttyACM*, ttyUSB*) come first, then the others, each group in
// natural name order, so that the numbers stay the same while the hardware does.
QStringList order_candidates(const QStringList& system_locations);

// The candidate list of this system, from QSerialPortInfo.
QStringList system_candidate_ports();

// Number of `device` in `candidates` (1..n), appending it when it is not listed yet.
int candidate_number(QStringList& candidates, const QString& device);

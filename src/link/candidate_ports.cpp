/*
 * Turns the system's serial device paths into a stable numbered list that stands in for COM port
 * numbers. USB devices are sorted ahead of the rest, and each group is in natural name order.
 * candidate_number gives a device its place in that list and appends a device the list lacks, so
 * the numbers already handed out stay valid.
 */
#include "link/candidate_ports.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>

namespace {

bool is_usb(const QString& location) {
    const QString name = QFileInfo(location).fileName();
    return name.startsWith(QLatin1String("ttyACM")) || name.startsWith(QLatin1String("ttyUSB"));
}

// "ttyUSB10" after "ttyUSB9": compare the name without its trailing number, then the number.
bool natural_less(const QString& a, const QString& b) {
    // Trailing digits are split off, so "ttyUSB10" becomes ("ttyUSB", 10); a name without digits
    // gets number 0.
    auto split = [](const QString& s) {
        qsizetype i = s.size();
        while (i > 0 && s[i - 1].isDigit())
            --i;
        return std::pair<QString, qlonglong>(s.left(i), s.mid(i).toLongLong());
    };
    const auto [stem_a, num_a] = split(a);
    const auto [stem_b, num_b] = split(b);
    if (stem_a != stem_b)
        return stem_a < stem_b;
    if (num_a != num_b)
        return num_a < num_b;
    // Breaks ties such as "ttyS01" against "ttyS1", both number 1, so the order stays strict.
    return a < b;
}

} // namespace

QStringList order_candidates(const QStringList& system_locations) {
    QStringList ports = system_locations;
    // The first of any repeated path is kept, and the stable sort keeps equal entries in input
    // order.
    ports.removeDuplicates();
    std::stable_sort(ports.begin(), ports.end(), [](const QString& a, const QString& b) {
        const bool usb_a = is_usb(a);
        const bool usb_b = is_usb(b);
        if (usb_a != usb_b)
            return usb_a;
        return natural_less(a, b);
    });
    return ports;
}

QStringList system_candidate_ports() {
    QStringList locations;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        locations.append(info.systemLocation());
    return order_candidates(locations);
}

int candidate_number(QStringList& candidates, const QString& device) {
    qsizetype i = candidates.indexOf(device);
    if (i < 0) {
        // An unknown device goes at the end rather than into sorted place, so no existing number
        // shifts.
        candidates.append(device);
        i = candidates.size() - 1;
    }
    return int(i + 1);
}

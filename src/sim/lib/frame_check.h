#pragma once

#include <QByteArray>
#include <QString>

namespace kora8 {

// Why a complete command frame breaks the frame table (a count or an address out of range,
// a code the module does not know), or an empty string for a good frame. The module leaves
// such a frame unanswered and undone, so the sender's mistake ends in its time-out.
QString frame_violation(const QByteArray& frame);

} // namespace kora8

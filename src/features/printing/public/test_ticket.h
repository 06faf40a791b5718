#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace zantiro {

// The short job that proves the transport reaches the printer, on the 80 mm extra-wide paper.
// A printer name outside Latin-1 throws EscPosEncodingError rather than print "?".
QByteArray generateTestTicket(const QDateTime& now, const std::optional<QString>& printerName = std::nullopt);

} // namespace zantiro

#pragma once

#include <QDateTime>
#include <QVariant>

#include <optional>

namespace zantiro {

// Server date-times read as the business's wall-clock time: a sale made at 14:05 in the shop
// shows 14:05 whatever this computer's time zone.
class ApiTime {
public:
    struct WallTime {
        QDateTime dateTime; // local time, milliseconds included
        int microsecond = 0; // the microseconds beyond the milliseconds (0..999)
        bool operator==(const WallTime&) const = default;
    };

    // A QDateTime passes unchanged; anything else is read from its text form.
    static std::optional<WallTime> businessWallTime(const QVariant& value);
    static std::optional<WallTime> businessWallTime(const QString& text);
};

} // namespace zantiro

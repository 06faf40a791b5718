#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace zantiro::analytics {

// Lenient readers of the analytics answers (finance reads its own answers with them too). Absent
// and null read alike: 0, nothing, the empty text.

// A number, or a text in dot notation ("12.5", " 3e2 "); "12,5" gives 0. What is no figure (past
// json::kMaxFigure, "NaN", "Infinity") refuses with a JsonTypeError, failing the answer.
double toDouble(const QJsonValue& value);
// A number cut toward zero, or an integer text (decimal, or hexadecimal after "0x"); "7.0" gives 0.
// A number past 64 bits, or "NaN", refuses with a JsonTypeError.
qint64 toInt(const QJsonValue& value);
// An ISO-8601 date or date-time (time after "T" or a blank); with a zone an instant in UTC,
// without one a local time; nothing when it does not read.
std::optional<QDateTime> toDateTime(const QJsonValue& value);
// The text form; a whole number reads without fraction ("5", as Qt holds 5.0 and 5 alike).
QString toStr(const QJsonValue& value);

} // namespace zantiro::analytics

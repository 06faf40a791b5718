#pragma once

#include "features/debts/public/debt_status.h"
#include "features/debts/public/payment_type.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace zantiro::DebtJson {

// The lenient readers the debt answers (and the client file's debts) share. Only a number no
// figure reaches (json::kMaxFigure, "NaN", "Infinity") fails, with a JsonTypeError.

// Absent or null: 0. A JSON number as it is; anything else its text read as a decimal number with
// a point (blanks around allowed). A text that is not such a number ("12,500") is 0.
double amount(const QJsonValue& value);
// The same, but nothing when absent or null.
std::optional<double> optionalAmount(const QJsonValue& value);

// An ISO-8601 date or date-time text ("2025-03-05", "2025-03-05T10:15:00.250", "20250305T1015Z").
// With a zone, the instant in UTC (not converted to local time); without, local time. Nothing for
// anything else.
std::optional<QDateTime> isoDateTime(const QString& text);
// Absent or null: nothing; otherwise the value's text through isoDateTime.
std::optional<QDateTime> optionalDateTime(const QJsonValue& value);

// The value's text form through PaymentTypeBackend::fromBackend (absent or null: cash).
PaymentType paymentType(const QJsonValue& value);

// The value's text form; absent or null give the empty text.
QString freeText(const QJsonValue& value);

} // namespace zantiro::DebtJson

/*
 * Reads the server's JSON into payment reminder lines and their summary. The two fromJson
 * functions match keys to fields, and the small readers decide what a missing value becomes: zero
 * or empty text for plain fields, none for optional ones. Dates pass through dateTime(), which
 * day() builds on.
 */
#include "features/purchase/purchase_payment_reminder/data/purchase_payment_reminder_models.h"

#include "core/time/api_time.h"
#include "core/util/json_read.h"

namespace zantiro {

namespace {

// A missing number and a real 0 look the same to the caller.
qint64 reminderInteger(const QJsonObject& json, QLatin1StringView key)
{
    return json::lenientInt(json.value(key)).value_or(0);
}

double reminderDecimal(const QJsonObject& json, QLatin1StringView key)
{
    return json::toDouble(json.value(key));
}

QString reminderText(const QJsonObject& json, QLatin1StringView key)
{
    return json::lenientText(json.value(key)).value_or(QString());
}

std::optional<QDateTime> dateTime(const QJsonObject& json, QLatin1StringView key)
{
    // No text and text that cannot be read as a time both end as none, so a bad date does not stop
    // the rest of the line from being read.
    const std::optional<QString> raw = json::lenientText(json.value(key));
    if (!raw)
        return std::nullopt;
    const std::optional<ApiTime::WallTime> read = ApiTime::businessWallTime(*raw);
    return read ? std::optional(read->dateTime) : std::nullopt;
}

std::optional<QDate> day(const QJsonObject& json, QLatin1StringView key)
{
    // The day is taken after the conversion to business wall time, not cut from the raw text, so
    // it agrees with what dateTime() gives for the same value.
    const std::optional<QDateTime> read = dateTime(json, key);
    return read ? std::optional(read->date()) : std::nullopt;
}

} // namespace

PurchasePaymentReminderLine PurchasePaymentReminderLineModel::fromJson(const QJsonObject& json)
{
    // Designated initialisers must follow the order in which the struct declares its members. The
    // fields read directly with lenientText keep "absent" apart from "empty"; those read with
    // reminderText do not.
    return PurchasePaymentReminderLine {
        .id = reminderInteger(json, QLatin1StringView("id")),
        .supplierName = reminderText(json, QLatin1StringView("supplierName")),
        .paymentType = reminderText(json, QLatin1StringView("paymentType")),
        .amount = reminderDecimal(json, QLatin1StringView("amount")),
        .bank = json::lenientText(json.value(QLatin1StringView("bank"))),
        .numberInstrument = json::lenientText(json.value(QLatin1StringView("numberInstrument"))),
        .dueDate = dateTime(json, QLatin1StringView("dueDate")),
        .status = json::lenientText(json.value(QLatin1StringView("status"))),
        .dueStatus = reminderText(json, QLatin1StringView("dueStatus")),
        .actualPaymentDate = day(json, QLatin1StringView("actualPaymentDate")),
        .rejectionReason = json::lenientText(json.value(QLatin1StringView("rejectionReason"))),
    };
}

// An empty object gives a summary of zeros, which cannot be told apart from a server that reports
// nothing due.
PurchasePaymentReminderSummary PurchasePaymentReminderSummaryModel::fromJson(const QJsonObject& json)
{
    return PurchasePaymentReminderSummary {
        .checksDueNext7Days = reminderInteger(json, QLatin1StringView("checksDueNext7Days")),
        .traitesDueNext7Days = reminderInteger(json, QLatin1StringView("traitesDueNext7Days")),
        .totalAmountDueSoon = reminderDecimal(json, QLatin1StringView("totalAmountDueSoon")),
        .dueTodayCount = reminderInteger(json, QLatin1StringView("dueTodayCount")),
        .dueTodayAmount = reminderDecimal(json, QLatin1StringView("dueTodayAmount")),
        .overdueCount = reminderInteger(json, QLatin1StringView("overdueCount")),
        .overdueAmount = reminderDecimal(json, QLatin1StringView("overdueAmount")),
    };
}

} // namespace zantiro

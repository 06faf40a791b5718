#pragma once

#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder.h"

#include <QJsonObject>

namespace zantiro {

// Lenient readers: a member of an unexpected form reads 0, "" or none, never a failure. The line
// is used as read; the server's payment id, code, supplier id and days until due are not kept.
// "actualPaymentDate" (a date or a date-time) and "rejectionReason" are read when the line has them.
struct PurchasePaymentReminderLineModel {
    static PurchasePaymentReminderLine fromJson(const QJsonObject& json);
};

struct PurchasePaymentReminderSummaryModel {
    static PurchasePaymentReminderSummary fromJson(const QJsonObject& json);
};

} // namespace zantiro

#pragma once

#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder.h"

#include "core/theme/theme_roles.h"

#include <QDate>
#include <QString>

#include <optional>

namespace zantiro::reminder {

// The schedule's days: the pickers run from 1 January 2000 to 1 January 2100.
inline const QDate kFirstDay { 2000, 1, 1 };
inline const QDate kLastDay { 2100, 1, 1 };

// French figures whatever the interface language: "1 234,500".
QString amountText(double amount);
// "dd/MM/yyyy", "-" without a date.
QString dateText(const std::optional<QDateTime>& date);
// "Chèque" for "CHECK", "Traite" for anything else.
QString paymentTypeLabel(const QString& type);
QString dueStatusLabel(const QString& dueStatus);
// Due today warning, overdue danger, completed success, cancelled or rejected neutral, else info.
Tone dueStatusTone(const QString& dueStatus);
// The instrument as its card and the dialogs name it: "Traite 12345", "Traite " without a number.
QString instrumentTitle(const PurchasePaymentReminderLine& line);
QString rejectMessage(const PurchasePaymentReminderLine& line);
QString cancelText(const PurchasePaymentReminderLine& line);
// The day the rescheduling picker opens on: the due day, today without one.
QDate rescheduleStart(const PurchasePaymentReminderLine& line, QDate today);

} // namespace zantiro::reminder

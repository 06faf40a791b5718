#pragma once

#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder.h"

#include <QColor>
#include <QDate>
#include <QString>

#include <optional>

namespace zantiro::reminder {

// The schedule's own colours: its due statuses and its summary accents.
inline const QColor kOrange { 0xFF, 0x98, 0x00 };
inline const QColor kRed { 0xF4, 0x43, 0x36 };
inline const QColor kGreen { 0x4C, 0xAF, 0x50 };
inline const QColor kBlue { 0x21, 0x96, 0xF3 };
inline const QColor kIndigo { 0x3F, 0x51, 0xB5 };
inline const QColor kTeal { 0x00, 0x96, 0x88 };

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
QColor dueStatusColor(const QString& dueStatus);
// The instrument as its card and the dialogs name it: "Traite 12345", "Traite " without a number.
QString instrumentTitle(const PurchasePaymentReminderLine& line);
QString rejectMessage(const PurchasePaymentReminderLine& line);
QString cancelText(const PurchasePaymentReminderLine& line);
// The day the rescheduling picker opens on: the due day, today without one.
QDate rescheduleStart(const PurchasePaymentReminderLine& line, QDate today);

} // namespace zantiro::reminder

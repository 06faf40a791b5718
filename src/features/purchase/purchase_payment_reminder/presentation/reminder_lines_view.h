#pragma once

#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder.h"

#include <QList>

#include <functional>

class QWidget;

namespace zantiro {

namespace reminder {

// Opens the actions of a line at the button pressed.
// Empty where the user may do nothing with the instruments: no actions button then.
using OpenActions = std::function<void(const PurchasePaymentReminderLine& line, QWidget* button)>;

// The page's lines as a table in a card, at least 1000 wide, scrolling both ways; each row's
// actions button is disabled on a finalised line.
QWidget* linesTable(
    const QList<PurchasePaymentReminderLine>& lines, const OpenActions& open, QWidget* parent);
// The same lines as one card each, one under the other, for narrow widths.
QWidget* linesCards(
    const QList<PurchasePaymentReminderLine>& lines, const OpenActions& open, QWidget* parent);

inline constexpr int kTableMinimumWidth = 1000;

} // namespace reminder
} // namespace zantiro

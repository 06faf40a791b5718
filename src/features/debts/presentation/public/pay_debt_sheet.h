#pragma once

#include "features/debts/public/debt.h"
#include "features/debts/public/debt_payment_request.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zantiro {

class ProviderContainer;

// Opens the sheet that records one payment on a debt, over `parent`; `done(true)` once a payment
// is recorded, `done(false)` when the operator cancels.
QWidget* openPayDebtSheet(
    ProviderContainer& container, const Debt& debt, QWidget* parent, std::function<void(bool paid)> done);
// The same for one amount spread over a customer's debts, oldest first; `totalRemaining` is what
// the customer owes in all.
QWidget* openPayClientDebtSheet(ProviderContainer& container, qint64 customerId, const QString& customerName,
    double totalRemaining, QWidget* parent, std::function<void(bool paid)> done);

} // namespace zantiro

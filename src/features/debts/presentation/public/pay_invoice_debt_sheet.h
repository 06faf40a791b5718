#pragma once

#include "features/debts/public/debt.h"

#include <QWidget>

#include <functional>

namespace zantiro {

class ProviderContainer;

// Opens the sheet that settles one invoice's or delivery note's debt in one or several payment
// lines, over `parent`; `done(true)` once at least one payment is recorded, else `done(false)`.
QWidget* openPayInvoiceDebtSheet(
    ProviderContainer& container, const Debt& debt, QWidget* parent, std::function<void(bool paid)> done);

} // namespace zantiro

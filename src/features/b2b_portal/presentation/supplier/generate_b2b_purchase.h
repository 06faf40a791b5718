#pragma once

#include <QCoroTask>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace zantiro {
class ProviderContainer;
}

namespace zantiro::b2b {

struct OrderDetail;

// Turns a delivered portal order into a receipt order of the company: the server's mapping of the
// order, then what is missing asked of the user (the supplier, the company's product of each
// unmapped portal product, the receiving warehouse), then the generation, reported by its receipt
// order's number. Every step stops quietly once `context` (the calling sheet) is gone; one run per
// order at a time, a call meanwhile does nothing. Never raises.
QCoro::Task<> generateB2BPurchase(QWidget* context, ProviderContainer& container, OrderDetail order);

} // namespace zantiro::b2b

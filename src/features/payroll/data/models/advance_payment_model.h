/*
 * Declares the decoding of an advance, as a static function without state.
 */
#pragma once

#include "features/payroll/domain/entities/advance_payment.h"

#include <QJsonObject>

namespace zantiro {

struct AdvancePaymentModel {
    static AdvancePayment fromJson(const QJsonObject& json);
};

} // namespace zantiro

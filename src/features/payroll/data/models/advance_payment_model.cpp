/*
 * Decodes one advance from the server's JSON into the entity the sheet lists and compares.
 */
#include "features/payroll/data/models/advance_payment_model.h"

#include "features/payroll/domain/entities/payroll_json.h"

namespace zantiro {

AdvancePayment AdvancePaymentModel::fromJson(const QJsonObject& json)
{
    const payroll::JsonReader r(json);
    AdvancePayment a;
    a.id = r.optInt("id");
    a.employeeId = r.reqNumber("employeeId");
    a.amount = r.decimal("amount");
    a.reason = r.optText("reason");
    a.paymentDate = r.date("paymentDate");
    // An advance whose answer leaves this out counts as not yet deducted.
    a.deducted = r.flag("deducted", false);
    return a;
}

} // namespace zantiro

/*
 * Builds one payroll line from its JSON object; a null or absent type reads as "GAIN", and an
 * error thrown by a reader leaves no half-filled line behind.
 */
#include "features/payroll/domain/entities/payroll_line.h"

#include "features/payroll/domain/entities/payroll_json.h"

namespace zantiro {

PayrollLine PayrollLineModel::fromJson(const QJsonObject& json)
{
    const payroll::JsonReader r(json);
    PayrollLine line;
    line.id = r.optInt("id");
    line.code = r.text("code");
    line.label = r.text("label");
    line.type = r.text("type", QStringLiteral("GAIN"));
    line.amount = r.decimal("amount");
    line.displayOrder = r.optNumber("displayOrder");
    line.sourceType = r.optText("sourceType");
    line.sourceId = r.optInt("sourceId");
    return line;
}

} // namespace zantiro

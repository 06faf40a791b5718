/*
 * Turns an employee into JSON and back under the same thirteen keys, so a new field needs a line
 * in both methods. Reading goes through payroll::JsonReader and its defaults, writing through
 * payroll::BodyWriter and the orNull helpers.
 */
#include "features/payroll/data/models/employee_model.h"

#include "core/util/json_read.h"
#include "features/payroll/data/models/json_write.h"
#include "features/payroll/domain/entities/payroll_json.h"

namespace zantiro {

Employee EmployeeModel::fromJson(const QJsonObject& json)
{
    const payroll::JsonReader r(json);
    Employee e;
    e.id = r.optInt("id");
    e.firstName = r.text("firstName");
    e.lastName = r.text("lastName");
    e.phoneNumber = r.optText("phoneNumber");
    e.position = r.optText("position");
    e.department = r.optText("department");
    // Null or absent reads as an office employee; an unknown code is kept as it came.
    e.employeeType = r.text("employeeType", QString::fromLatin1(EmployeeTypes::office));
    e.salary = r.decimal("salary");
    // Unlike salary, a plain number, the daily rate can stay none, which toJson writes back as
    // null rather than 0.
    e.dailyRate = r.optDecimal("dailyRate");
    e.hireDate = r.date("hireDate");
    e.dateOfBirth = r.date("dateOfBirth");
    e.gender = r.optText("gender");
    e.active = r.flag("active", true);
    return e;
}

QJsonObject EmployeeModel::toJson(const Employee& e)
{
    payroll::BodyWriter out;
    // The one key left out when absent: an employee without an id sends no "id" at all, not a null
    // one.
    if (e.id)
        out.add("id", *e.id);
    out.add("firstName", e.firstName);
    out.add("lastName", e.lastName);
    out.add("phoneNumber", payroll::orNull(e.phoneNumber));
    out.add("position", payroll::orNull(e.position));
    out.add("department", payroll::orNull(e.department));
    out.add("employeeType", e.employeeType);
    out.add("salary", e.salary);
    out.add("dailyRate", payroll::orNull(e.dailyRate));
    out.add("hireDate", payroll::dateOrNull(e.hireDate));
    out.add("dateOfBirth", payroll::dateOrNull(e.dateOfBirth));
    out.add("gender", payroll::orNull(e.gender));
    out.add("active", e.active);
    return out.object();
}

} // namespace zantiro

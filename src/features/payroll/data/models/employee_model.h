#pragma once

#include "features/payroll/public/employee.h"

#include <QJsonObject>

namespace zantiro {

struct EmployeeModel {
    // A JsonTypeError for a member of the wrong type.
    static Employee fromJson(const QJsonObject& json);
    // The body of a create or an update: "id" only when known, every other key, null included.
    static QJsonObject toJson(const Employee& employee);
};

} // namespace zantiro

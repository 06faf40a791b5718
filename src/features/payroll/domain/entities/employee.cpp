/*
 * Gives employees their display texts and holds the one list of employee types, from which both
 * the choices and the labels come.
 */
#include "features/payroll/public/employee.h"

#include "core/util/joined_fields.h"

#include <QList>

namespace zantiro {

QString Employee::fullName() const { return joinedFields({ firstName, lastName }); }

QString Employee::typeLabel() const { return employeeTypeLabel(employeeType); }

// An exact, case-sensitive match; an unknown type is not a site worker.
bool Employee::isSiteWorker() const { return employeeType == QLatin1String(EmployeeTypes::siteWorker); }

const QList<EmployeeTypeOption>& employeeTypeOptions()
{
    // Built on first use and kept, so the returned reference stays valid.
    static const QList<EmployeeTypeOption> options {
        { QString::fromLatin1(EmployeeTypes::office), QStringLiteral("Personnel bureau") },
        { QString::fromLatin1(EmployeeTypes::siteWorker), QStringLiteral("Employé chantier") },
    };
    return options;
}

QString employeeTypeLabel(const QString& code)
{
    for (const EmployeeTypeOption& option : employeeTypeOptions())
        if (option.code == code)
            return option.label;
    // An unknown code is shown as it is, not as an empty label.
    return code;
}

} // namespace zantiro

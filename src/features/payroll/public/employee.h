#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace zantiro {

// A person on the payroll: office staff or a site worker paid by the day.
struct Employee {
    std::optional<qint64> id; // none until the server created it
    QString firstName;
    QString lastName;
    std::optional<QString> phoneNumber;
    std::optional<QString> position;
    std::optional<QString> department;
    QString employeeType = QStringLiteral("OFFICE");
    double salary = 0; // monthly, TND
    std::optional<double> dailyRate;
    std::optional<QDateTime> hireDate;
    std::optional<QDateTime> dateOfBirth;
    std::optional<QString> gender; // the server's code, kept as it is
    bool active = true;

    // First and last name with one blank between, without a blank at either end.
    QString fullName() const;
    QString typeLabel() const;
    bool isSiteWorker() const;
};

namespace EmployeeTypes {
inline constexpr const char* office = "OFFICE";
inline constexpr const char* siteWorker = "SITE_WORKER";
} // namespace EmployeeTypes

// The employee types in the order of every type picker: code and label.
struct EmployeeTypeOption {
    QString code;
    QString label;
};
const QList<EmployeeTypeOption>& employeeTypeOptions();
// The label of a type code; an unknown code as it is.
QString employeeTypeLabel(const QString& code);

} // namespace zantiro

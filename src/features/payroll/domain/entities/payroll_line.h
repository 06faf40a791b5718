#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro {

// One gain or deduction of a payroll run.
struct PayrollLine {
    std::optional<qint64> id;
    QString code;
    QString label;
    QString type = QStringLiteral("GAIN"); // or "DEDUCTION"
    double amount = 0;
    std::optional<qint64> displayOrder;
    std::optional<QString> sourceType;
    std::optional<qint64> sourceId;
};

struct PayrollLineModel {
    // A JsonTypeError for a member of the wrong type.
    static PayrollLine fromJson(const QJsonObject& json);
};

} // namespace zantiro

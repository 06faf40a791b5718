#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// The server's diagnostic reports. Texts must be JSON strings or null and lists JSON arrays: any
// other type throws JsonTypeError and fails the whole report. Integers are lenient. A missing or
// null member takes the default written beside it.

struct CopilotTenantDiagnosticModel {
    QString severity = QStringLiteral("GREEN"); // "RED", "ORANGE" or "GREEN"
    QString problem;
    QString impact;
    QString recommendedAction;
    QString actionTarget = QStringLiteral("NONE"); // "PRODUCT_DETAIL"...
    std::optional<qint64> relatedEntityId;
    std::optional<QString> relatedEntityLabel;

    static CopilotTenantDiagnosticModel fromJson(const QJsonObject& json);
};

// The signed-in company's report.
struct CopilotTenantReportModel {
    QList<CopilotTenantDiagnosticModel> diagnostics;

    static CopilotTenantReportModel fromJson(const QJsonObject& json);
};

struct CopilotDiagnosticModel {
    QString ruleCode;
    QString severity = QStringLiteral("GREEN");
    QString problem;
    QString rootCause = QStringLiteral("NONE");
    std::optional<QString> rootCauseDetail;
    QString evidenceLevel = QStringLiteral("UNKNOWN");
    QString confidence = QStringLiteral("LOW");
    QString impact;
    QString recommendedAction;
    QString actionOwner = QStringLiteral("NONE");
    QString visibility = QStringLiteral("ROOT_ONLY");
    std::optional<QString> relatedEntityType;
    std::optional<qint64> relatedEntityId;
    std::optional<QString> relatedEntityLabel;
    QList<qint64> affectedEntityIds; // an unreadable element counts as 0

    static CopilotDiagnosticModel fromJson(const QJsonObject& json);
};

// A tenant's full report, for root users.
struct CopilotReportModel {
    // A written zone or offset is kept, so the page shows the local time it denotes.
    std::optional<QDateTime> generatedAt;
    QList<CopilotDiagnosticModel> diagnostics;
    qint64 redCount = 0;
    qint64 orangeCount = 0;
    qint64 greenCount = 0;

    static CopilotReportModel fromJson(const QJsonObject& json);
};

namespace copilot_json {
// Null gives none, a number its integer part, any other value its text read as a whole number.
std::optional<qint64> lenientInteger(const QJsonValue& value);
// An ISO-8601 date-time from the value's text: without a zone, local time; with one, that instant.
std::optional<QDateTime> dateTime(const QJsonValue& value);
} // namespace copilot_json

} // namespace zantiro

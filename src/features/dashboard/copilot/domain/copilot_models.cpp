/*
 * Turns the reports' JSON into models. Each fromJson starts from a default-constructed model and
 * passes its own defaults as fallbacks, so the defaults are written once, in the struct. The small
 * readers at the top set how strict each kind of member is, and an exception from one of them
 * leaves fromJson with no partial report.
 */
#include "features/dashboard/copilot/domain/copilot_models.h"

#include "core/util/json_read.h"

#include <QJsonArray>

namespace zantiro {

namespace {

// Falls back only when optText gives no value: a missing "severity" keeps the model's "GREEN",
// while a missing "problem" becomes an empty text.
QString textOr(const QJsonObject& json, const char* key, const QString& fallback = {})
{
    return json::optText(json, QString::fromLatin1(key)).value_or(fallback);
}

std::optional<QString> optionalText(const QJsonObject& json, const char* key)
{
    return json::optText(json, QString::fromLatin1(key));
}

std::optional<qint64> integer(const QJsonObject& json, const char* key)
{
    return copilot_json::lenientInteger(json.value(QLatin1StringView(key)));
}

// Absent or null: empty; another type than an array fails the report.
QJsonArray array(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1StringView(key));
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw JsonTypeError(QStringLiteral("\"%1\" is not a list").arg(QLatin1StringView(key)));
    return value.toArray();
}

// One element that is not an object fails the whole list; none is skipped. T needs a static
// fromJson taking a QJsonObject.
template <class T> QList<T> objects(const QJsonObject& json, const char* key)
{
    QList<T> out;
    for (const QJsonValue& element : array(json, key)) {
        if (!element.isObject())
            throw JsonTypeError(
                QStringLiteral("an element of \"%1\" is not an object").arg(QLatin1StringView(key)));
        out.append(T::fromJson(element.toObject()));
    }
    return out;
}

} // namespace

namespace copilot_json {

std::optional<qint64> lenientInteger(const QJsonValue& value) { return json::lenientInt(value); }

// Text that is blank or not a date gives none instead of failing the report, unlike a list of the
// wrong type.
std::optional<QDateTime> dateTime(const QJsonValue& value)
{
    const std::optional<QString> text = json::lenientText(value);
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
    // The second format is tried only when the first cannot read the text.
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text->trimmed(), Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

} // namespace copilot_json

CopilotTenantDiagnosticModel CopilotTenantDiagnosticModel::fromJson(const QJsonObject& json)
{
    CopilotTenantDiagnosticModel m;
    m.severity = textOr(json, "severity", m.severity);
    m.problem = textOr(json, "problem");
    m.impact = textOr(json, "impact");
    m.recommendedAction = textOr(json, "recommendedAction");
    m.actionTarget = textOr(json, "actionTarget", m.actionTarget);
    // Stays empty when there is no readable id, so that a missing entity is not mistaken for
    // entity 0.
    m.relatedEntityId = integer(json, "relatedEntityId");
    m.relatedEntityLabel = optionalText(json, "relatedEntityLabel");
    return m;
}

CopilotTenantReportModel CopilotTenantReportModel::fromJson(const QJsonObject& json)
{
    CopilotTenantReportModel m;
    m.diagnostics = objects<CopilotTenantDiagnosticModel>(json, "diagnostics");
    return m;
}

CopilotDiagnosticModel CopilotDiagnosticModel::fromJson(const QJsonObject& json)
{
    CopilotDiagnosticModel m;
    m.ruleCode = textOr(json, "ruleCode");
    m.severity = textOr(json, "severity", m.severity);
    m.problem = textOr(json, "problem");
    m.rootCause = textOr(json, "rootCause", m.rootCause);
    m.rootCauseDetail = optionalText(json, "rootCauseDetail");
    m.evidenceLevel = textOr(json, "evidenceLevel", m.evidenceLevel);
    m.confidence = textOr(json, "confidence", m.confidence);
    m.impact = textOr(json, "impact");
    m.recommendedAction = textOr(json, "recommendedAction");
    m.actionOwner = textOr(json, "actionOwner", m.actionOwner);
    m.visibility = textOr(json, "visibility", m.visibility);
    m.relatedEntityType = optionalText(json, "relatedEntityType");
    m.relatedEntityId = integer(json, "relatedEntityId");
    m.relatedEntityLabel = optionalText(json, "relatedEntityLabel");
    // Keeps one entry per element, so the size matches the list sent: [7, "x", 9] gives 7, 0, 9.
    for (const QJsonValue& id : array(json, "affectedEntityIds"))
        m.affectedEntityIds.append(copilot_json::lenientInteger(id).value_or(0));
    // Read for their type only.
    optionalText(json, "domain");
    optionalText(json, "actionTarget");
    return m;
}

CopilotReportModel CopilotReportModel::fromJson(const QJsonObject& json)
{
    CopilotReportModel m;
    m.generatedAt = copilot_json::dateTime(json.value(QLatin1StringView("generatedAt")));
    m.diagnostics = objects<CopilotDiagnosticModel>(json, "diagnostics");
    // The counts are taken as sent and not recomputed, so they need not add up to the number of
    // diagnostics read above.
    m.redCount = integer(json, "redCount").value_or(0);
    m.orangeCount = integer(json, "orangeCount").value_or(0);
    m.greenCount = integer(json, "greenCount").value_or(0);
    // The result is dropped, as the model has no such field, but a value of the wrong type still
    // fails the report.
    optionalText(json, "tenantId");
    return m;
}

} // namespace zantiro

/*
 * Converts the company between its domain record and JSON. Reading goes through small tolerant
 * helpers that replace an unreadable value with a default, so one bad field does not lose the rest
 * of the record. Writing starts from a model, made from an entity by fromEntity when the change
 * comes from the domain side.
 */
#include "features/company/data/company_model.h"

#include "core/util/json_read.h"

namespace zantiro {

namespace {

// An unreadable number becomes 0, and toJson would send that 0 back.
qint64 intOf(const QJsonValue& value) { return json::lenientInt(value).value_or(0); }

// Any scalar's text, untrimmed.
QString textOf(const QJsonValue& value) { return json::lenientText(value).value_or(QString()); }

// Trims before testing, so " Europe/Paris " is held as "Europe/Paris" and a text of blanks as
// none.
std::optional<QString> optionalTextOf(const QJsonValue& value)
{
    const QString text = textOf(value).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Absent means active; a number is active unless 0; texts "true", "1", "yes", "y" in any case.
bool flagOf(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return true;
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    // Unlike a missing value, a blank text means inactive: "" gives false where null gives true. "
    // YES " is trimmed and lowered to "yes", which gives true.
    const QString text = textOf(value).trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1") || text == QLatin1String("yes")
        || text == QLatin1String("y");
}

} // namespace

CompanyModel CompanyModel::fromJson(const QJsonObject& json)
{
    CompanyModel model;
    model.id = intOf(json.value(QLatin1String("id")));
    model.name = textOf(json.value(QLatin1String("name")));
    model.legalName = textOf(json.value(QLatin1String("legalName")));
    model.code = textOf(json.value(QLatin1String("code")));
    model.codeCompany = textOf(json.value(QLatin1String("codeCompany")));
    model.email = textOf(json.value(QLatin1String("email")));
    model.phoneNumber = textOf(json.value(QLatin1String("phoneNumber")));
    model.sectorType = textOf(json.value(QLatin1String("sectorType")));
    model.vatNumber = textOf(json.value(QLatin1String("vatNumber")));
    model.addressLine = textOf(json.value(QLatin1String("addressLine")));
    model.city = textOf(json.value(QLatin1String("city")));
    model.zip = textOf(json.value(QLatin1String("zip")));
    model.country = textOf(json.value(QLatin1String("country")));
    model.timezone = optionalTextOf(json.value(QLatin1String("timezone")));
    model.logoKey = textOf(json.value(QLatin1String("logoKey")));
    model.active = flagOf(json.value(QLatin1String("active")));
    return model;
}

CompanyModel CompanyModel::fromEntity(const Company& company)
{
    CompanyModel model;
    // Assigning through the base copies the whole Company at once. A field added to Company is
    // therefore carried here without a change, while fromJson and toJson must each name it.
    static_cast<Company&>(model) = company;
    return model;
}

QJsonObject CompanyModel::toJson() const
{
    QJsonObject json {
        { QStringLiteral("id"), id },
        { QStringLiteral("name"), name },
        { QStringLiteral("legalName"), legalName },
        { QStringLiteral("code"), code },
        { QStringLiteral("codeCompany"), codeCompany },
        { QStringLiteral("email"), email },
        { QStringLiteral("phoneNumber"), phoneNumber },
        { QStringLiteral("sectorType"), sectorType },
        { QStringLiteral("vatNumber"), vatNumber },
        { QStringLiteral("addressLine"), addressLine },
        { QStringLiteral("city"), city },
        { QStringLiteral("zip"), zip },
        { QStringLiteral("country"), country.trimmed().isEmpty() ? QJsonValue() : QJsonValue(country) },
        { QStringLiteral("logoKey"), logoKey },
        { QStringLiteral("active"), active },
    };
    // Left out rather than sent as null, so a company without a time zone sends no value for it;
    // blanks count as none.
    if (timezone && !timezone->trimmed().isEmpty())
        json.insert(QStringLiteral("timezone"), *timezone);
    return json;
}

} // namespace zantiro

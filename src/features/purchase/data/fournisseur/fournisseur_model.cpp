#include "features/purchase/data/fournisseur/fournisseur_model.h"

#include "core/util/json_read.h"

#include <QJsonValue>

namespace zantiro {

namespace {

// Any number cut toward zero; text, null and absence give no id.
std::optional<qint64> numericId(const QJsonObject& json)
{
    const QJsonValue value = json.value(QStringLiteral("id"));
    return value.isDouble() ? json::integerPart(value) : std::nullopt;
}

std::optional<QString> strictText(const QJsonObject& json, const char* key)
{
    return json::optText(json, QString::fromLatin1(key));
}

// The first key that is present and not null; its text must be text.
std::optional<QString> textOf(const QJsonObject& json, const char* key, const char* fallback)
{
    if (std::optional<QString> value = strictText(json, key))
        return value;
    return strictText(json, fallback);
}

// The supplier's default withholding type as some answers nest it; empty when there is none.
QJsonObject nestedType(const QJsonObject& json)
{
    const QString key = QStringLiteral("withholdingTaxType");
    if (json::isAbsent(json, key))
        return {};
    const QJsonValue value = json.value(key);
    if (!value.isObject())
        throw JsonTypeError(QStringLiteral("\"withholdingTaxType\": expected an object"));
    return value.toObject();
}

// A flat member that is present and not null wins over the nested one.
QJsonValue withholdingValue(
    const QJsonObject& json, const QJsonObject& nested, const char* flat, const char* inner)
{
    const QString flatKey = QString::fromLatin1(flat);
    if (!json::isAbsent(json, flatKey))
        return json.value(flatKey);
    return nested.value(QString::fromLatin1(inner));
}

// A member read by one of the strict readers, under the name of the flat member.
template <class Read>
auto strict(const QJsonValue& value, const char* name, Read read)
    -> decltype(read(QJsonObject {}, QString {}))
{
    const QString key = QString::fromLatin1(name);
    return read(QJsonObject { { key, value } }, key);
}

} // namespace

FournisseurModel FournisseurModel::fromJson(const QJsonObject& json)
{
    FournisseurModel m;
    m.id = numericId(json);
    m.code = strictText(json, "code");
    m.raisonSociale = textOf(json, "raisonSociale", "name").value_or(QString());
    m.matriculeFiscal = strictText(json, "matriculeFiscal");
    m.registreCommerce = strictText(json, "registreCommerce");
    m.email = strictText(json, "email");
    m.phoneNumber = textOf(json, "phoneNumber", "telephone");
    m.contactNom = strictText(json, "contactNom");
    m.description = strictText(json, "description");
    m.active = json::optBool(json, QStringLiteral("active"));

    const QJsonObject nested = nestedType(json);
    m.withholdingTaxTypeId = strict(
        withholdingValue(json, nested, "withholdingTaxTypeId", "id"), "withholdingTaxTypeId", &json::optInt);
    m.withholdingTaxLabel = strict(withholdingValue(json, nested, "withholdingTaxLabel", "label"),
        "withholdingTaxLabel", &json::optText);
    m.withholdingTaxCode = strict(
        withholdingValue(json, nested, "withholdingTaxCode", "code"), "withholdingTaxCode", &json::optText);
    m.withholdingTaxRate = json::toDouble(withholdingValue(json, nested, "withholdingTaxRate", "rate"));
    return m;
}

} // namespace zantiro

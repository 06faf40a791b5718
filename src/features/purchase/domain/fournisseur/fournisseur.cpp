/*
 * Writes a supplier as JSON and builds the texts that show it to the user. The label reuses the
 * shown name, so both display forms treat the name alike.
 */
#include "features/purchase/public/fournisseur.h"

#include "core/util/joined_fields.h"
#include "features/purchase/domain/purchase_json.h"

#include <QJsonValue>

namespace zantiro {

namespace {

using purchase_json::orNull;

} // namespace

QJsonObject Fournisseur::toJson() const
{
    QJsonObject json {
        { QStringLiteral("id"), orNull(id) },
        { QStringLiteral("code"), orNull(code) },
        { QStringLiteral("raisonSociale"), raisonSociale },
        { QStringLiteral("matriculeFiscal"), orNull(matriculeFiscal) },
        { QStringLiteral("registreCommerce"), orNull(registreCommerce) },
        { QStringLiteral("email"), orNull(email) },
        { QStringLiteral("phoneNumber"), orNull(phoneNumber) },
        { QStringLiteral("contactNom"), orNull(contactNom) },
        { QStringLiteral("description"), orNull(description) },
        { QStringLiteral("active"), orNull(active) },
    };
    // Unlike the optional members above, which keep their key through orNull, this key is left out
    // altogether when unset.
    if (withholdingTaxTypeId)
        json.insert(QStringLiteral("withholdingTaxTypeId"), *withholdingTaxTypeId);
    return json;
}

QString Fournisseur::shownName() const { return shownField(raisonSociale); }

// Code "F12" and name "Bolts" give "F12 - Bolts". With one of them empty the other stands alone,
// without the separator, and with both empty the label is empty.
QString Fournisseur::shownLabel() const
{
    const QString shownCode = shownField(code.value_or(QString()));
    const QString name = shownName();
    if (shownCode.isEmpty())
        return name;
    return name.isEmpty() ? shownCode : shownCode + QStringLiteral(" - ") + name;
}

} // namespace zantiro

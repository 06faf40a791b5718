/*
 * Tells which kind of customer a record is and builds the name to show for it.
 */
#include "features/clients/public/client.h"

#include "core/util/joined_fields.h"

namespace zantiro {

namespace {

const QString kWalkInType = QStringLiteral("WALK_IN");
const QString kCompanyType = QStringLiteral("COMPANY");

// A record not yet created has no number to show.
QString idText(const std::optional<qint64>& id) { return id ? QString::number(*id) : QString(); }

} // namespace

bool Client::isWalkIn() const { return walkIn || customerType == kWalkInType; }

bool Client::isCompany() const { return customerType == kCompanyType; }

QString Client::fullName() const
{
    return joinedFields({ firstName.value_or(QString()), lastName.value_or(QString()) });
}

// A company does not fall back to a person's name: with id 7 and no company name it shows "Société
// #7". For the others a name comes before the counter label, so a walk-in customer who has one is
// shown by it.
QString Client::displayName() const
{
    if (isCompany()) {
        const QString company = shownField(companyName.value_or(QString()));
        return company.isEmpty() ? QStringLiteral("Société #") + idText(id) : company;
    }
    const QString name = fullName();
    if (!name.isEmpty())
        return name;
    if (isWalkIn())
        return QStringLiteral("Client comptoir");
    return QStringLiteral("Client #") + idText(id);
}

} // namespace zantiro

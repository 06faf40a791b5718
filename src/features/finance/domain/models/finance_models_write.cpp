// The finance entries written back as JSON, member by member under the keys fromJson reads: what
// a read-back compares on both sides (the record the server holds and the one sent).
#include "features/finance/domain/models/finance_models.h"

#include <QJsonArray>

namespace zantiro {

namespace {

// An id of 0 means the entry has none yet, and it is written as JSON null: 0 gives null, 42 gives
// 42. The key itself stays in the object, because a default QJsonValue is null and not undefined.
QJsonValue writtenId(qint64 id) { return id == 0 ? QJsonValue() : QJsonValue(id); }

// Only a missing text becomes null. A text that is present but empty is written as "", so the two
// stay different in a comparison.
QJsonValue writtenText(const std::optional<QString>& text) { return text ? QJsonValue(*text) : QJsonValue(); }

// Writes the date's own clock reading to the second, with no conversion and no zone mark:
// 14:05:09.250 on 1 March 2025 gives "2025-03-01T14:05:09". Two dates that differ only in
// milliseconds are therefore written alike. No date gives null.
QJsonValue writtenDate(const std::optional<QDateTime>& when)
{
    return when ? QJsonValue(when->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))) : QJsonValue();
}

// NONE is written as null and never reaches apiName; the other types go out under their API name.
QJsonValue writtenReference(ReferenceType type)
{
    return type == ReferenceType::NONE ? QJsonValue() : QJsonValue(apiName(type));
}

} // namespace

// Phone, email and notes are optional and keep their keys with null when unset, so the object has
// the same keys whatever is filled in.
QJsonObject CompanyPartnerModel::toJson() const
{
    return { { QStringLiteral("id"), writtenId(id) }, { QStringLiteral("companyId"), companyId },
        { QStringLiteral("fullName"), fullName }, { QStringLiteral("phone"), writtenText(phone) },
        { QStringLiteral("email"), writtenText(email) },
        { QStringLiteral("profitSharePercent"), profitSharePercent },
        { QStringLiteral("notes"), writtenText(notes) }, { QStringLiteral("active"), active } };
}

QJsonObject PartnerCapitalContributionModel::toJson() const
{
    return { { QStringLiteral("id"), writtenId(id) }, { QStringLiteral("companyId"), companyId },
        { QStringLiteral("partnerId"), partnerId }, { QStringLiteral("partnerName"), partnerName },
        { QStringLiteral("amount"), amount },
        { QStringLiteral("contributionDate"), writtenDate(contributionDate) },
        { QStringLiteral("contributionType"), apiName(contributionType) },
        { QStringLiteral("note"), writtenText(note) }, { QStringLiteral("active"), active } };
}

// Unlike the entry's own id, referenceId is optional: only its absence gives null, and a held 0
// would be written as 0.
QJsonObject PartnerFundMovementModel::toJson() const
{
    return { { QStringLiteral("id"), writtenId(id) }, { QStringLiteral("companyId"), companyId },
        { QStringLiteral("partnerId"), partnerId }, { QStringLiteral("partnerName"), partnerName },
        { QStringLiteral("movementType"), apiName(movementType) }, { QStringLiteral("amount"), amount },
        { QStringLiteral("movementDate"), writtenDate(movementDate) },
        { QStringLiteral("note"), writtenText(note) },
        { QStringLiteral("referenceType"), writtenReference(referenceType) },
        { QStringLiteral("referenceId"), referenceId ? QJsonValue(*referenceId) : QJsonValue() },
        { QStringLiteral("active"), active } };
}

// Written only as part of its distribution, hence no company, date or active flag of its own.
QJsonObject ProfitDistributionLineModel::toJson() const
{
    return { { QStringLiteral("id"), writtenId(id) }, { QStringLiteral("partnerId"), partnerId },
        { QStringLiteral("partnerName"), partnerName }, { QStringLiteral("sharePercent"), sharePercent },
        { QStringLiteral("amount"), amount } };
}

QJsonObject ProfitDistributionModel::toJson() const
{
    // The lines keep their order, which counts when two JSON arrays are compared, while the order
    // of an object's keys does not. With no lines the key holds an empty array, not null. The
    // total is written as held and is not summed again from the lines.
    QJsonArray written;
    for (const ProfitDistributionLineModel& line : lines)
        written.append(line.toJson());
    return { { QStringLiteral("id"), writtenId(id) }, { QStringLiteral("companyId"), companyId },
        { QStringLiteral("distributionDate"), writtenDate(distributionDate) },
        { QStringLiteral("amountTotal"), amountTotal }, { QStringLiteral("note"), writtenText(note) },
        { QStringLiteral("validated"), validated }, { QStringLiteral("active"), active },
        { QStringLiteral("lines"), written } };
}

QJsonObject CompanyExpenseModel::toJson() const
{
    return { { QStringLiteral("id"), writtenId(id) }, { QStringLiteral("companyId"), companyId },
        { QStringLiteral("expenseType"), apiName(expenseType) }, { QStringLiteral("amount"), amount },
        { QStringLiteral("expenseDate"), writtenDate(expenseDate) },
        { QStringLiteral("accountType"), apiName(accountType) },
        { QStringLiteral("note"), writtenText(note) }, { QStringLiteral("active"), active } };
}

// The difference is written as the model holds it; it is not worked out here from the counted and
// system amounts.
QJsonObject CashCountModel::toJson() const
{
    return { { QStringLiteral("id"), writtenId(id) }, { QStringLiteral("companyId"), companyId },
        { QStringLiteral("accountType"), apiName(accountType) },
        { QStringLiteral("countedAmount"), countedAmount }, { QStringLiteral("systemAmount"), systemAmount },
        { QStringLiteral("differenceAmount"), differenceAmount },
        { QStringLiteral("countDate"), writtenDate(countDate) },
        { QStringLiteral("note"), writtenText(note) }, { QStringLiteral("active"), active } };
}

} // namespace zantiro

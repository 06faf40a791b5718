/*
 * Works out the label a quotation line shows and which actions a quotation's status and flags
 * allow.
 */
#include "features/quotation/public/quotation.h"

#include "core/util/joined_fields.h"

namespace zantiro {

// Code "P1" and name "Table" give "P1 - Table"; if one is empty the other stands alone, and with
// neither, product 7 gives "Produit #7".
QString QuotationLine::displayLabel() const
{
    const QString code = shownField(productCode.value_or(QString()));
    const QString name = shownField(productName.value_or(QString()));
    if (code.isEmpty() && name.isEmpty())
        return QStringLiteral("Produit #") + QString::number(productId);
    if (code.isEmpty())
        return name;
    if (name.isEmpty())
        return code;
    return code + QStringLiteral(" - ") + name;
}

// Only the stored status is raised to upper case, so the argument must already be.
bool Quotation::hasStatus(QStringView upper) const { return status.toUpper() == upper; }

bool Quotation::isDraft() const { return hasStatus(u"DRAFT"); }

bool Quotation::isAccepted() const { return hasStatus(u"ACCEPTED"); }

bool Quotation::canPrepareManufacturing() const
{
    return isAccepted() && requiresManufacturing && !manufacturingPrepared;
}

bool Quotation::canCreateDeliveryNoteDirect() const
{
    return isAccepted() && !deliveryNoteIssued && (!requiresManufacturing || manufacturingPrepared);
}

// Works by exclusion: a draft or an unknown status can be cancelled too.
bool Quotation::canCancel() const
{
    return !hasStatus(u"CANCELED") && !hasStatus(u"REJECTED") && !deliveryNoteIssued
        && !manufacturingPrepared;
}

} // namespace zantiro

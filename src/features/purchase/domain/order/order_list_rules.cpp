/*
 * Decides from a purchase order's status text what its row shows and offers. The label and both
 * status tests normalise the text through codeOf first, so "draft" and "DRAFT" agree; actionsFor
 * then combines the tests with the user's rights.
 */
#include "features/purchase/domain/order/order_list_rules.h"

namespace zantiro::OrderListRules {

namespace {

QString codeOf(const std::optional<QString>& status) { return status.value_or(QString()).toUpper(); }

} // namespace

QString statusLabel(const std::optional<QString>& status)
{
    const QString code = codeOf(status);
    if (code == u"DRAFT")
        return QStringLiteral("Brouillon");
    if (code == u"CONFIRMED")
        return QStringLiteral("Confirmé");
    if (code == u"PARTIALLY_RECEIVED")
        return QStringLiteral("Partiel");
    if (code == u"RECEIVED")
        return QStringLiteral("Reçu");
    if (code == u"CANCELED")
        return QStringLiteral("Annulé");
    return QStringLiteral("-");
}

bool isLocked(const std::optional<QString>& status)
{
    const QString code = codeOf(status);
    return code == u"CONFIRMED" || code == u"RECEIVED" || code == u"CANCELED";
}

bool isReceivable(const std::optional<QString>& status)
{
    const QString code = codeOf(status);
    return code == u"CONFIRMED" || code == u"PARTIALLY_RECEIVED";
}

OrderRowActions actionsFor(const std::optional<QString>& status, const OrderRights& rights)
{
    OrderRowActions actions;
    const bool locked = isLocked(status);
    // Locked is a list of known codes, so an absent or unknown status counts as open.
    actions.edit = !locked && rights.create;
    actions.confirm = !locked && rights.confirm;
    // CONFIRMED is both locked and receivable: with the create right its row offers receive, but
    // neither edit nor confirm.
    actions.receive = isReceivable(status) && rights.create;
    return actions;
}

} // namespace zantiro::OrderListRules

/*
 * Turns a set of permission codes into a list of French labels, each marked as granted or not. A
 * fixed table is walked in order and gives one result line per row, so the order of its rows is
 * the order of the summary.
 */
#include "features/app_context/public/role_capability.h"

#include <QStringList>

namespace zantiro {

QList<RoleCapability> buildRoleCapabilitySummary(const QSet<QString>& permissions)
{
    struct Row {
        // A UTF-16 literal, so accented letters survive; fromUtf16 reads it up to its terminating
        // zero.
        const char16_t* label;
        // One code out of the list is enough: USER_UPDATE alone grants "Gérer les utilisateurs".
        QStringList anyOf;
    };
    // Built at the first call and reused by later ones.
    static const QList<Row> rows {
        { u"Vendre", { QStringLiteral("SALE_CREATE") } },
        { u"Consulter les produits", { QStringLiteral("PRODUCT_VIEW") } },
        { u"Consulter le stock", { QStringLiteral("STOCK_VIEW") } },
        { u"Annuler une vente", { QStringLiteral("SALE_CANCEL") } },
        { u"Ajuster le stock", { QStringLiteral("STOCK_ADJUST") } },
        { u"Voir les marges", { QStringLiteral("MARGIN_VIEW") } },
        { u"Voir la caisse", { QStringLiteral("CASH_MOVEMENT_VIEW") } },
        { u"Voir le tableau de bord financier", { QStringLiteral("FINANCE_VIEW") } },
        { u"Consulter le personnel", { QStringLiteral("EMPLOYEE_VIEW") } },
        { u"Consulter la paie", { QStringLiteral("PAYROLL_VIEW") } },
        { u"Modifier les paramètres société", { QStringLiteral("COMPANY_SETTINGS_MANAGE") } },
        { u"Consulter les achats", { QStringLiteral("PURCHASE_VIEW") } },
        { u"Gérer les fournisseurs", { QStringLiteral("SUPPLIER_MANAGE") } },
        { u"Gérer un inventaire", { QStringLiteral("INVENTORY_MANAGE") } },
        { u"Utiliser sa session de caisse", { QStringLiteral("POS_SESSION_USE") } },
        { u"Gérer les utilisateurs",
            { QStringLiteral("USER_CREATE"), QStringLiteral("USER_UPDATE"), QStringLiteral("USER_DELETE") } },
    };
    QList<RoleCapability> summary;
    summary.reserve(rows.size());
    for (const Row& row : rows) {
        bool granted = false;
        for (const QString& code : row.anyOf)
            granted = granted || permissions.contains(code);
        // Rows that are not granted are appended too, so an empty permission set still gives the
        // full list.
        summary.append(RoleCapability { QString::fromUtf16(row.label), granted });
    }
    return summary;
}

} // namespace zantiro

/*
 * Answers questions about a page type, namely its key, its extra permission and its French title,
 * from one constant table. The lookups by type use the enumerator's numeric value as the row
 * number, so a new page type needs its row at the same position as in the enumeration. The list of
 * values and the reverse lookup by key are derived from the same rows, each built on first use and
 * kept from then on.
 */
#include "features/home/domain/layout_page_type.h"

#include <QHash>

namespace zantiro {

namespace {

// The text fields point to string literals, which live as long as the program, so a row owns
// nothing and needs no clean-up.
struct PageInfo {
    LayoutPageType page;
    const char* name;
    const char* permission; // null: presence in the menu is enough
    // UTF-16, because the titles hold accents that a narrow literal read as Latin-1 could garble.
    const char16_t* title;
};

// One row per page type, in the order of the enumeration.
const PageInfo kPages[] = {
    { LayoutPageType::dashboard, "dashboard", nullptr, u"Tableau de bord" },
    { LayoutPageType::analytics, "analytics", nullptr, u"Analyses" },
    { LayoutPageType::articles, "articles", "PRODUCT_VIEW", u"Articles" },
    { LayoutPageType::familles, "familles", "PRODUCT_VIEW", u"Familles" },
    { LayoutPageType::purchases, "purchases", "PURCHASE_VIEW", u"Bons de réception" },
    { LayoutPageType::orders, "orders", "PURCHASE_VIEW", u"Commandes fournisseurs" },
    { LayoutPageType::purchaseControl, "purchaseControl", "PURCHASE_VIEW", u"Contrôle des achats" },
    { LayoutPageType::returnOrders, "returnOrders", "PURCHASE_VIEW", u"Retours fournisseurs" },
    { LayoutPageType::supplier, "supplier", "SUPPLIER_VIEW", u"Fournisseurs" },
    { LayoutPageType::selling, "selling", nullptr, u"Ventes" },
    { LayoutPageType::client, "client", nullptr, u"Clients" },
    { LayoutPageType::debts, "debts", nullptr, u"Créances" },
    { LayoutPageType::debtsByClient, "debtsByClient", nullptr, u"Créances par client" },
    { LayoutPageType::depots, "depots", "STOCK_VIEW", u"Dépôts" },
    { LayoutPageType::inventory, "inventory", "INVENTORY_MANAGE", u"Inventaires" },
    { LayoutPageType::stockExits, "stockExits", "STOCK_VIEW", u"Sorties de stock" },
    { LayoutPageType::pos, "pos", "SALE_CREATE", u"Caisse" },
    { LayoutPageType::posSettings, "posSettings", "POS_SESSION_MANAGE", u"Paramètres de caisse" },
    { LayoutPageType::print, "print", nullptr, u"Imprimantes" },
    { LayoutPageType::labelsA4, "labelsA4", nullptr, u"Étiquettes A4" },
    { LayoutPageType::users, "users", "USER_VIEW", u"Utilisateurs" },
    { LayoutPageType::helpNotes, "helpNotes", nullptr, u"Notes pratiques" },
    { LayoutPageType::companyFiscalSettings, "companyFiscalSettings", "COMPANY_SETTINGS_VIEW",
        u"Paramètres fiscaux" },
    { LayoutPageType::companySettings, "companySettings", "COMPANY_SETTINGS_VIEW", u"Paramètres société" },
    // Its permission only prunes the menu: the page itself is always allowed.
    { LayoutPageType::negativeStock, "negativeStock", "STOCK_VIEW", u"Stock négatif" },
    { LayoutPageType::cashRegisters, "cashRegisters", "POS_SESSION_MANAGE", u"Caisses enregistreuses" },
    { LayoutPageType::finance, "finance", nullptr, u"Finance" },
    { LayoutPageType::supplierPayments, "supplierPayments", "SUPPLIER_PAYMENT_VIEW",
        u"Règlements fournisseurs" },
    { LayoutPageType::withholdingTaxTypes, "withholdingTaxTypes", "PURCHASE_VIEW", u"Retenues à la source" },
    { LayoutPageType::productBoms, "productBoms", nullptr, u"Nomenclatures" },
    { LayoutPageType::manufacturingOrders, "manufacturingOrders", nullptr, u"Ordres de fabrication" },
    { LayoutPageType::quotations, "quotations", nullptr, u"Devis" },
    { LayoutPageType::b2bSpace, "b2bSpace", nullptr, u"Portail fournisseurs" },
    { LayoutPageType::b2bSupplierRequests, "b2bSupplierRequests", nullptr, u"Demandes de liaison" },
    { LayoutPageType::b2bSupplierOrders, "b2bSupplierOrders", nullptr, u"Commandes reçues" },
    { LayoutPageType::realEstateProjects, "realEstateProjects", nullptr, u"Projets immobiliers" },
    { LayoutPageType::realEstateUnits, "realEstateUnits", nullptr, u"Lots" },
    { LayoutPageType::realEstateContracts, "realEstateContracts", nullptr, u"Contrats de vente" },
    { LayoutPageType::realEstateSite, "realEstateSite", nullptr, u"Chantier" },
    { LayoutPageType::realEstateDashboard, "realEstateDashboard", nullptr, u"Tableau de bord immobilier" },
    { LayoutPageType::realEstateProspects, "realEstateProspects", nullptr, u"Prospects" },
    { LayoutPageType::employees, "employees", "EMPLOYEE_VIEW", u"Personnel" },
};

// Takes the row by position, with no range check: articles has the value 2 and so gets the third
// row. A row moved or left out would give other pages the wrong name, permission and title without
// any error.
const PageInfo& info(LayoutPageType page) { return kPages[static_cast<int>(page)]; }

} // namespace

namespace LayoutPageTypes {

const QList<LayoutPageType>& all()
{
    // The lambda runs once, on the first call; C++ makes other threads wait if they arrive
    // meanwhile. Callers get a reference to this one list, not a copy.
    static const QList<LayoutPageType> values = [] {
        QList<LayoutPageType> list;
        for (const PageInfo& row : kPages)
            list.append(row.page);
        return list;
    }();
    return values;
}

QString name(LayoutPageType page) { return QString::fromLatin1(info(page).name); }

std::optional<LayoutPageType> fromName(const QString& key)
{
    // Built once from the table, like the list above. Names must be unique: a second row with the
    // same name would replace the first here, and the key would then lead to the later page.
    static const QHash<QString, LayoutPageType> byName = [] {
        QHash<QString, LayoutPageType> map;
        for (const PageInfo& row : kPages)
            map.insert(QString::fromLatin1(row.name), row.page);
        return map;
    }();
    const auto found = byName.constFind(key);
    // Absence is tested explicitly because QHash::value() would answer an unknown key with the
    // enumerator of value 0, the dashboard. "pos" gives LayoutPageType::pos, while "POS" gives
    // nothing.
    if (found == byName.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> requiredPermission(LayoutPageType page)
{
    // Null has to be caught before the conversion, since fromLatin1 would make it an empty string
    // that passes for a permission code. The dashboard thus gives no value, and articles gives
    // "PRODUCT_VIEW".
    const char* code = info(page).permission;
    if (!code)
        return std::nullopt;
    return QString::fromLatin1(code);
}

QString title(LayoutPageType page) { return QString::fromUtf16(info(page).title); }

} // namespace LayoutPageTypes

} // namespace zantiro

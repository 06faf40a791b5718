/*
 * Fills a store with the demo company, the role profiles, seven users and the page menu, then lets
 * the till's demo companies be added to the same store. A profile pairs a list of permissions with
 * a list of page keys, and those keys are the last argument of page() in the catalogue. Profiles
 * are stored under the bare role name, "CASHIER", while a user holds the same role as
 * "ROLE_CASHIER", so renaming a role means changing both strings.
 */
#include "standin/demo_data.h"

#include "standin/store.h"
#include "standin/till_demo_data.h"

namespace zantiro::standin {

namespace {

// A leaf of the menu: it has a page key and no children. The label arrives as a QString because it
// may hold accents, while the other texts are read with fromLatin1, one character per byte. An "é"
// stored as two UTF-8 bytes would come out as two wrong characters there, so codes, icons and keys
// stay plain ASCII.
MenuEntry page(const char* code, const QString& label, const char* icon, const char* pageKey)
{
    // The fields are filled by position: code, label, icon, page key, children. The first four are
    // all strings, so swapping two of them would still compile.
    return MenuEntry { QString::fromLatin1(code), label, QString::fromLatin1(icon),
        QString::fromLatin1(pageKey), {} };
}

// A heading of the menu, which carries children where a leaf carries a page key.
MenuEntry group(const char* code, const QString& label, const char* icon, const QList<MenuEntry>& children)
{
    // The empty braces stand in the page key's place, so the heading itself opens no page.
    return MenuEntry { QString::fromLatin1(code), label, QString::fromLatin1(icon), {}, children };
}

// Every page of the shell, grouped as a shop's back office would show them.
QList<MenuEntry> menuCatalogue()
{
    // The tree is two levels deep: groups hold pages, never other groups. Codes are unique across
    // the whole list, but icons are shared freely. A page's key is not always its code in another
    // case: "CLIENTS" has the key "client" and "RECEIPT_ORDERS" has "purchases", although
    // "PURCHASES" is the code of the group around it. The page lists in the role profiles below
    // must quote the key, never the code.
    return {
        page("DASHBOARD", QStringLiteral("Tableau de bord"), "dashboard", "dashboard"),
        page("ANALYTICS", QStringLiteral("Analyses"), "analytics", "analytics"),
        group("SALES", QStringLiteral("Ventes"), "point_of_sale",
            {
                page("POS", QStringLiteral("Caisse"), "point_of_sale", "pos"),
                page("SELLING", QStringLiteral("Documents de vente"), "receipt_long", "selling"),
                page("QUOTATIONS", QStringLiteral("Devis"), "request_quote", "quotations"),
                page("CLIENTS", QStringLiteral("Clients"), "groups", "client"),
                page("DEBTS", QStringLiteral("Créances"), "account_balance_wallet", "debts"),
                page("DEBTS_BY_CLIENT", QStringLiteral("Créances par client"), "group", "debtsByClient"),
            }),
        group("STOCK", QStringLiteral("Stock"), "inventory",
            {
                page("ARTICLES", QStringLiteral("Articles"), "inventory_2", "articles"),
                page("FAMILLES", QStringLiteral("Familles"), "category", "familles"),
                page("DEPOTS", QStringLiteral("Dépôts"), "store", "depots"),
                page("INVENTORY", QStringLiteral("Inventaires"), "rule_folder", "inventory"),
                page("STOCK_EXITS", QStringLiteral("Sorties de stock"), "local_shipping", "stockExits"),
                page("NEGATIVE_STOCK", QStringLiteral("Stock négatif"), "query_stats", "negativeStock"),
                page("LABELS_A4", QStringLiteral("Étiquettes A4"), "qr_code_scanner", "labelsA4"),
            }),
        group("PURCHASES", QStringLiteral("Achats"), "shopping_cart",
            {
                page("SUPPLIERS", QStringLiteral("Fournisseurs"), "local_shipping", "supplier"),
                page("ORDERS", QStringLiteral("Commandes fournisseurs"), "shopping_cart_checkout", "orders"),
                page("RECEIPT_ORDERS", QStringLiteral("Bons de réception"), "receipt_long", "purchases"),
                page("RETURN_ORDERS", QStringLiteral("Retours fournisseurs"), "assignment_return",
                    "returnOrders"),
                page("SUPPLIER_PAYMENTS", QStringLiteral("Règlements fournisseurs"), "account_balance_wallet",
                    "supplierPayments"),
                page("PURCHASE_CONTROL", QStringLiteral("Contrôle des achats"), "rule_folder",
                    "purchaseControl"),
                page("WITHHOLDING_TAX_TYPES", QStringLiteral("Retenues à la source"), "description",
                    "withholdingTaxTypes"),
            }),
        group("MANUFACTURING", QStringLiteral("Production"), "precision_manufacturing",
            {
                page("PRODUCT_BOMS", QStringLiteral("Nomenclatures"), "account_tree", "productBoms"),
                page("MANUFACTURING_ORDERS", QStringLiteral("Ordres de fabrication"), "factory",
                    "manufacturingOrders"),
            }),
        page("FINANCE", QStringLiteral("Finance"), "account_balance", "finance"),
        page("EMPLOYEES", QStringLiteral("Personnel"), "badge", "employees"),
        group("B2B", QStringLiteral("Espace B2B"), "handshake",
            {
                page("B2B_SPACE", QStringLiteral("Portail fournisseurs"), "handshake", "b2bSpace"),
                page("B2B_SUPPLIER_REQUESTS", QStringLiteral("Demandes fournisseurs"), "request_quote",
                    "b2bSupplierRequests"),
                page("B2B_SUPPLIER_ORDERS", QStringLiteral("Commandes B2B"), "local_shipping",
                    "b2bSupplierOrders"),
            }),
        group("REAL_ESTATE", QStringLiteral("Immobilier"), "apartment",
            {
                page("RE_DASHBOARD", QStringLiteral("Tableau de bord immobilier"), "insights",
                    "realEstateDashboard"),
                page("RE_PROJECTS", QStringLiteral("Projets"), "domain", "realEstateProjects"),
                page("RE_UNITS", QStringLiteral("Lots"), "home_work", "realEstateUnits"),
                page("RE_CONTRACTS", QStringLiteral("Contrats"), "description", "realEstateContracts"),
                page("RE_PROSPECTS", QStringLiteral("Prospects"), "groups", "realEstateProspects"),
                page("RE_SITE", QStringLiteral("Chantier"), "construction", "realEstateSite"),
            }),
        group("SETTINGS", QStringLiteral("Paramètres"), "settings",
            {
                page("COMPANY_SETTINGS", QStringLiteral("Société"), "settings", "companySettings"),
                page("COMPANY_FISCAL_SETTINGS", QStringLiteral("Paramètres fiscaux"), "tune",
                    "companyFiscalSettings"),
                page("USERS", QStringLiteral("Utilisateurs"), "manage_accounts", "users"),
                page("CASH_REGISTERS", QStringLiteral("Caisses enregistreuses"), "point_of_sale",
                    "cashRegisters"),
                page("POS_SETTINGS", QStringLiteral("Paramètres de caisse"), "tune", "posSettings"),
                page("PRINT", QStringLiteral("Imprimantes"), "print", "print"),
            }),
        page("HELP_NOTES", QStringLiteral("Notes pratiques"), "help", "helpNotes"),
    };
}

// Used for both the ADMIN and the ROOT profile, so a permission added here reaches both. The other
// profiles in this file draw only on names found in this list; a new permission given to one of
// them belongs here too if the administrator is to keep every right.
QStringList administratorPermissions()
{
    // Kept in alphabetical order, which makes a duplicate or a missing name easy to spot.
    return {
        QStringLiteral("CASH_COUNT_MANAGE"),
        QStringLiteral("CASH_MOVEMENT_VIEW"),
        QStringLiteral("COMPANY_SETTINGS_MANAGE"),
        QStringLiteral("COMPANY_SETTINGS_VIEW"),
        QStringLiteral("EMPLOYEE_MANAGE"),
        QStringLiteral("EMPLOYEE_VIEW"),
        QStringLiteral("EXPENSE_CREATE"),
        QStringLiteral("EXPENSE_VIEW"),
        QStringLiteral("FINANCE_VIEW"),
        QStringLiteral("INVENTORY_MANAGE"),
        QStringLiteral("MARGIN_VIEW"),
        QStringLiteral("PARTNER_FINANCE_MANAGE"),
        QStringLiteral("PARTNER_FINANCE_VIEW"),
        QStringLiteral("PAYROLL_MANAGE"),
        QStringLiteral("PAYROLL_VIEW"),
        QStringLiteral("POS_SESSION_MANAGE"),
        QStringLiteral("POS_SESSION_USE"),
        QStringLiteral("PRODUCT_MANAGE"),
        QStringLiteral("PRODUCT_VIEW"),
        QStringLiteral("PROFIT_DISTRIBUTION_MANAGE"),
        QStringLiteral("PROFIT_DISTRIBUTION_VIEW"),
        QStringLiteral("PURCHASE_CANCEL"),
        QStringLiteral("PURCHASE_CREATE"),
        QStringLiteral("PURCHASE_RECEIPT_CORRECT_VALIDATED"),
        QStringLiteral("PURCHASE_VALIDATE"),
        QStringLiteral("PURCHASE_VIEW"),
        QStringLiteral("SALE_CANCEL"),
        QStringLiteral("SALE_CREATE"),
        QStringLiteral("STOCK_ADJUST"),
        QStringLiteral("STOCK_VIEW"),
        QStringLiteral("SUPPLIER_MANAGE"),
        QStringLiteral("SUPPLIER_PAYMENT_CANCEL"),
        QStringLiteral("SUPPLIER_PAYMENT_CREATE"),
        QStringLiteral("SUPPLIER_PAYMENT_VIEW"),
        QStringLiteral("SUPPLIER_VIEW"),
        QStringLiteral("USER_ACCESS_MANAGE"),
        QStringLiteral("USER_CREATE"),
        QStringLiteral("USER_DELETE"),
        QStringLiteral("USER_UPDATE"),
        QStringLiteral("USER_VIEW"),
    };
}

} // namespace

// Ids are written out by hand, 1 for the company and 1 to 7 for its users, so another user added
// here needs a number not yet taken. Every account gets the same password, which lets a caller
// switch roles by changing the user name alone.
void seedDemoData(Store& store, const QString& demoPassword)
{
    // This one string is the company's code and also the tenant of all seven users; it is what
    // ties them to the company, not the numeric id 1.
    const QString tenant = demo::companyCode.toString();
    // The company goes in before the users whose tenant names it. The list that closes the record
    // names what the company has: its stock, till, purchase, finance, payroll, manufacturing, B2B
    // and real estate parts.
    store.addCompany(Company { 1, tenant, demo::companyName.toString(), demo::sectorType.toString(),
        { QStringLiteral("STOCK"), QStringLiteral("POS"), QStringLiteral("PURCHASE"),
            QStringLiteral("FINANCE"), QStringLiteral("PAYROLL"), QStringLiteral("MANUFACTURING"),
            QStringLiteral("B2B"), QStringLiteral("REAL_ESTATE") } });

    // The second list holds "*" where the narrower profiles spell out page keys such as "pos" or
    // "articles".
    store.setRoleProfile(
        QStringLiteral("ADMIN"), RoleProfile { administratorPermissions(), { QStringLiteral("*") } });
    // A cashier sells, looks products up and uses the till; nothing of the back office.
    store.setRoleProfile(QStringLiteral("CASHIER"),
        RoleProfile { { QStringLiteral("POS_SESSION_USE"), QStringLiteral("PRODUCT_VIEW"),
                          QStringLiteral("SALE_CREATE"), QStringLiteral("STOCK_VIEW") },
            { QStringLiteral("dashboard"), QStringLiteral("pos"), QStringLiteral("selling"),
                QStringLiteral("client"), QStringLiteral("articles"), QStringLiteral("helpNotes") } });

    // Fields go by position here as well: id, tenant, user name, mail address, password, roles.
    // The user name comes from the constants in the header, which the tests share, so it is
    // renamed there and not here.
    store.addUser(User { 1, tenant, demo::adminUser.toString(), QStringLiteral("admin@boutique-demo.example"),
        demoPassword, { QStringLiteral("ROLE_ADMIN") } });
    // The first of three accounts on the CASHIER profile, with users 6 and 7 below. A change to
    // that profile therefore changes what all three may do.
    store.addUser(User { 2, tenant, demo::cashierUser.toString(),
        QStringLiteral("caissier@boutique-demo.example"), demoPassword, { QStringLiteral("ROLE_CASHIER") } });

    // The super-administrator: the administrator's rights, and what only root may do.
    store.setRoleProfile(
        QStringLiteral("ROOT"), RoleProfile { administratorPermissions(), { QStringLiteral("*") } });
    // The profile just stored is equal to the administrator's, so within this data the role name
    // ROLE_ROOT is all that sets this account's rights apart from those of user 1.
    store.addUser(User { 3, tenant, demo::rootUser.toString(), QStringLiteral("root@boutique-demo.example"),
        demoPassword, { QStringLiteral("ROLE_ROOT") } });
    // A purchasing clerk writes and validates receipt orders but neither cancels them nor pays
    // suppliers.
    store.setRoleProfile(QStringLiteral("PURCHASING"),
        RoleProfile {
            { QStringLiteral("PRODUCT_VIEW"), QStringLiteral("PURCHASE_CREATE"),
                QStringLiteral("PURCHASE_RECEIPT_CORRECT_VALIDATED"), QStringLiteral("PURCHASE_VALIDATE"),
                QStringLiteral("PURCHASE_VIEW"), QStringLiteral("STOCK_VIEW"),
                QStringLiteral("SUPPLIER_PAYMENT_VIEW"), QStringLiteral("SUPPLIER_VIEW") },
            { QStringLiteral("dashboard"), QStringLiteral("supplier"), QStringLiteral("orders"),
                QStringLiteral("purchases"), QStringLiteral("returnOrders"), QStringLiteral("articles"),
                QStringLiteral("helpNotes") } });
    // The limits come from what the profile leaves out: PURCHASE_CANCEL and
    // SUPPLIER_PAYMENT_CREATE are not in it. The clerk does hold SUPPLIER_PAYMENT_VIEW, yet the
    // "supplierPayments" page is not among the listed keys.
    store.addUser(
        User { 4, tenant, demo::purchasingUser.toString(), QStringLiteral("achats@boutique-demo.example"),
            demoPassword, { QStringLiteral("ROLE_PURCHASING") } });

    // A shop manager runs the floor, the stock and the purchases, but neither the finance, the
    // payroll nor the accounts.
    store.setRoleProfile(QStringLiteral("MANAGER"),
        RoleProfile { { QStringLiteral("CASH_MOVEMENT_VIEW"), QStringLiteral("EMPLOYEE_VIEW"),
                          QStringLiteral("INVENTORY_MANAGE"), QStringLiteral("MARGIN_VIEW"),
                          QStringLiteral("POS_SESSION_MANAGE"), QStringLiteral("POS_SESSION_USE"),
                          QStringLiteral("PRODUCT_MANAGE"), QStringLiteral("PRODUCT_VIEW"),
                          QStringLiteral("PURCHASE_CREATE"), QStringLiteral("PURCHASE_VIEW"),
                          QStringLiteral("SALE_CANCEL"), QStringLiteral("SALE_CREATE"),
                          QStringLiteral("STOCK_ADJUST"), QStringLiteral("STOCK_VIEW"),
                          QStringLiteral("SUPPLIER_MANAGE"), QStringLiteral("SUPPLIER_VIEW") },
            { QStringLiteral("dashboard"), QStringLiteral("pos"), QStringLiteral("selling"),
                QStringLiteral("quotations"), QStringLiteral("client"), QStringLiteral("debts"),
                QStringLiteral("articles"), QStringLiteral("familles"), QStringLiteral("depots"),
                QStringLiteral("inventory"), QStringLiteral("stockExits"), QStringLiteral("supplier"),
                QStringLiteral("orders"), QStringLiteral("purchases"), QStringLiteral("returnOrders"),
                QStringLiteral("employees"), QStringLiteral("helpNotes") } });
    // Compared with the clerk above, the manager holds PURCHASE_CREATE and PURCHASE_VIEW but not
    // PURCHASE_VALIDATE, and gains SUPPLIER_MANAGE. Compared with a cashier, the manager may also
    // cancel sales, through SALE_CANCEL, and manage till sessions.
    store.addUser(User { 5, tenant, demo::managerUser.toString(),
        QStringLiteral("gerant@boutique-demo.example"), demoPassword, { QStringLiteral("ROLE_MANAGER") } });
    // A seller who may also see the margins, beyond what a cashier gets.
    User seller { 6, tenant, demo::sellerUser.toString(), QStringLiteral("vendeur1@boutique-demo.example"),
        demoPassword, { QStringLiteral("ROLE_CASHIER") } };
    // The phone and the extra permissions are not in the positional list above, so they are set by
    // name, which is why this user is a variable and the earlier ones are not.
    seller.phone = QStringLiteral("+216 71 000 006");
    // Granted to this user on top of the role: the 4 permissions of the CASHIER profile plus this
    // one make 5. Adding it to the profile instead would give the margins to users 2 and 7 as
    // well.
    seller.granted = { QStringLiteral("MARGIN_VIEW") };
    // Comes after the two assignments, so the store is handed a complete account.
    store.addUser(seller);
    // A former cashier whose account is blocked: it cannot sign in.
    User former { 7, tenant, demo::blockedUser.toString(),
        QStringLiteral("ancien.caissier@boutique-demo.example"), demoPassword,
        { QStringLiteral("ROLE_CASHIER") } };
    // Password and role are the same as those of the active cashier, user 2, so a sign-in that
    // works for one and fails for the other points to this flag.
    former.blocked = true;
    store.addUser(former);

    // Neither the menu nor the role profiles are given a tenant, unlike the users, so they are set
    // once here for the store and not per company.
    store.setMenu(menuCatalogue());
    // Runs last, when the role profiles and the menu are already in the store, and passes the same
    // password on.
    seedTillDemoCompanies(store, demoPassword);
}

} // namespace zantiro::standin

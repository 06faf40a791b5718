/*
 * Answers the HTTP calls that list, create, block and reconfigure the accounts of the caller's
 * company, all kept in the server's Store. A handler first has refusedWithout check the caller's
 * rights, then reads the request and answers in JSON. The routes on one account go through
 * onManagedUser, which loads the account and passes on a copy, so a change counts only once the
 * handler gives it to addUser. Access is stored as a role plus the codes granted beyond or revoked
 * from its defaults; profileJson expands that into the full list of permissions and saveProfile
 * works it out again from such a list.
 */
#include "standin/routes/routes.h"

#include "standin/page_query.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <optional>
#include <variant>

namespace zantiro::standin {

namespace {

// The code is plain ASCII, compared and sent as Latin-1; the label is UTF-16 because the French
// texts carry accents.
struct PermissionEntry {
    const char* code;
    const char16_t* label;
};

struct ModuleEntry {
    const char* code;
    const char16_t* label;
    QList<PermissionEntry> permissions;
};

// Every permission a role of the demo grants, grouped as the access dialog shows them.
const QList<ModuleEntry>& permissionCatalogue()
{
    // Built on the first call and shared by reference afterwards. The order here is the order of
    // the modules and permissions in profileJson, and a code missing here is refused by
    // saveProfile.
    static const QList<ModuleEntry> modules {
        { "SALES", u"Ventes et caisse",
            {
                { "SALE_CREATE", u"Vendre" },
                { "SALE_CANCEL", u"Annuler une vente" },
                { "POS_SESSION_USE", u"Utiliser sa session de caisse" },
                { "POS_SESSION_MANAGE", u"Gérer les sessions de caisse" },
                { "CASH_MOVEMENT_VIEW", u"Voir la caisse" },
                { "CASH_COUNT_MANAGE", u"Gérer les comptages de caisse" },
            } },
        { "STOCK", u"Articles et stock",
            {
                { "PRODUCT_VIEW", u"Consulter les produits" },
                { "PRODUCT_MANAGE", u"Gérer les produits" },
                { "STOCK_VIEW", u"Consulter le stock" },
                { "STOCK_ADJUST", u"Ajuster le stock" },
                { "INVENTORY_MANAGE", u"Gérer un inventaire" },
                { "MARGIN_VIEW", u"Voir les marges" },
            } },
        { "PURCHASES", u"Achats",
            {
                { "PURCHASE_VIEW", u"Consulter les achats" },
                { "PURCHASE_CREATE", u"Saisir les achats" },
                { "PURCHASE_VALIDATE", u"Valider les achats" },
                { "PURCHASE_CANCEL", u"Annuler les achats" },
                { "PURCHASE_RECEIPT_CORRECT_VALIDATED", u"Corriger un bon de réception validé" },
                { "SUPPLIER_VIEW", u"Consulter les fournisseurs" },
                { "SUPPLIER_MANAGE", u"Gérer les fournisseurs" },
                { "SUPPLIER_PAYMENT_VIEW", u"Consulter les règlements fournisseurs" },
                { "SUPPLIER_PAYMENT_CREATE", u"Saisir les règlements fournisseurs" },
                { "SUPPLIER_PAYMENT_CANCEL", u"Annuler les règlements fournisseurs" },
            } },
        { "FINANCE", u"Finance",
            {
                { "FINANCE_VIEW", u"Voir le tableau de bord financier" },
                { "EXPENSE_VIEW", u"Consulter les dépenses" },
                { "EXPENSE_CREATE", u"Saisir les dépenses" },
                { "PARTNER_FINANCE_VIEW", u"Consulter les apports des associés" },
                { "PARTNER_FINANCE_MANAGE", u"Gérer les apports des associés" },
                { "PROFIT_DISTRIBUTION_VIEW", u"Consulter les distributions de bénéfices" },
                { "PROFIT_DISTRIBUTION_MANAGE", u"Gérer les distributions de bénéfices" },
            } },
        { "STAFF", u"Personnel et paie",
            {
                { "EMPLOYEE_VIEW", u"Consulter le personnel" },
                { "EMPLOYEE_MANAGE", u"Gérer le personnel" },
                { "PAYROLL_VIEW", u"Consulter la paie" },
                { "PAYROLL_MANAGE", u"Gérer la paie" },
            } },
        { "ADMINISTRATION", u"Administration",
            {
                { "COMPANY_SETTINGS_VIEW", u"Consulter les paramètres société" },
                { "COMPANY_SETTINGS_MANAGE", u"Modifier les paramètres société" },
                { "USER_VIEW", u"Consulter les utilisateurs" },
                { "USER_CREATE", u"Créer des utilisateurs" },
                { "USER_UPDATE", u"Modifier des utilisateurs" },
                { "USER_DELETE", u"Supprimer des utilisateurs" },
                { "USER_ACCESS_MANAGE", u"Gérer les accès des utilisateurs" },
            } },
    };
    return modules;
}

// Scans every module, since a code is looked up without knowing its module. The match is exact and
// case-sensitive: "sale_create" is not catalogued.
bool isCatalogued(const QString& code)
{
    for (const ModuleEntry& module : permissionCatalogue()) {
        for (const PermissionEntry& permission : module.permissions) {
            if (code == QLatin1StringView(permission.code))
                return true;
        }
    }
    return false;
}

// What an administrator may hand out, in the order the dialogs list them.
const QStringList& assignableRoles()
{
    // Bare names, without the "ROLE_" prefix that newUser and saveProfile put in front when they
    // fill User::roles. A role held by an account has to go through Store::roleKey before it is
    // compared with this list.
    static const QStringList roles { QStringLiteral("ADMIN"), QStringLiteral("MANAGER"),
        QStringLiteral("CASHIER") };
    return roles;
}

Answer userProblem(const HttpRequest& request, int status, const QString& detail, const QString& code)
{
    // A status other than 400, 403 or 404 gets the title Conflict, so a new status needs its own
    // branch here. The callers in this file pass 403, 404 and 409.
    const QString title = status == 400 ? QStringLiteral("Bad Request")
        : status == 403                 ? QStringLiteral("Forbidden")
        : status == 404                 ? QStringLiteral("Not Found")
                                        : QStringLiteral("Conflict");
    return Answer::problem(status, title, detail, code, request.rawPath);
}

// The refusal when the caller holds none of the codes.
std::optional<Answer> refusedWithout(const Store& store, const HttpRequest& request, const QStringList& codes)
{
    // Rights are read from the store on each request rather than from the session, so they follow
    // what was last saved for the caller. A caller the store does not know holds nothing and is
    // refused.
    const std::optional<User> caller = store.user(request.session->tenant, request.session->username);
    const QStringList held = caller ? store.permissionsOf(*caller) : QStringList();
    // One held code is enough; nullopt means the request may go on. An empty list of codes refuses
    // everybody.
    for (const QString& code : codes) {
        if (held.contains(code))
            return std::nullopt;
    }
    return userProblem(request, 403, QStringLiteral("Vous n'avez pas le droit de gérer les utilisateurs."),
        QStringLiteral("ACCESS_DENIED"));
}

// The id is looked up within the caller's own tenant, so the id of another company's account finds
// nothing. An id that is not a number, such as "12a", also gives nullopt, and onManagedUser turns
// both into the same 404.
std::optional<User> pathUser(const Store& store, const HttpRequest& request)
{
    bool ok = false;
    const qint64 id = request.pathParams.value(QStringLiteral("id")).toLongLong(&ok);
    return ok ? store.userById(request.session->tenant, id) : std::nullopt;
}

Answer unknownUser(const HttpRequest& request)
{
    return userProblem(
        request, 404, QStringLiteral("Utilisateur introuvable."), QStringLiteral("USER_NOT_FOUND"));
}

// Brings the stored roles to the form used by assignableRoles, for the answers and for the role
// check in saveProfile.
QStringList roleCodes(const User& user)
{
    QStringList codes;
    for (const QString& role : user.roles)
        codes.append(Store::roleKey(role));
    return codes;
}

// What a client gets to see of an account; the password is left out. The accountStatus and active
// members both come from the blocked flag, so they cannot disagree.
QJsonObject userJson(const Store& store, const User& user)
{
    QJsonArray roles;
    for (const QString& code : roleCodes(user))
        roles.append(QJsonObject { { QStringLiteral("name"), code } });
    // A tenant without a company record still gives a company object, with an empty name.
    const std::optional<Company> company = store.company(user.tenant);
    QJsonObject json {
        { QStringLiteral("id"), user.id },
        { QStringLiteral("username"), user.username },
        { QStringLiteral("email"), user.email },
        { QStringLiteral("roles"), roles },
        { QStringLiteral("accountStatus"),
            user.blocked ? QStringLiteral("BLOCKED") : QStringLiteral("ACTIVE") },
        { QStringLiteral("active"), !user.blocked },
        { QStringLiteral("company"),
            QJsonObject { { QStringLiteral("name"), company ? company->name : QString() } } },
    };
    // The phone member is absent, not empty, when the account has no number.
    if (!user.phone.isEmpty())
        json.insert(QStringLiteral("phone"), user.phone);
    return json;
}

// Lists the whole catalogue, including what the user does not hold, so that a dialog can offer
// each permission. The inherited member tells what the role gives, override the user's own change,
// and effective what the store grants in the end.
QJsonObject profileJson(const Store& store, const User& user)
{
    const QStringList defaults = store.rolePermissionsOf(user);
    const QStringList effective = store.permissionsOf(user);
    QJsonArray modules;
    for (const ModuleEntry& module : permissionCatalogue()) {
        QJsonArray permissions;
        for (const PermissionEntry& entry : module.permissions) {
            const QString code = QString::fromLatin1(entry.code);
            // A code found in both lists would show as GRANT. With no change of the user's own,
            // the member is present with the value null.
            const QJsonValue override = user.granted.contains(code) ? QJsonValue(QStringLiteral("GRANT"))
                : user.revoked.contains(code)                       ? QJsonValue(QStringLiteral("REVOKE"))
                                                                    : QJsonValue();
            permissions.append(QJsonObject {
                { QStringLiteral("code"), code },
                { QStringLiteral("label"), QString::fromUtf16(entry.label) },
                { QStringLiteral("inherited"), defaults.contains(code) },
                { QStringLiteral("override"), override },
                { QStringLiteral("effective"), effective.contains(code) },
            });
        }
        modules.append(QJsonObject {
            { QStringLiteral("code"), QString::fromLatin1(module.code) },
            { QStringLiteral("label"), QString::fromUtf16(module.label) },
            { QStringLiteral("permissions"), permissions },
        });
    }
    return QJsonObject {
        { QStringLiteral("userId"), user.id },
        { QStringLiteral("username"), user.username },
        { QStringLiteral("roles"), QJsonArray::fromStringList(roleCodes(user)) },
        { QStringLiteral("customized"), !user.granted.isEmpty() || !user.revoked.isEmpty() },
        { QStringLiteral("modules"), modules },
    };
}

// The texts of an array member; none when it is not an array of texts.
std::optional<QStringList> texts(const QJsonObject& body, const char* key)
{
    // A missing member reads as undefined, which is not an array, so it gives nullopt, whereas []
    // gives an empty list. The callers rely on that difference: saveProfile accepts an empty list
    // of permissions but not a missing one.
    const QJsonValue value = body.value(QLatin1StringView(key));
    if (!value.isArray())
        return std::nullopt;
    QStringList out;
    for (const QJsonValue& element : value.toArray()) {
        // One element of another type rejects the whole array instead of being skipped.
        if (!element.isString())
            return std::nullopt;
        out.append(element.toString());
    }
    return out;
}

Answer searchUsers(StandinServer& server, const HttpRequest& request)
{
    if (auto refused = refusedWithout(server.store(), request, { QStringLiteral("USER_VIEW") }))
        return *refused;
    const std::optional<PageQuery> query = pageQueryOf(request);
    if (!query)
        return badPageQuery(request);
    const QList<User> users = server.store().users(request.session->tenant);
    // The callback refers to the local list, so it may run only before this function returns. It
    // builds the JSON of one account by its index in the full list.
    return pageAnswer(*query, users.size(), [&](qsizetype i) { return userJson(server.store(), users[i]); });
}

// The account the body asks for, or why it is refused.
std::variant<User, Answer> newUser(const Store& store, const HttpRequest& request)
{
    // The checks run in order and the first failure is the answer. The store is const here:
    // nothing is saved until createUser adds the returned account.
    const QJsonObject body = request.jsonObject();
    const QString username = body.value(QLatin1StringView("username")).toString().trimmed();
    // The size is taken after trimming, so an identifier made of spaces counts as empty. 50
    // characters pass, 51 do not.
    if (username.isEmpty() || username.size() > 50)
        return badRequest(request, QStringLiteral("L'identifiant est obligatoire (50 caractères au plus)."));
    // Identifiers are unique within one company and regardless of case: "Caisse1" is refused with
    // 409 when "caisse1" exists, but another company may use it.
    for (const User& other : store.users(request.session->tenant)) {
        if (other.username.compare(username, Qt::CaseInsensitive) == 0)
            return userProblem(request, 409,
                QStringLiteral("L'identifiant %1 est déjà utilisé.").arg(username),
                QStringLiteral("USERNAME_TAKEN"));
    }
    const QString email = body.value(QLatin1StringView("email")).toString().trimmed();
    static const QRegularExpression emailPattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (!email.isEmpty() && !emailPattern.match(email).hasMatch())
        return badRequest(request, QStringLiteral("L'adresse email %1 n'est pas valide.").arg(email));
    const QJsonValue password = body.value(QLatin1StringView("initialPassword"));
    // The password is not trimmed, so spaces count towards the 8 characters and are kept.
    if (!password.isString() || password.toString().size() < 8)
        return badRequest(
            request, QStringLiteral("Le mot de passe initial doit compter 8 caractères au moins."));
    const std::optional<QStringList> roles = texts(body, "roles");
    // The size test must come before first(), which needs a non-empty list. The name is compared
    // as sent, so "ADMIN" is accepted and "ROLE_ADMIN" is not.
    if (!roles || roles->size() != 1 || !assignableRoles().contains(roles->first()))
        return badRequest(request, QStringLiteral("Choisissez un seul profil parmi ceux proposés."));
    User user;
    user.id = store.nextUserId(request.session->tenant);
    user.tenant = request.session->tenant;
    user.username = username;
    user.email = email;
    user.password = password.toString();
    // The stored role carries the prefix: "CASHIER" becomes "ROLE_CASHIER". No granted or revoked
    // codes are set, so the account starts from its role alone.
    user.roles = { QStringLiteral("ROLE_") + roles->first() };
    user.phone = body.value(QLatin1StringView("phone")).toString().trimmed();
    return user;
}

Answer createUser(StandinServer& server, const HttpRequest& request)
{
    Store& store = server.store();
    if (auto refused = refusedWithout(store, request, { QStringLiteral("USER_CREATE") }))
        return *refused;
    // The variant holds either the account to store or the ready refusal; get_if returns null for
    // the first case, and only then is the account added.
    std::variant<User, Answer> user = newUser(store, request);
    if (const Answer* refused = std::get_if<Answer>(&user))
        return *refused;
    store.addUser(std::get<User>(user));
    return Answer::json(201, userJson(store, std::get<User>(user)));
}

Answer setStatus(Store& store, const HttpRequest& request, User user)
{
    const QString status = request.jsonObject().value(QLatin1StringView("status")).toString();
    // A missing or non-text status reads as an empty string and ends here too. The comparison is
    // case-sensitive, so "blocked" is refused.
    if (status != u"ACTIVE" && status != u"BLOCKED")
        return badRequest(request, QStringLiteral("Statut inconnu : %1.").arg(status));
    user.blocked = status == u"BLOCKED";
    // The handler works on a copy, and addUser is also the way an existing account is written back
    // under its id.
    store.addUser(user);
    return Answer::json(200, userJson(store, user));
}

Answer assignable(StandinServer& server, const HttpRequest& request)
{
    const Store& store = server.store();
    // Either right is enough, because the list of roles serves both createUser and saveProfile.
    if (auto refused = refusedWithout(
            store, request, { QStringLiteral("USER_CREATE"), QStringLiteral("USER_ACCESS_MANAGE") }))
        return *refused;
    QJsonArray roles;
    for (const QString& role : assignableRoles()) {
        roles.append(QJsonObject {
            { QStringLiteral("name"), role },
            { QStringLiteral("permissions"),
                QJsonArray::fromStringList(store.roleProfile(role).value_or(RoleProfile {}).permissions) },
        });
    }
    return Answer::json(200, roles);
}

// The unused request keeps the signature that onManagedUser expects of its handlers.
Answer profile(Store& store, const HttpRequest&, User user)
{
    return Answer::json(200, profileJson(store, user));
}

// One role, assignable or the user's own, and catalogued codes; the user's own changes are what
// the codes add to or take from the role's defaults.
Answer saveProfile(Store& store, const HttpRequest& request, User user)
{
    const QJsonObject body = request.jsonObject();
    const std::optional<QStringList> roles = texts(body, "roles");
    const std::optional<QStringList> enabled = texts(body, "enabledPermissions");
    if (!roles || roles->size() != 1 || !enabled)
        return badRequest(request, QStringLiteral("Un profil et la liste des accès sont attendus."));
    const QString role = Store::roleKey(roles->first());
    // The user's present role is accepted even when it cannot be assigned, so the permissions of
    // such an account can be edited without changing its role.
    if (!assignableRoles().contains(role) && !roleCodes(user).contains(role))
        return badRequest(request, QStringLiteral("Ce profil ne peut pas être attribué : %1.").arg(role));
    // All codes are checked before the account is touched, so one unknown code refuses the whole
    // request.
    for (const QString& code : *enabled) {
        if (!isCatalogued(code))
            return badRequest(request, QStringLiteral("Accès inconnu : %1.").arg(code));
    }
    // Must come before rolePermissionsOf, which reads the role from this account; otherwise the
    // differences would be measured against the old role.
    user.roles = { QStringLiteral("ROLE_") + role };
    const QStringList defaults = store.rolePermissionsOf(user);
    user.granted.clear();
    user.revoked.clear();
    // With defaults SALE_CREATE and STOCK_VIEW and enabled SALE_CREATE and MARGIN_VIEW,
    // MARGIN_VIEW is granted and STOCK_VIEW revoked below. A code sent twice is granted once.
    for (const QString& code : *enabled) {
        if (!defaults.contains(code) && !user.granted.contains(code))
            user.granted.append(code);
    }
    for (const QString& code : defaults) {
        // A default outside the catalogue is never shown by profileJson, so its absence from the
        // request is not taken as a revocation.
        if (!enabled->contains(code) && isCatalogued(code))
            user.revoked.append(code);
    }
    store.addUser(user);
    return Answer::json(200, profileJson(store, user));
}

Answer resetProfile(Store& store, const HttpRequest&, User user)
{
    // The role stays; only the user's own changes go, which leaves the role's defaults.
    user.granted.clear();
    user.revoked.clear();
    store.addUser(user);
    return Answer::json(200, profileJson(store, user));
}

// A route on one user of the path, for a caller who may manage accounts.
StandinServer::Handler onManagedUser(
    StandinServer& server, Answer (*handle)(Store&, const HttpRequest&, User))
{
    // The handler keeps a reference to the server, which must outlive it. The right is checked
    // before the account is looked up, so a caller without it gets 403 whether or not the id
    // exists.
    return [&server, handle](const HttpRequest& request) {
        Store& store = server.store();
        if (auto refused = refusedWithout(store, request, { QStringLiteral("USER_ACCESS_MANAGE") }))
            return *refused;
        std::optional<User> user = pathUser(store, request);
        return user ? handle(store, request, *user) : unknownUser(request);
    };
}

} // namespace

void registerUserRoutes(StandinServer& server)
{
    const QString users = QStringLiteral("/api/users");
    const QString profilePath = users + QStringLiteral("/{id}/access-profile");
    server.route("POST", users + QStringLiteral("/search"),
        [&server](const HttpRequest& request) { return searchUsers(server, request); });
    server.route(
        "POST", users, [&server](const HttpRequest& request) { return createUser(server, request); });
    server.route("PATCH", users + QStringLiteral("/{id}/status"), onManagedUser(server, &setStatus));
    server.route("GET", profilePath, onManagedUser(server, &profile));
    server.route("PUT", profilePath, onManagedUser(server, &saveProfile));
    server.route("POST", profilePath + QStringLiteral("/reset"), onManagedUser(server, &resetProfile));
    server.route("GET", QStringLiteral("/api/roles/assignable-with-permissions"),
        [&server](const HttpRequest& request) { return assignable(server, request); });
    // Blocking a user, reactivating one or changing its rights.
    const QString access = QStringLiteral("USER_ACCESS_MANAGE");
    // Method and path repeat those of the routes above and have to change with them. Reading a
    // profile is not listed here; its right is checked in onManagedUser.
    server.requirePermission("PATCH", users + QStringLiteral("/{id}/status"), access);
    server.requirePermission("PUT", profilePath, access);
    server.requirePermission("POST", profilePath + QStringLiteral("/reset"), access);
}

} // namespace zantiro::standin

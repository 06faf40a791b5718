/*
 * Navigates the portal with a stack of locations, checked against a route table and redirected by
 * session status. push(), replace() and go() first resolve the location, then hand a whole new
 * stack to setStack(), which signals real changes. The stack is never empty, since location()
 * reads its last entry. The router only reads the status when asked, so refresh() has to be called
 * after a status change.
 */
#include "features/b2b_portal/session/portal_router.h"

#include <QRegularExpression>
#include <QUrl>

namespace zantiro::b2b {

namespace {

const QString kSplash = QStringLiteral("/splash");
const QString kLogin = QStringLiteral("/login");
const QString kRegister = QStringLiteral("/register");
const QString kHome = QStringLiteral("/");

// The path without a query or fragment, split in segments ("/" gives none).
QStringList segmentsOf(const QString& location)
{
    // Empty segments are dropped too: "/orders//42/?x=1" gives "orders" and "42".
    QString path = location;
    const qsizetype cut = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (cut >= 0)
        path.truncate(cut);
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

// m_stack's initialiser calls m_status, so m_status has to stay declared first in the class.
PortalRouter::PortalRouter(StatusReader status, QObject* parent)
    : QObject(parent)
    , m_status(std::move(status))
    , m_stack { redirect(m_status(), kHome) }
{
}

const QList<PortalRoute>& PortalRouter::routes()
{
    // match() takes the first pattern that fits. No two patterns here fit the same path; a new one
    // that overlaps an earlier one would lose to it.
    static const QList<PortalRoute> table {
        { kSplash, QString() },
        { kLogin, QStringLiteral("Connexion") },
        { kRegister, QStringLiteral("Créer un compte") },
        { kHome, QString() },
        { QStringLiteral("/suppliers"), QStringLiteral("Mes fournisseurs") },
        { QStringLiteral("/promotions"), QStringLiteral("Promotions") },
        { QStringLiteral("/balance"), QStringLiteral("Solde") },
        { QStringLiteral("/cart"), QStringLiteral("Panier") },
        { QStringLiteral("/orders"), QStringLiteral("Commandes") },
        { QStringLiteral("/product/:productId"), QStringLiteral("Produit") },
        { QStringLiteral("/orders/:orderId"), QStringLiteral("Commande") },
        { QStringLiteral("/invoices"), QStringLiteral("Factures") },
        { QStringLiteral("/invoices/:invoiceId"), QStringLiteral("Facture") },
    };
    return table;
}

std::optional<RouteMatch> PortalRouter::match(const QString& location)
{
    if (!location.startsWith(QLatin1Char('/')))
        return std::nullopt;
    const QStringList wanted = segmentsOf(location);
    for (const PortalRoute& route : routes()) {
        const QStringList parts = route.pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // Patterns match whole paths, never prefixes: "/orders/42/lines" has three segments and
        // fits none.
        if (parts.size() != wanted.size())
            continue;
        RouteMatch found { location, route.pattern, route.title, {} };
        bool same = true;
        // Decoding comes after the split, so an encoded slash stays inside its segment:
        // "/orders/A%2F7" gives orderId "A/7". Literal segments are compared as they stand, case
        // included.
        for (qsizetype i = 0; i < parts.size() && same; ++i) {
            if (parts[i].startsWith(QLatin1Char(':')))
                found.params.insert(parts[i].mid(1), QUrl::fromPercentEncoding(wanted[i].toUtf8()));
            else
                same = parts[i] == wanted[i];
        }
        if (same)
            return found;
    }
    return std::nullopt;
}

QString PortalRouter::recordLocation(const QString& path, const QString& id)
{
    return path + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString PortalRouter::redirect(B2BAuthStatus status, const QString& location)
{
    // Rebuilt from its segments so that "/login/?x=1" counts as "/login"; a location that may stay
    // is returned as given, query included.
    const QString path = QLatin1Char('/') + segmentsOf(location).join(QLatin1Char('/'));
    switch (status) {
    case B2BAuthStatus::unknown:
        return kSplash;
    case B2BAuthStatus::unauthenticated:
        return path == kLogin || path == kRegister ? location : kLogin;
    case B2BAuthStatus::authenticated:
        return path == kLogin || path == kRegister || path == kSplash ? kHome : location;
    }
    return location;
}

RouteMatch PortalRouter::current() const
{
    // Every location on the stack passed resolve().
    return *match(location());
}

// An unknown location is refused before the status is looked at. The redirect gives back the
// location itself or the splash, login or home path, all in the table, which is what lets
// current() dereference its match.
std::optional<QString> PortalRouter::resolve(const QString& location) const
{
    if (!match(location))
        return std::nullopt;
    return redirect(m_status(), location);
}

// True means the location is known, not that it is shown: when signed in, pushing "/login" onto
// "/", "/cart" leaves "/" alone and returns true.
bool PortalRouter::push(const QString& location)
{
    const std::optional<QString> target = resolve(location);
    if (!target)
        return false;
    QStringList stack = m_stack;
    if (*target == location)
        stack.append(location);
    else
        stack = { *target }; // a redirect leaves the stack it came from
    setStack(std::move(stack));
    return true;
}

bool PortalRouter::replace(const QString& location)
{
    const std::optional<QString> target = resolve(location);
    if (!target)
        return false;
    QStringList stack = m_stack;
    if (*target == location)
        stack.last() = location;
    else
        stack = { *target };
    setStack(std::move(stack));
    return true;
}

bool PortalRouter::go(const QString& location)
{
    const std::optional<QString> target = resolve(location);
    if (!target)
        return false;
    setStack({ *target });
    return true;
}

void PortalRouter::pop()
{
    if (!canPop())
        return;
    QStringList stack = m_stack;
    stack.removeLast();
    // The status may have changed since the lower entry was pushed, so it is redirected again:
    // popping "/cart" off "/" after a sign-out leaves "/login" alone.
    const QString target = redirect(m_status(), stack.last());
    setStack(target == stack.last() ? stack : QStringList { target });
}

void PortalRouter::refresh()
{
    // Only the top entry is checked here; the ones below are checked when pop() uncovers them.
    const QString target = redirect(m_status(), location());
    if (target != location())
        setStack({ target });
}

void PortalRouter::setStack(QStringList stack)
{
    if (stack == m_stack)
        return;
    // Assigned before the signal, so a slot that reads location() sees the new one.
    m_stack = std::move(stack);
    emit locationChanged();
}

} // namespace zantiro::b2b

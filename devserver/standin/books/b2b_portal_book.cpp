/*
 * Holds the supplier portal's customer accounts in a list and its tokens in two hash tables that
 * map a token to an account id. Lookups hand out copies of an account, so the methods that change
 * one walk m_accounts again and edit the stored record by its id. A sign-in goes from findAccount
 * to issueTokens; later requests resolve the access token through accountForAccessToken, and renew
 * trades a refresh token for a new pair. Everything lives in memory and starts empty until
 * seedDemo or addAccount runs.
 */
#include "standin/books/b2b_portal_book.h"

#include "standin/demo_data.h"

#include <QJsonArray>
#include <QUuid>

namespace zantiro::standin {

namespace {

// The prefix tells the kind of token apart at sight; the random UUID after it makes each token
// unique.
QString freshToken(const char* kind)
{
    return QString::fromLatin1(kind) + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

QJsonObject B2BMembershipRecord::toJson() const
{
    // An empty customer code is sent as null, so the key is present even while a link has no code
    // yet.
    return QJsonObject {
        { QStringLiteral("supplierTenantId"), supplierTenantId },
        { QStringLiteral("supplierName"), supplierName },
        { QStringLiteral("customerCode"), customerCode.isEmpty() ? QJsonValue() : QJsonValue(customerCode) },
        { QStringLiteral("linkStatus"), linkStatus },
        { QStringLiteral("role"), QStringLiteral("BUYER") },
    };
}

QJsonObject B2BAccountRecord::toJson() const
{
    // The password and the memberships stay out of this object; a caller that wants the links has
    // to serialise them itself.
    return QJsonObject {
        { QStringLiteral("accountId"), accountId },
        { QStringLiteral("email"), email },
        { QStringLiteral("phone"), phone.isEmpty() ? QJsonValue() : QJsonValue(phone) },
        { QStringLiteral("displayName"), displayName.isEmpty() ? QJsonValue() : QJsonValue(displayName) },
        { QStringLiteral("status"), status },
    };
}

void B2BPortalBook::seedDemo(const QString& demoPassword)
{
    if (m_seeded)
        return;
    // Set before the account is built, so a second call adds no duplicate and leaves the first
    // password in place.
    m_seeded = true;
    B2BAccountRecord demo;
    demo.accountId = QStringLiteral("b2b-acc-%1").arg(m_nextAccount++);
    demo.email = QString::fromLatin1(kDemoEmail);
    demo.phone = QStringLiteral("+21671000111");
    demo.displayName = QStringLiteral("Boutique Démo — achats");
    demo.password = demoPassword;
    // The values follow the field order of B2BMembershipRecord: tenant id, name, customer code,
    // link status. The pending link has an empty code, which toJson turns into null.
    demo.memberships = {
        { QStringLiteral("laiterie-cap-bon"), QStringLiteral("Laiterie du Cap Bon"),
            QStringLiteral("CLI-0042"), QStringLiteral("ACTIVE") },
        { QStringLiteral("moulins-sfax"), QStringLiteral("Moulins de Sfax"), QStringLiteral("C-1187"),
            QStringLiteral("ACTIVE") },
        { QStringLiteral("grossiste-sousse"), QStringLiteral("Grossiste du Sahel"), QString(),
            QStringLiteral("PENDING") },
    };
    m_accounts.append(demo);
}

std::optional<B2BAccountRecord> B2BPortalBook::accountForCompany(const QString& tenant) const
{
    // Any other company has no portal account. The demo company gets none either until seedDemo
    // has run, because the account is looked up by its e-mail.
    if (tenant != demo::companyCode)
        return std::nullopt;
    return findAccount(QString::fromLatin1(kDemoEmail));
}

bool B2BPortalBook::setLinkStatus(
    const QString& login, const QString& supplierTenantId, const QString& status)
{
    // findAccount returns a copy, so only its id is used, to find the stored record that is
    // changed below.
    const std::optional<B2BAccountRecord> found = findAccount(login);
    if (!found)
        return false;
    for (B2BAccountRecord& account : m_accounts) {
        if (account.accountId != found->accountId)
            continue;
        for (B2BMembershipRecord& membership : account.memberships) {
            if (membership.supplierTenantId == supplierTenantId) {
                membership.linkStatus = status;
                return true;
            }
        }
    }
    return false;
}

bool B2BPortalBook::addMembership(const QString& accountId, const B2BMembershipRecord& membership)
{
    for (B2BAccountRecord& account : m_accounts) {
        if (account.accountId != accountId)
            continue;
        // The whole list is checked before the append, which keeps at most one link per supplier.
        // std::as_const stops the loop from detaching the shared list.
        for (const B2BMembershipRecord& known : std::as_const(account.memberships)) {
            if (known.supplierTenantId == membership.supplierTenantId)
                return false;
        }
        account.memberships.append(membership);
        return true;
    }
    return false;
}

std::optional<B2BAccountRecord> B2BPortalBook::findAccount(const QString& login) const
{
    const QString wanted = login.trimmed();
    for (const B2BAccountRecord& account : m_accounts) {
        // E-mails match in any letter case, telephone numbers only exactly. Without the empty
        // check, a blank login would match an account registered without a telephone number.
        if (account.email.compare(wanted, Qt::CaseInsensitive) == 0
            || (!account.phone.isEmpty() && account.phone == wanted))
            return account;
    }
    return std::nullopt;
}

bool B2BPortalBook::addAccount(const QString& email, const QString& password)
{
    // The lookup covers telephone numbers too, so text equal to a stored number is refused as
    // well.
    if (findAccount(email))
        return false;
    B2BAccountRecord account;
    account.accountId = QStringLiteral("b2b-acc-%1").arg(m_nextAccount++);
    account.email = email.trimmed();
    account.password = password;
    m_accounts.append(account);
    return true;
}

B2BPortalBook::Tokens B2BPortalBook::issueTokens(const QString& accountId)
{
    Tokens tokens { freshToken("b2b-access-"), freshToken("b2b-refresh-") };
    // Earlier tokens of the account are left alone, so several sign-ins can be in force side by
    // side.
    m_accessTokens.insert(tokens.accessToken, accountId);
    m_refreshTokens.insert(tokens.refreshToken, accountId);
    return tokens;
}

std::optional<B2BPortalBook::Tokens> B2BPortalBook::renew(const QString& refreshToken)
{
    const auto it = m_refreshTokens.constFind(refreshToken);
    if (it == m_refreshTokens.constEnd())
        return std::nullopt;
    // The id is copied out first, because erasing the entry invalidates the iterator. Erasing
    // before issuing makes a refresh token work once.
    const QString accountId = *it;
    m_refreshTokens.erase(it);
    return issueTokens(accountId);
}

void B2BPortalBook::revokeRefreshToken(const QString& refreshToken) { m_refreshTokens.remove(refreshToken); }

std::optional<B2BAccountRecord> B2BPortalBook::accountForAccessToken(const QString& accessToken) const
{
    // A token is valid for as long as it is a key of this table.
    const auto it = m_accessTokens.constFind(accessToken);
    if (it == m_accessTokens.constEnd())
        return std::nullopt;
    for (const B2BAccountRecord& account : m_accounts) {
        if (account.accountId == *it)
            return account;
    }
    return std::nullopt;
}

int B2BPortalBook::expireAccessTokens()
{
    // Counted before the table is emptied, since the size is zero afterwards.
    const int count = int(m_accessTokens.size());
    m_accessTokens.clear();
    return count;
}

QStringList B2BPortalBook::bannerLines() const
{
    QStringList lines;
    for (const B2BAccountRecord& account : m_accounts) {
        QStringList suppliers;
        for (const B2BMembershipRecord& membership : account.memberships)
            suppliers << membership.supplierName + QStringLiteral(" ") + membership.linkStatus;
        lines << account.email + QStringLiteral("  (") + suppliers.join(QStringLiteral(", "))
                + QLatin1Char(')');
    }
    return lines;
}

} // namespace zantiro::standin

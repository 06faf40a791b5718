#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zantiro::standin {

// A supplier company a portal account is linked to.
struct B2BMembershipRecord {
    QString supplierTenantId;
    QString supplierName;
    QString customerCode;
    QString linkStatus; // PENDING, ACTIVE, SUSPENDED, REVOKED

    QJsonObject toJson() const;
};

// A customer account of the supplier portal; its password is the run's demo password or the
// one it registered with.
struct B2BAccountRecord {
    QString accountId;
    QString email;
    QString phone;
    QString displayName;
    QString password;
    QString status = QStringLiteral("ACTIVE");
    QList<B2BMembershipRecord> memberships;

    QJsonObject toJson() const;
};

// The portal's accounts and tokens, apart from the main server's sessions: the portal signs in
// with its own credentials and renews its own access tokens with refresh tokens.
class B2BPortalBook {
public:
    static constexpr char kDemoEmail[] = "achats@boutique-demo.example";

    // The demo customer with two active suppliers and a pending one; once per run.
    void seedDemo(const QString& demoPassword);

    // The portal account a company of the main server works as a customer with: the demo
    // company's is the demo customer.
    std::optional<B2BAccountRecord> accountForCompany(const QString& tenant) const;
    // A link's status changed by its supplier; false when the account has no such link.
    bool setLinkStatus(const QString& login, const QString& supplierTenantId, const QString& status);

    // A new link of an account; false when the account is unknown or already has one with that
    // supplier, whatever its status.
    bool addMembership(const QString& accountId, const B2BMembershipRecord& membership);

    // By e-mail or telephone number.
    std::optional<B2BAccountRecord> findAccount(const QString& login) const;
    // False when the e-mail is taken.
    bool addAccount(const QString& email, const QString& password);

    struct Tokens {
        QString accessToken;
        QString refreshToken;
    };
    Tokens issueTokens(const QString& accountId);
    // A fresh access token and a new refresh token for a valid refresh token; the old one is spent.
    std::optional<Tokens> renew(const QString& refreshToken);
    void revokeRefreshToken(const QString& refreshToken);
    // The account of a valid access token.
    std::optional<B2BAccountRecord> accountForAccessToken(const QString& accessToken) const;
    // The developer's switch: every access token issued so far stops being valid (the refresh
    // tokens still renew them). Returns how many were in force.
    int expireAccessTokens();

    static constexpr int kAccessTokenSeconds = 900;

    // What the start banner prints.
    QStringList bannerLines() const;

private:
    QList<B2BAccountRecord> m_accounts;
    QHash<QString, QString> m_accessTokens; // token → account id
    QHash<QString, QString> m_refreshTokens; // token → account id
    bool m_seeded = false;
    quint64 m_nextAccount = 1;
};

} // namespace zantiro::standin

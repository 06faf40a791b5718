#pragma once

#include <QString>

#include <optional>

namespace zantiro {

// The values of a company the settings page edits; each one left empty keeps the company's own.
struct CompanyChanges {
    std::optional<QString> addressLine {};
    std::optional<QString> city {};
    std::optional<QString> country {};
    std::optional<QString> email {};
    std::optional<QString> legalName {};
    std::optional<QString> name {};
    std::optional<QString> phoneNumber {};
    std::optional<QString> timezone {};
    std::optional<QString> vatNumber {};
    std::optional<QString> zip {};
};

// The signed-in company's identity record. Texts are "" when the server gave none, except the
// time zone, which is none until it is configured.
struct Company {
    qint64 id = 0;
    QString name;
    QString legalName;
    QString code; // carried through, never shown
    QString codeCompany; // shown as "Code société"
    QString email;
    QString phoneNumber;
    QString sectorType; // "FOOD", "RETAIL", ... or any other code
    QString vatNumber;
    QString addressLine;
    QString city;
    QString zip;
    QString country; // as typed ("TN", "France")
    std::optional<QString> timezone; // an IANA identifier
    QString logoKey; // an http(s) address or a path after the API base URL; "" for no logo
    bool active = true;

    // A copy with the given values. The server's own values (id, codes, sector, logo, active) stay,
    // and so does a configured time zone: no change clears it.
    Company copyWith(const CompanyChanges& changes) const;

    friend bool operator==(const Company&, const Company&) = default;
};

} // namespace zantiro

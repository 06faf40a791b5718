#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro {

// A supplier: the counterpart of every purchase document. The withholding values describe the
// supplier's default withholding tax type as the server sends it.
struct Fournisseur {
    std::optional<qint64> id; // absent until the supplier is created
    std::optional<QString> code;
    QString raisonSociale;
    std::optional<QString> matriculeFiscal;
    std::optional<QString> registreCommerce;
    std::optional<QString> email;
    std::optional<QString> phoneNumber;
    std::optional<QString> contactNom;
    std::optional<QString> description;
    std::optional<bool> active; // absent counts as active wherever it is shown or edited
    std::optional<qint64> withholdingTaxTypeId;
    std::optional<QString> withholdingTaxCode;
    std::optional<QString> withholdingTaxLabel;
    std::optional<double> withholdingTaxRate; // a fraction: 0.015 is 1.5 %

    bool isActive() const { return active.value_or(true); }
    // The name as every page shows it, and "code - name" as pickers and headers do (the one
    // present alone): through shownField, so a direction control of the server's never turns
    // what follows it.
    QString shownName() const;
    QString shownLabel() const;

    // The body the supplier routes take: every member but the withholding code, label and rate,
    // absent values as null, "withholdingTaxTypeId" only when there is one.
    QJsonObject toJson() const;

    // Two suppliers are the same when they carry the same id; one without id is only itself.
    bool operator==(const Fournisseur& other) const { return this == &other || (id && id == other.id); }
};

} // namespace zantiro

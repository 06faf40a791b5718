#pragma once

#include <QString>

namespace zantiro {

// A withholding tax type: a named rate withheld from what the company pays a supplier.
struct WithholdingTaxType {
    qint64 id = 0; // 0 for a type not yet created
    QString code;
    QString label;
    double rate = 0; // a fraction: 0.015 is 1.5 %
    bool active = true;

    // The label, then the rate as a percentage with 2 decimals: "Honoraires (1.50%)".
    QString displayLabel() const;
    // The rate as a percentage with 2 decimals: "1.50%".
    QString rateLabel() const;

    // Two types are the same option when their ids are equal.
    bool operator==(const WithholdingTaxType& other) const { return id == other.id; }
};

} // namespace zantiro

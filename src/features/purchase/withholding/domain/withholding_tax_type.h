#pragma once

#include <QJsonObject>
#include <QString>

namespace zantiro {

// A withholding tax type a supplier's payments may carry.
struct WithholdingTaxType {
    qint64 id = 0;
    QString code;
    QString label;
    double rate = 0; // a fraction: 0.015 is 1.5 %
    bool active = true;

    // The label, then the rate as a percentage with 2 decimals: "Honoraires (1.50%)".
    QString displayLabel() const;

    // Lenient: "id" 0, texts empty, "rate" 0 when absent or unreadable, "active" true when absent.
    static WithholdingTaxType fromJson(const QJsonObject& json);

    // Two types are the same option when their ids are equal.
    bool operator==(const WithholdingTaxType& other) const { return id == other.id; }
};

} // namespace zantiro

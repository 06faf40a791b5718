#pragma once

#include "features/purchase/withholding/domain/withholding_tax_type.h"

#include <QJsonObject>

#include <optional>

namespace zantiro {

// A withholding tax type as it travels.
struct WithholdingTaxTypeModel {
    std::optional<qint64> id;
    QString code;
    QString label;
    double rate = 0;
    bool active = true;

    // "id" an integer or null and "active" a boolean or null, else a JsonTypeError; texts as their
    // text form, "" when missing; "rate" leniently (a decimal comma read, 0 when it does not read).
    static WithholdingTaxTypeModel fromJson(const QJsonObject& json);
    // The id always set, so a new type travels with "id" 0.
    static WithholdingTaxTypeModel fromEntity(const WithholdingTaxType& type);

    // "id" only when set, then "code", "label", "rate", "active".
    QJsonObject toJson() const;
    WithholdingTaxType toEntity() const;
};

} // namespace zantiro

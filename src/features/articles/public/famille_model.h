#pragma once

#include "features/articles/public/famille.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro {

// A family as the families resource answers it; code, name and flag may be absent.
struct FamilleModel {
    qint64 id = 0;
    std::optional<QString> code;
    std::optional<QString> name;
    std::optional<bool> active;
    std::optional<QString> imageUrl;

    // Strict: a numeric "id" is required (a fraction is cut), a member of another type fails.
    static FamilleModel fromJson(const QJsonObject& json);
    // Every key written, absent values as null.
    QJsonObject toJson() const;
    Famille toEntity() const;
    static FamilleModel fromEntity(const Famille& famille);

    bool operator==(const FamilleModel&) const = default;
};

} // namespace zantiro

#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro {

struct ReferenceCategory {
    QString code;
    QString name;
    bool operator==(const ReferenceCategory&) const = default;
};

// A product the shared reference catalogue knows, as far as the article editor reads it.
struct ReferenceProductModel {
    QString name;
    std::optional<QString> brandName;
    std::optional<ReferenceCategory> category;

    // Lenient: absent texts are empty, a category that is not an object is none.
    static ReferenceProductModel fromJson(const QJsonObject& json);
    bool operator==(const ReferenceProductModel&) const = default;
};

} // namespace zantiro

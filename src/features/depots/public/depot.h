#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro {

// A place where stock is held.
struct Depot {
    qint64 id = 0;
    QString name;
    std::optional<QString> code;
    std::optional<bool> active;

    // For documents that embed a warehouse: the name may come as "libelle".
    static Depot fromJson(const QJsonObject& json);
    // Absent members are written as null.
    QJsonObject toJson() const;

    // The name as every page shows it: through shownField, so a direction control of the
    // server's never turns what follows it.
    QString shownName() const;

    bool operator==(const Depot&) const = default;
};

} // namespace zantiro

#pragma once

#include <QJsonObject>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace zantiro {

// One entry of a company's reference list (a warehouse, a client, a brand...), as a picker lists it.
struct RefItem {
    qint64 id = 0;
    // The title of the entry and, once chosen, the chip's text: "D01 · Dépôt central".
    QString label;
    // Only when the entity has both a code and a name: the entry's subtitle.
    std::optional<QString> code;

    // Read from a master-data record of any kind: its code and the first name-like member set.
    static RefItem fromErp(const QJsonObject& json);

    // The same entity: equal ids.
    bool operator==(const RefItem& other) const { return id == other.id; }
};

inline size_t qHash(const RefItem& item, size_t seed = 0) { return ::qHash(item.id, seed); }

} // namespace zantiro

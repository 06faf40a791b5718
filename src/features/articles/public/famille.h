#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro {

// A product family (the server calls it a category).
struct Famille {
    qint64 id = 0; // 0 for a family not yet created
    QString code;
    QString name;
    bool active = false;
    std::optional<QString> imageUrl; // absolute, or a path under the API base URL

    // The family embedded in an article answer: a numeric "id" is required (a fraction is cut);
    // absent texts are empty, an absent flag is false.
    static Famille fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString toString() const;

    // Families are the same family when their ids are.
    friend bool operator==(const Famille& a, const Famille& b) { return a.id == b.id; }
};

} // namespace zantiro

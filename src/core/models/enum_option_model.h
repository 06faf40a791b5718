#pragma once

#include <QJsonObject>
#include <QString>

namespace zantiro {

// One option of a server enumeration: the code sent back and the label shown.
struct EnumOptionModel {
    QString value;
    QString label;

    // Each member in its text form; absent or null gives an empty text.
    static EnumOptionModel fromJson(const QJsonObject& json);
    bool operator==(const EnumOptionModel&) const = default;
};

} // namespace zantiro

#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <utility>

namespace zantiro::b2b {

// A JSON object written with its keys in the order given (QJsonObject sorts them), compact UTF-8.
class OrderedJsonObject {
public:
    OrderedJsonObject& add(const QString& key, const QJsonValue& value)
    {
        m_members.append({ key, value });
        return *this;
    }
    QByteArray toJson() const;

private:
    QList<std::pair<QString, QJsonValue>> m_members;
};

} // namespace zantiro::b2b

#include "features/b2b_portal/data/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zantiro::b2b {

namespace {

// One value in compact JSON: QJsonDocument writes only objects and arrays, so the value is
// wrapped and the brackets taken off.
QByteArray compactJson(const QJsonValue& value)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

QByteArray OrderedJsonObject::toJson() const
{
    QByteArray out("{");
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        if (i > 0)
            out += ',';
        out += compactJson(m_members[i].first) + ':' + compactJson(m_members[i].second);
    }
    out += '}';
    return out;
}

} // namespace zantiro::b2b

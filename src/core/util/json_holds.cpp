#include "core/util/json_holds.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace zantiro {

bool jsonHolds(const QJsonValue& stored, const QJsonValue& sent, const QStringList& serverFilled)
{
    if (sent.isNull() || sent.isUndefined())
        return stored.isNull() || stored.isUndefined();
    if (sent.isDouble())
        return stored.isDouble() && std::abs(stored.toDouble() - sent.toDouble()) < 1e-6;
    if (sent.isObject()) {
        if (!stored.isObject())
            return false;
        const QJsonObject held = stored.toObject();
        const QJsonObject asSent = sent.toObject();
        for (auto it = asSent.constBegin(); it != asSent.constEnd(); ++it) {
            if (it.value().isNull() && serverFilled.contains(it.key()))
                continue;
            if (!jsonHolds(held.value(it.key()), it.value(), serverFilled))
                return false;
        }
        return true;
    }
    if (sent.isArray()) {
        if (!stored.isArray())
            return false;
        const QJsonArray held = stored.toArray();
        const QJsonArray asSent = sent.toArray();
        if (held.size() != asSent.size())
            return false;
        for (qsizetype i = 0; i < asSent.size(); ++i)
            if (!jsonHolds(held.at(i), asSent.at(i), serverFilled))
                return false;
        return true;
    }
    return stored == sent;
}

} // namespace zantiro

/*
 * Compares JSON the server stored with JSON that was sent. jsonHolds looks one way: what was sent
 * must be found in the stored value, and extra stored members are ignored. jsonSame first strips
 * the members the server filled in, then checks both ways, so other extras count as differences.
 * Names in serverFilled apply at every depth.
 */
#include "core/util/json_holds.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <cmath>

namespace zantiro {

namespace {

// What a writer sends for a member it leaves to the server.
bool noValue(const QJsonValue& value)
{
    return value.isNull() || value.isUndefined() || (value.isString() && value.toString().isEmpty());
}

} // namespace

bool jsonHolds(const QJsonValue& stored, const QJsonValue& sent, const QStringList& serverFilled)
{
    // A missing member reads as undefined, so a sent null matches either a stored null or no
    // member.
    if (sent.isNull() || sent.isUndefined())
        return stored.isNull() || stored.isUndefined();
    // The tolerance absorbs rounding: 12.3 matches 12.3000001 but not 12.30001.
    if (sent.isDouble())
        return stored.isDouble() && std::abs(stored.toDouble() - sent.toDouble()) < 1e-6;
    if (sent.isObject()) {
        if (!stored.isObject())
            return false;
        const QJsonObject held = stored.toObject();
        const QJsonObject asSent = sent.toObject();
        for (auto it = asSent.constBegin(); it != asSent.constEnd(); ++it) {
            // Left to the server, so whatever it stored is accepted.
            if (noValue(it.value()) && serverFilled.contains(it.key()))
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
        // Arrays must agree in length and order, so [1, 2] does not hold [2, 1].
        if (held.size() != asSent.size())
            return false;
        for (qsizetype i = 0; i < asSent.size(); ++i)
            if (!jsonHolds(held.at(i), asSent.at(i), serverFilled))
                return false;
        return true;
    }
    return stored == sent;
}

namespace {

// Drops from `stored` the server's members that `sent` has no value for, at any depth (an array's
// elements pairwise).
QJsonValue withoutFilled(const QJsonValue& stored, const QJsonValue& sent, const QStringList& serverFilled)
{
    if (stored.isObject() && sent.isObject()) {
        QJsonObject kept = stored.toObject();
        const QJsonObject asSent = sent.toObject();
        // keys() returns a separate list, so members can be removed or replaced during the loop.
        for (const QString& name : kept.keys()) {
            const QJsonValue given = asSent.value(name);
            // A name absent from what was sent has no value either: with "id" in the list, a
            // stored {"a":1,"id":7} against {"a":1} becomes {"a":1}.
            if (serverFilled.contains(name) && noValue(given))
                kept.remove(name);
            else
                kept.insert(name, withoutFilled(kept.value(name), given, serverFilled));
        }
        return kept;
    }
    if (stored.isArray() && sent.isArray()) {
        QJsonArray kept = stored.toArray();
        const QJsonArray asSent = sent.toArray();
        // Stored elements beyond the sent length are kept, so the length check in jsonHolds still
        // sees the difference.
        for (qsizetype i = 0; i < kept.size() && i < asSent.size(); ++i)
            kept.replace(i, withoutFilled(kept.at(i), asSent.at(i), serverFilled));
        return kept;
    }
    return stored;
}

} // namespace

bool jsonSame(const QJsonValue& stored, const QJsonValue& sent, const QStringList& serverFilled)
{
    const QJsonValue held = withoutFilled(stored, sent, serverFilled);
    // The reverse check catches extras: a stored {"a":1,"b":2} against {"a":1} fails on "b",
    // though an extra null member would pass.
    return jsonHolds(held, sent, serverFilled) && jsonHolds(sent, held);
}

} // namespace zantiro

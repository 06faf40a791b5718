/*
 * Turns the stored session record into a numeric id. The record's text is parsed as JSON, its "id"
 * goes through one strict conversion, and a failure at either step gives an empty optional. The
 * requiring variant turns that empty result into an exception.
 */
#include "core/session/signed_in_user.h"

#include "core/platform/preferences.h"
#include "core/session/session_service.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace zantiro {

namespace {

std::optional<qint64> positiveWholeNumber(const QJsonValue& value)
{
    if (value.isDouble()) {
        // A whole number equals its own floor: 42.0 gives 42, while 42.5 has floor 42 and is
        // refused.
        const double number = value.toDouble();
        // 2^53: beyond it a double no longer holds every whole number.
        if (!std::isfinite(number) || number != std::floor(number) || number < 1
            || number > 9007199254740992.0)
            return std::nullopt;
        return static_cast<qint64>(number);
    }
    if (value.isString()) {
        bool ok = false;
        // The whole text must parse: " 42 " gives 42, but "42.0" and a number too large for qint64
        // leave ok false.
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        if (ok && number >= 1)
            return number;
    }
    return std::nullopt;
}

} // namespace

NoSignedInUserError::NoSignedInUserError()
    : std::runtime_error(message().toStdString())
{
}

QString NoSignedInUserError::message()
{
    return QStringLiteral("Utilisateur connecté inconnu : reconnectez-vous.");
}

std::optional<qint64> signedInUserId(const Preferences& preferences)
{
    const std::optional<QString> record = preferences.getString(SessionService::kUser);
    if (!record)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(record->toUtf8());
    if (!document.isObject())
        return std::nullopt;
    return positiveWholeNumber(document.object().value(QStringLiteral("id")));
}

qint64 requireSignedInUserId(const Preferences& preferences)
{
    const std::optional<qint64> id = signedInUserId(preferences);
    if (!id)
        throw NoSignedInUserError();
    return *id;
}

} // namespace zantiro

/*
 * Turns a server's error body into one value and that value into a sentence for the user.
 * fromJson() settles which JSON object describes the error and fills the members, with the top
 * level filling the gaps. toUserMessage() then picks the first text that applies, from a fixed
 * sentence for the status down to a line made of status, code and title. The members have no
 * setters; copyWith() builds a new error instead.
 */
#include "core/network/api_error.h"

#include "core/network/transport_error.h"
#include "core/util/json_read.h"

#include <QJsonArray>
#include <QStringList>

namespace zantiro {

ApiError::ApiError(std::optional<QString> type, std::optional<QString> title, std::optional<int> status,
    std::optional<QString> detail, std::optional<QString> code, std::optional<QString> path)
    : m_type(std::move(type))
    , m_title(std::move(title))
    , m_status(status)
    , m_detail(std::move(detail))
    , m_code(std::move(code))
    , m_path(std::move(path))
{
    // Built once, after the members it reads: what() hands out a pointer into this string and may
    // not throw, so it cannot format on demand.
    m_what = toString().toStdString();
}

ApiError ApiError::fromJson(const QJsonObject& json, const std::optional<QString>& path)
{
    const QJsonObject& top = json;
    QJsonObject inner = top;
    const QJsonValue error = top.value(QLatin1StringView("error"));
    const QJsonValue errors = top.value(QLatin1StringView("errors"));
    // An "error" object wins over an "errors" list, of which only the first entry is read. With
    // neither, inner stays the top level and both lookups read the same object.
    if (error.isObject()) {
        inner = error.toObject();
    } else if (errors.isArray() && !errors.toArray().isEmpty() && errors.toArray().first().isObject()) {
        inner = errors.toArray().first().toObject();
    }

    // Inner member first, the top level as fallback.
    auto text = [&](const QString& key) -> std::optional<QString> {
        if (std::optional<QString> v = json::optText(inner, key))
            return v;
        return json::optText(top, key);
    };
    std::optional<int> status;
    if (std::optional<qint64> s = json::optInt(inner, QStringLiteral("status")))
        status = json::narrowed<int>(*s, QStringLiteral("status"));
    else if (std::optional<qint64> t = json::optInt(top, QStringLiteral("status")))
        status = json::narrowed<int>(*t, QStringLiteral("status"));

    // Nesting counts before the name: a "message" of the inner object wins over a "detail" at the
    // top level.
    std::optional<QString> detail = json::optText(inner, QStringLiteral("detail"));
    if (!detail)
        detail = json::optText(inner, QStringLiteral("message"));
    if (!detail)
        detail = json::optText(top, QStringLiteral("detail"));
    if (!detail)
        detail = json::optText(top, QStringLiteral("message"));

    // The caller's path serves only when the body names none.
    std::optional<QString> errorPath = text(QStringLiteral("path"));
    if (!errorPath)
        errorPath = path;

    return ApiError(text(QStringLiteral("type")), text(QStringLiteral("title")), status, detail,
        text(QStringLiteral("code")), errorPath);
}

ApiError ApiError::copyWith(std::optional<int> status) const
{
    // No argument keeps the present status, so a copy cannot clear it.
    return ApiError(m_type, m_title, status ? status : m_status, m_detail, m_code, m_path);
}

QString ApiError::_stripCodePrefix(const QString& text) const
{
    // With an empty code the prefix would be the bare separator, cut from any text that starts
    // with it.
    if (!m_code || m_code->isEmpty())
        return text;
    // Accepts the colon with or without the French space before it: for code "E42", "E42 : Stock
    // insuffisant" becomes "Stock insuffisant".
    for (const QString& sep : { QStringLiteral(": "), QStringLiteral(" : ") }) {
        const QString prefix = *m_code + sep;
        if (text.startsWith(prefix, Qt::CaseSensitive))
            return text.mid(prefix.size()).trimmed();
    }
    return text;
}

QString ApiError::toUserMessage() const
{
    // Tested first, so the server's own detail is not shown for a 403.
    if (m_status == 403)
        return QStringLiteral("Vous n'avez pas l'autorisation d'effectuer cette action.");
    if (const std::optional<QString> transport = transportFailureUserText(m_code, m_status))
        return *transport;
    // Trimmed before the strip, as the code is looked for at the very start of the text.
    const QString cleaned = _stripCodePrefix(m_detail.value_or(QString()).trimmed());
    if (m_status == 409) {
        if (!cleaned.isEmpty())
            return cleaned;
        return QStringLiteral("Ce document a été modifié ou déjà traité. Veuillez rafraîchir la page.");
    }
    if (!cleaned.isEmpty())
        return cleaned;

    // Without a detail, shows what is known: status 500, code "E42" and title "Erreur" give "[500]
    // E42 Erreur".
    QStringList parts;
    if (m_status)
        parts << QStringLiteral("[%1]").arg(*m_status);
    if (m_code && !m_code->isEmpty())
        parts << *m_code;
    if (m_title && !m_title->trimmed().isEmpty())
        parts << m_title->trimmed();
    if (parts.isEmpty())
        return QStringLiteral("Une erreur est survenue.");
    return parts.join(QLatin1Char(' '));
}

QString ApiError::toString() const
{
    auto orNull = [](const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); };
    // All values go into a single arg() call, which substitutes in one pass: a "%1" inside a
    // detail stays as it is.
    return QStringLiteral("ApiError(status=%1, code=%2, title=%3, detail=%4, path=%5)")
        .arg(m_status ? QString::number(*m_status) : QStringLiteral("null"), orNull(m_code), orNull(m_title),
            orNull(m_detail), orNull(m_path));
}

} // namespace zantiro

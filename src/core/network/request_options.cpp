/*
 * Turns a request's fields into the text that is sent or logged, and answers questions about its
 * address. urlText joins base URL and path and appends what encodeQuery builds; uri parses that
 * result, and the debug output passes it through redactedPath. The origin checks compare parsed
 * URLs rather than text, so letter case and a spelled-out default port make no difference. Nothing
 * here changes the request.
 */
#include "core/network/request_options.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QLocale>
#include <QUrlQuery>

namespace zantiro {

namespace {

bool startsWithScheme(const QString& text, QLatin1StringView scheme)
{
    return text.size() > scheme.size() && text.startsWith(scheme, Qt::CaseInsensitive)
        && text.at(scheme.size()) == QLatin1Char(':');
}

QString queryText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        // The fewest digits that read back as the same double: 0.1 gives "0.1", not a long tail of
        // digits. A float is widened first and may show more digits.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    default:
        return value.toString();
    }
}

void appendItem(QString& out, const QString& name, const QVariant& value)
{
    // Only null values are dropped; an empty text is still written, as "name=".
    if (!value.isValid() || value.isNull())
        return;
    // Depends on what was written, not on the position in the list, so a skipped first item leaves
    // no leading "&".
    if (!out.isEmpty())
        out += QLatin1Char('&');
    out += QString::fromLatin1(QUrl::toPercentEncoding(name)) % QLatin1Char('=')
        % QString::fromLatin1(QUrl::toPercentEncoding(queryText(value)));
}

bool looksSecret(const QString& name)
{
    // The first three words match anywhere, so "accessToken" is masked, while "pwd" must be the
    // whole name.
    const QString n = name.toLower();
    return n.contains(QLatin1StringView("password")) || n.contains(QLatin1StringView("token"))
        || n.contains(QLatin1StringView("secret")) || n == QLatin1StringView("pwd");
}

} // namespace

bool isCredentialHeader(QByteArrayView name)
{
    for (QByteArrayView h : kCredentialHeaders) {
        if (HttpHeaders::sameName(h, name))
            return true;
    }
    return false;
}

QByteArray RequestData::toBytes() const
{
    if (const auto* json = std::get_if<QJsonValue>(&m_value)) {
        if (json->isObject())
            return QJsonDocument(json->toObject()).toJson(QJsonDocument::Compact);
        if (json->isArray())
            return QJsonDocument(json->toArray()).toJson(QJsonDocument::Compact);
        // A document cannot hold a bare scalar: write it inside an array and strip the brackets.
        const QByteArray wrapped = QJsonDocument(QJsonArray { *json }).toJson(QJsonDocument::Compact);
        // For the number 5 the array is "[5]", three bytes, and mid(1, 1) leaves "5".
        return wrapped.mid(1, wrapped.size() - 2);
    }
    if (const auto* text = std::get_if<QString>(&m_value))
        return text->toUtf8();
    if (const auto* bytes = std::get_if<QByteArray>(&m_value))
        return *bytes;
    return {};
}

QString encodeQuery(const QueryParameters& query)
{
    QString out;
    for (const auto& [name, value] : query) {
        if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
            // Each item passes the null check on its own: ids with 1, null, 3 gives "ids=1&ids=3",
            // and an empty list gives nothing.
            for (const QVariant& item : value.toList())
                appendItem(out, name, item);
        } else {
            appendItem(out, name, value);
        }
    }
    return out;
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    const QString scheme = a.scheme().toLower();
    if (scheme != b.scheme().toLower() || a.host().compare(b.host(), Qt::CaseInsensitive) != 0)
        return false;
    const int defaultPort = scheme == QLatin1StringView("https") ? 443 : 80;
    return a.port(defaultPort) == b.port(defaultPort);
}

bool RequestOptions::isAbsolute() const
{
    // Most requests name a path: asked by several links of each request.
    if (path.startsWith(QLatin1Char('/')))
        return false;
    return startsWithScheme(path, QLatin1StringView("http"))
        || startsWithScheme(path, QLatin1StringView("https"));
}

QString RequestOptions::urlText() const
{
    QString url = isAbsolute() ? path : baseUrl + path;
    if (!queryParameters.isEmpty()) {
        const QString query = encodeQuery(queryParameters);
        // The path may bring its own query: "/a?x=1" with y=2 becomes "/a?x=1&y=2". When every
        // value was null the query is empty and no stray "?" is added.
        if (!query.isEmpty())
            url += (url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + query;
    }
    return url;
}

QUrl RequestOptions::uri() const { return QUrl(urlText(), QUrl::TolerantMode); }

QString RequestOptions::uriPath() const
{
    // Joined without queryParameters; a query written in the path itself is dropped by path().
    QString text = isAbsolute() ? path : baseUrl + path;
    return QUrl(text, QUrl::TolerantMode).path(QUrl::FullyEncoded);
}

bool RequestOptions::targetsBaseOrigin() const
{
    if (!isAbsolute())
        return true;
    return sameOrigin(QUrl(path, QUrl::TolerantMode), QUrl(baseUrl, QUrl::TolerantMode));
}

bool RequestOptions::acceptsStatus(int status) const
{
    // The caller's validator replaces the 200 to 299 rule entirely, so it must also accept the
    // ordinary successes it wants.
    if (validateStatus)
        return validateStatus(status);
    return status >= 200 && status < 300;
}

QString redactedPath(const QString& path)
{
    const qsizetype mark = path.indexOf(QLatin1Char('?'));
    const bool hasUserInfo = path.contains(QLatin1Char('@'));
    // Neither a query nor user info can be present, so the common path skips the parsing.
    if (mark < 0 && !hasUserInfo)
        return path;
    QUrl url(path, QUrl::TolerantMode);
    if (!url.isValid())
        return path;
    bool changed = false;
    if (!url.userInfo().isEmpty()) {
        url.setUserInfo(QStringLiteral("***"));
        changed = true;
    }
    if (url.hasQuery()) {
        QUrlQuery query(url);
        // Values stay encoded as they were; only the name is decoded for the test, so "%74oken" is
        // recognised as "token". "/a?token=abc&x=1" becomes "/a?token=***&x=1".
        QList<std::pair<QString, QString>> items = query.queryItems(QUrl::FullyEncoded);
        for (auto& [name, value] : items) {
            if (looksSecret(QUrl::fromPercentEncoding(name.toLatin1()))) {
                value = QStringLiteral("***");
                changed = true;
            }
        }
        query.setQueryItems(items);
        url.setQuery(query);
    }
    // Gives back the caller's own text, not QUrl's re-encoded form of it.
    if (!changed)
        return path;
    // A relative path stays relative.
    return url.toString(QUrl::FullyEncoded);
}

QDebug operator<<(QDebug debug, const RequestOptions& options)
{
    // Restores the caller's spacing on return, which nospace() would otherwise leave switched off.
    const QDebugStateSaver saver(debug);
    debug.nospace() << options.method.constData() << ' ' << redactedPath(options.urlText());
    return debug;
}

} // namespace zantiro

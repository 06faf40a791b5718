/*
 * Ties each idempotency key to a SHA-256 digest of the first request seen with it, and refuses a
 * different request under that key. bind looks the trimmed key up in a map of digests. A list
 * holds the same keys in order of arrival, so both must change together.
 */
#include "core/network/key_bindings.h"

#include "core/network/write_intent.h"

#include <QCryptographicHash>

namespace zantiro {

QByteArray KeyBindings::printOf(const RequestOptions& options)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(options.method.toUpper());
    // The zero byte marks where a part ends: without it, "PUT" then "a" would hash like "PU" then
    // "Ta".
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(options.urlText().toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(options.data.toBytes());
    return hash.result();
}

std::optional<TransportError> KeyBindings::bind(const RequestOptions& options)
{
    const QString key = QString::fromUtf8(options.headers.value(kIdempotencyKeyHeader)).trimmed();
    if (key.isEmpty())
        return std::nullopt;
    const QByteArray print = printOf(options);
    const auto it = m_prints.constFind(key);
    if (it == m_prints.cend()) {
        m_prints.insert(key, print);
        m_order.append(key);
        // Oldest first: key 4097 pushes out key 1, which could then be bound afresh.
        while (m_order.size() > kKept)
            m_prints.remove(m_order.takeFirst());
        return std::nullopt;
    }
    if (*it == print)
        return std::nullopt;
    const QString words = QStringLiteral(
        "Demande non envoyée : sa clé d'idempotence a déjà servi pour une autre demande, dont "
        "l'issue doit être connue d'abord.");
    return TransportError(TransportErrorKind::unknown, words, options, std::nullopt,
        ApiError(
            std::nullopt, std::nullopt, std::nullopt, words, QString(kKeyReusedCode), options.uriPath()));
}

} // namespace zantiro

/*
 * Builds a multipart/form-data body in memory. addField and addFile store each part as finished
 * header text and raw bytes, and body joins them with the boundary. That boundary is set at
 * construction, so contentType and body name the same one.
 */
#include "core/network/multipart_form.h"

#include "core/network/write_intent.h"

#include <QCryptographicHash>
#include <QUuid>

namespace zantiro {

namespace {

QByteArray escaped(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // A bare quote would end the quoted name early, and CR or LF the header line: a"b goes out as
    // a%22b.
    bytes.replace('"', "%22");
    bytes.replace('\r', "%0D");
    bytes.replace('\n', "%0A");
    return bytes;
}

} // namespace

MultipartForm::MultipartForm(QByteArray boundary)
    : m_boundary(boundary.isEmpty()
            ? QByteArrayLiteral("zantiro-") + QUuid::createUuid().toByteArray(QUuid::Id128)
            : std::move(boundary))
{
}

MultipartForm MultipartForm::forKey(const IdempotencyKey& key)
{
    // Without this test, all writes with an empty key would share one boundary.
    if (key.isEmpty())
        return MultipartForm();
    // A digest of the key, not the key: the boundary shows in the body the server may store.
    return MultipartForm(QByteArrayLiteral("zantiro-")
        + QCryptographicHash::hash(key.value.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

void MultipartForm::addField(const QString& name, const QString& value)
{
    m_parts.append({ QByteArrayLiteral("Content-Disposition: form-data; name=\"") + escaped(name) + '"',
        value.toUtf8() });
}

void MultipartForm::addFile(
    const QString& name, const QString& fileName, const QByteArray& bytes, const QByteArray& contentType)
{
    QByteArray headers = QByteArrayLiteral("Content-Disposition: form-data; name=\"") + escaped(name)
        + QByteArrayLiteral("\"; filename=\"") + escaped(fileName) + '"';
    // No line break at the end: body adds the one that closes the headers and the blank line.
    if (!contentType.isEmpty())
        headers += QByteArrayLiteral("\r\nContent-Type: ") + contentType;
    m_parts.append({ headers, bytes });
}

QByteArray MultipartForm::contentType() const
{
    return QByteArrayLiteral("multipart/form-data; boundary=") + m_boundary;
}

QByteArray MultipartForm::body() const
{
    QByteArray out;
    for (const Part& part : m_parts)
        out += "--" + m_boundary + "\r\n" + part.headers + "\r\n\r\n" + part.bytes + "\r\n";
    // The trailing dashes end the form; without parts, this line is the whole body.
    out += "--" + m_boundary + "--\r\n";
    return out;
}

} // namespace zantiro

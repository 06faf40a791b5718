/*
 * Splits a multipart/form-data body into its parts by searching for the boundary named in the
 * Content-Type header. Parsing stops at the closing delimiter or at the first part that is cut
 * short, and the parts read until then are returned.
 */
#include "standin/multipart.h"

#include <QRegularExpression>

namespace zantiro::standin {

namespace {

QByteArray boundaryOf(const QByteArray& contentType)
{
    static const QRegularExpression boundary(QStringLiteral("boundary=\"?([^\";]+)\"?"));
    if (!contentType.startsWith("multipart/form-data"))
        return {};
    const QRegularExpressionMatch match = boundary.match(QString::fromLatin1(contentType));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

std::optional<QString> parameter(const QByteArray& disposition, const char* name)
{
    // The name must follow the start or a ";", which keeps a search for "name" from matching
    // inside "filename". An absent parameter gives none, while an empty quoted value gives an
    // empty string.
    const QRegularExpression value(QStringLiteral("(?:^|;)\\s*%1=\"([^\"]*)\"").arg(QLatin1String(name)));
    const QRegularExpressionMatch match = value.match(QString::fromUtf8(disposition));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

} // namespace

QList<FormPart> formParts(const HttpRequest& request)
{
    const QByteArray boundary = boundaryOf(request.header("Content-Type"));
    if (boundary.isEmpty())
        return {};
    const QByteArray delimiter = "--" + boundary;
    QList<FormPart> parts;
    qsizetype at = request.body.indexOf(delimiter);
    while (at >= 0) {
        const qsizetype start = at + delimiter.size();
        // The boundary followed by "--" closes the body.
        if (request.body.mid(start, 2) == "--")
            break;
        const qsizetype headersStart = start + 2; // after CRLF
        const qsizetype headersEnd = request.body.indexOf("\r\n\r\n", headersStart);
        const qsizetype next = request.body.indexOf(QByteArray("\r\n" + delimiter), headersEnd);
        if (headersEnd < 0 || next < 0)
            break;
        FormPart part;
        for (const QByteArray& line : request.body.mid(headersStart, headersEnd - headersStart).split('\n')) {
            const QByteArray header = line.trimmed();
            if (header.toLower().startsWith("content-disposition:")) {
                part.name = parameter(header, "name").value_or(QString());
                part.fileName = parameter(header, "filename");
            } else if (header.toLower().startsWith("content-type:")) {
                part.contentType = header.mid(header.indexOf(':') + 1).trimmed();
            }
        }
        // The CRLF before the next delimiter belongs to the delimiter, so it is not part of the
        // data.
        part.data = request.body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(part);
        // Skips that CRLF, so the position is again on the "--" of a delimiter, as after the first
        // search.
        at = next + 2;
    }
    return parts;
}

std::optional<FormPart> formPart(const QList<FormPart>& parts, const QString& name)
{
    for (const FormPart& part : parts) {
        if (part.name == name)
            return part;
    }
    return std::nullopt;
}

} // namespace zantiro::standin

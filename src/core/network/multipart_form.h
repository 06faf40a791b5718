#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace zantiro {

struct IdempotencyKey;

// A multipart/form-data body: text fields and files, in the order added. Names and file names are
// escaped as browsers do (quote, CR and LF percent-encoded), so a hostile file name cannot add
// headers or parts of its own.
class MultipartForm {
public:
    // No boundary: a random one.
    explicit MultipartForm(QByteArray boundary = {});
    // The boundary drawn from the write's key, so that every attempt under that key sends the same
    // bytes (a server binds a key to its request); a random one without a key.
    static MultipartForm forKey(const IdempotencyKey& key);

    void addField(const QString& name, const QString& value);
    // An empty content type sends the part without one.
    void addFile(const QString& name, const QString& fileName, const QByteArray& bytes,
        const QByteArray& contentType = QByteArrayLiteral("application/octet-stream"));

    // "multipart/form-data; boundary=...", the request's Content-Type.
    QByteArray contentType() const;
    QByteArray body() const;

private:
    struct Part {
        QByteArray headers;
        QByteArray bytes;
    };

    QByteArray m_boundary;
    QList<Part> m_parts;
};

} // namespace zantiro

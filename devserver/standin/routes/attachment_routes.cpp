/*
 * Stores, lists, downloads, renames and removes documents attached to business records, each
 * record being named by an entity type and an id. The handlers share one AttachmentBook, taken at
 * registration and held by reference, so it must live as long as the routes. Uploads arrive as
 * multipart forms: filePart finds the document, storedType settles its content type, and the book
 * keeps the bytes. The upload route also holds a small memory of names it has already refused, for
 * the demo failures.
 */
#include "standin/books/attachment_book.h"
#include "standin/multipart.h"
#include "standin/routes/routes.h"
#include "standin/standin_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSet>

#include <memory>

namespace zantiro::standin {

namespace {

// What a server would store as the type: the usual ones by extension, else the part's own.
QByteArray storedType(const FormPart& file)
{
    // The extension wins over the type sent with the part and case does not matter, so "SCAN.PDF"
    // becomes application/pdf even when it was sent as plain text.
    const QString name = file.fileName.value_or(QString()).toLower();
    if (name.endsWith(QLatin1String(".pdf")))
        return "application/pdf";
    if (name.endsWith(QLatin1String(".png")))
        return "image/png";
    if (name.endsWith(QLatin1String(".jpg")) || name.endsWith(QLatin1String(".jpeg")))
        return "image/jpeg";
    // The generic type says nothing about the content, so it is stored as empty. The content route
    // puts application/octet-stream back when it sends the bytes.
    return file.contentType == "application/octet-stream" ? QByteArray() : file.contentType;
}

QJsonArray toArray(const AttachmentBook& book, const QList<AttachmentBook::Version>& versions)
{
    QJsonArray out;
    for (const AttachmentBook::Version& version : versions)
        out.append(book.toJson(version));
    return out;
}

Answer attachmentBadRequest(const QString& detail)
{
    return Answer::problem(400, QStringLiteral("Bad Request"), detail);
}
Answer attachmentNotFound()
{
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Pièce jointe introuvable"));
}

std::optional<FormPart> filePart(const HttpRequest& request)
{
    std::optional<FormPart> file = formPart(formParts(request), QStringLiteral("file"));
    // A "file" field without a file name counts as missing. Callers rely on this when they
    // dereference fileName without a check of their own.
    if (!file || !file->fileName)
        return std::nullopt;
    return file;
}

} // namespace

void registerAttachmentRoutes(StandinServer& server)
{
    const QString kBase = QStringLiteral("/api/attachments");
    AttachmentBook& book = server.book<AttachmentBook>();

    server.route("GET", kBase, [&book](const HttpRequest& request) {
        bool ok = false;
        const qint64 entityId = request.queryValue(QStringLiteral("entityId")).toLongLong(&ok);
        const QString entityType = request.queryValue(QStringLiteral("entityType"));
        // An entityId that is absent or not a number leaves ok false, so both cases share this
        // 400.
        if (!ok || entityType.isEmpty())
            return attachmentBadRequest(QStringLiteral("entityType et entityId sont requis"));
        return Answer::json(200, toArray(book, book.latestOf(entityType, entityId)));
    });

    // The demo's way to see a document refused once: the first upload of a file whose name holds
    // "piece-refusee" to a record fails, the next one is stored.
    auto refusedOnce = std::make_shared<QSet<QString>>();
    // The handler holds the set through a shared pointer, so copies of the handler would still see
    // the same names. The set lives in memory only, and a new registration starts empty.
    server.route("POST", kBase, [&book, refusedOnce](const HttpRequest& request) {
        const QList<FormPart> parts = formParts(request);
        const std::optional<FormPart> file = filePart(request);
        const std::optional<FormPart> type = formPart(parts, QStringLiteral("entityType"));
        const std::optional<FormPart> owner = formPart(parts, QStringLiteral("entityId"));
        // Starts false so that a form without entityId fails the check below just like one with an
        // unreadable id.
        bool ok = false;
        const qint64 entityId = owner ? owner->data.toLongLong(&ok) : 0;
        if (!file || !type || !ok)
            return attachmentBadRequest(QStringLiteral("Formulaire incomplet"));
        // The key joins type, id and file name, for example "INVOICE/12/piece-refusee.pdf". The
        // same file sent to record 13 is therefore refused once more.
        const QString once
            = QString::fromUtf8(type->data) + u'/' + QString::number(entityId) + u'/' + *file->fileName;
        if (file->fileName->contains(QLatin1String("piece-refusee"), Qt::CaseInsensitive)
            && !refusedOnce->contains(once)) {
            // Remembered before the refusal goes out, which lets the second attempt pass.
            refusedOnce->insert(once);
            return Answer::problem(503, QStringLiteral("Service Unavailable"),
                QStringLiteral("Le stockage des documents est momentanément indisponible."));
        }
        // The demo's way to see one file of a batch fail while the others go: "refus.pdf" never
        // gets in, refused for good (a 5xx would leave its outcome unknown).
        if (file->fileName->compare(QLatin1String("refus.pdf"), Qt::CaseInsensitive) == 0)
            return Answer::problem(422, QStringLiteral("Unprocessable Entity"),
                QStringLiteral("Le document « refus.pdf » a été refusé par le serveur."));
        AttachmentBook::Version version;
        version.entityType = QString::fromUtf8(type->data);
        version.entityId = entityId;
        version.fileName = *file->fileName;
        version.contentType = storedType(*file);
        version.bytes = file->data;
        // Category is optional; without it the field keeps its default.
        if (const std::optional<FormPart> category = formPart(parts, QStringLiteral("category")))
            version.category = QString::fromUtf8(category->data);
        // Needs the session of a signed-in user, so this route cannot be made public as it stands.
        version.addedBy = request.session->username;
        version.addedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        return Answer::json(201, book.toJson(book.add(version)));
    });

    server.route("GET", kBase + QStringLiteral("/{id}/content"), [&book](const HttpRequest& request) {
        const AttachmentBook::Version* version
            = book.find(request.pathParams.value(QStringLiteral("id")).toLongLong());
        if (!version)
            return attachmentNotFound();
        // An empty stored type would leave the client without a content type, hence the generic
        // one.
        return Answer::raw(200, version->bytes,
            version->contentType.isEmpty() ? QByteArrayLiteral("application/octet-stream")
                                           : version->contentType);
    });

    server.route("DELETE", kBase + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        return book.remove(request.pathParams.value(QStringLiteral("id")).toLongLong())
            ? Answer::empty(204)
            : attachmentNotFound();
    });

    server.route("POST", kBase + QStringLiteral("/{id}/versions"), [&book](const HttpRequest& request) {
        const std::optional<FormPart> file = filePart(request);
        // The form is checked before the id, so a request wrong in both ways gets the 400 and not
        // the 404.
        if (!file)
            return attachmentBadRequest(QStringLiteral("Fichier manquant"));
        // The new version takes its name and type from the file just sent. A null result means the
        // book could not attach it to that id.
        AttachmentBook::Version* version
            = book.addVersion(request.pathParams.value(QStringLiteral("id")).toLongLong(), *file->fileName,
                storedType(*file), file->data, request.session->username);
        return version ? Answer::json(201, book.toJson(*version)) : attachmentNotFound();
    });

    server.route("GET", kBase + QStringLiteral("/{id}/versions"), [&book](const HttpRequest& request) {
        const QList<AttachmentBook::Version> versions
            = book.versionsOf(request.pathParams.value(QStringLiteral("id")).toLongLong());
        // An empty list is read as an unknown id, since an attachment that exists has at least one
        // version to show.
        return versions.isEmpty() ? attachmentNotFound() : Answer::json(200, toArray(book, versions));
    });

    server.route("PUT", kBase + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        AttachmentBook::Version* version
            = book.find(request.pathParams.value(QStringLiteral("id")).toLongLong());
        if (!version)
            return attachmentNotFound();
        const QJsonObject body = request.jsonObject();
        // Only members sent as strings are changed, so an absent or null one keeps the stored
        // value. The edit goes through the pointer returned by find, with no separate save.
        if (body.value(QStringLiteral("fileName")).isString())
            version->fileName = body.value(QStringLiteral("fileName")).toString();
        if (body.value(QStringLiteral("category")).isString())
            version->category = body.value(QStringLiteral("category")).toString();
        return Answer::json(200, book.toJson(*version));
    });
}

} // namespace zantiro::standin

#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One stored version of one document attached to a server record.
struct Attachment {
    qint64 id = 0;
    QString fileName;
    std::optional<QString> contentType;
    std::optional<qint64> fileSize; // bytes
    int version = 1;
    bool latest = true; // the current version
    std::optional<QString> category; // a DocumentCategory code
    std::optional<QString> addedBy;
    std::optional<QDateTime> addedAt;

    // "id" and "entityId" must be numbers (a fraction is cut); the optional members must be of
    // their type or null. Any other shape throws JsonTypeError.
    static Attachment fromJson(const QJsonObject& json);
    // An answer that is an array of attachment objects.
    static QList<Attachment> listFromJson(const QJsonValue& json);

    // "512 o", "1.5 Ko", "2.0 Mo"; empty when the size is unknown.
    QString sizeLabel() const;
    // The extension in capitals, else the content type, else "—".
    QString fileTypeLabel() const;

    friend bool operator==(const Attachment&, const Attachment&) = default;
};

// One of the seven categories a document may be filed under.
struct DocumentCategory {
    QString code;
    QString label;
    QString icon; // a MaterialIcons name
    quint32 argb;
};

const QList<DocumentCategory>& documentCategories();
// The category of exactly that code; "OTHER" for an unknown code and for none.
const DocumentCategory& documentCategoryOf(const std::optional<QString>& code);

} // namespace zantiro

#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::standin {

// The documents uploaded to the stand-in, each version with its bytes, kept in memory.
class AttachmentBook {
public:
    struct Version {
        qint64 id = 0;
        qint64 documentId = 0; // the id of the document's first version
        QString entityType;
        qint64 entityId = 0;
        QString fileName;
        QByteArray contentType;
        QByteArray bytes;
        int version = 1;
        std::optional<QString> category;
        QString addedBy;
        QString addedAt;
    };

    Version& add(Version version);
    // A new version of the document holding this id, or none when there is no such document.
    Version* addVersion(qint64 id, const QString& fileName, const QByteArray& contentType,
        const QByteArray& bytes, const QString& addedBy);
    Version* find(qint64 id);
    // The current versions of the record's documents, oldest document first.
    QList<Version> latestOf(const QString& entityType, qint64 entityId) const;
    // Every version of the document holding this id, the newest first.
    QList<Version> versionsOf(qint64 id) const;
    // Removes the document with all its versions; false when there is none.
    bool remove(qint64 id);

    QJsonObject toJson(const Version& version) const;

private:
    bool isLatest(const Version& version) const;

    QList<Version> m_versions;
    qint64 m_nextId = 1;
};

} // namespace zantiro::standin

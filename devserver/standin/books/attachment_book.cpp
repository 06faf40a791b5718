/*
 * Stores uploaded files as one flat list of versions, where a shared documentId ties the versions
 * of a document together. Every version also has its own id, and callers may name a document by
 * the id of any of its versions. New entries go through add(), which hands out the ids; which
 * version is current is worked out from the version numbers on each request, not stored.
 */
#include "standin/books/attachment_book.h"

#include <algorithm>

namespace zantiro::standin {

// The returned reference, like the pointers from addVersion() and find(), is good only until the
// list next changes.
AttachmentBook::Version& AttachmentBook::add(Version version)
{
    version.id = m_nextId++;
    // Zero marks a new document, named after its first version. addVersion() passes the existing
    // documentId, which is kept.
    if (version.documentId == 0)
        version.documentId = version.id;
    m_versions.append(std::move(version));
    return m_versions.last();
}

AttachmentBook::Version* AttachmentBook::addVersion(qint64 id, const QString& fileName,
    const QByteArray& contentType, const QByteArray& bytes, const QString& addedBy)
{
    const Version* existing = find(id);
    if (!existing)
        return nullptr;
    // Cannot be empty, since find() has just matched the id. The newest version comes first, so
    // the copy below inherits its record and category, and its number plus one is the next: after
    // 1 and 2 comes 3.
    const QList<Version> versions = versionsOf(id);
    Version next = versions.first();
    next.documentId = existing->documentId;
    next.fileName = fileName;
    next.contentType = contentType;
    next.bytes = bytes;
    next.version = versions.first().version + 1;
    next.addedBy = addedBy;
    return &add(next);
}

AttachmentBook::Version* AttachmentBook::find(qint64 id)
{
    const auto it
        = std::find_if(m_versions.begin(), m_versions.end(), [id](const Version& v) { return v.id == id; });
    return it == m_versions.end() ? nullptr : &*it;
}

// Compares numbers only within the same document, so a copy of a version can be tested as well as
// the stored one.
bool AttachmentBook::isLatest(const Version& version) const
{
    return std::none_of(m_versions.cbegin(), m_versions.cend(), [&version](const Version& other) {
        return other.documentId == version.documentId && other.version > version.version;
    });
}

QList<AttachmentBook::Version> AttachmentBook::latestOf(const QString& entityType, qint64 entityId) const
{
    QList<Version> out;
    for (const Version& version : m_versions) {
        if (version.entityType == entityType && version.entityId == entityId && isLatest(version))
            out.append(version);
    }
    // Ids only grow, so ordering by the first version's id is ordering by age of the document.
    std::sort(out.begin(), out.end(),
        [](const Version& a, const Version& b) { return a.documentId < b.documentId; });
    return out;
}

QList<AttachmentBook::Version> AttachmentBook::versionsOf(qint64 id) const
{
    const auto it
        = std::find_if(m_versions.cbegin(), m_versions.cend(), [id](const Version& v) { return v.id == id; });
    if (it == m_versions.cend())
        return {};
    QList<Version> out;
    for (const Version& version : m_versions) {
        if (version.documentId == it->documentId)
            out.append(version);
    }
    std::sort(
        out.begin(), out.end(), [](const Version& a, const Version& b) { return a.version > b.version; });
    return out;
}

bool AttachmentBook::remove(qint64 id)
{
    const Version* version = find(id);
    if (!version)
        return false;
    // Copied out first, because version points into the list that removeIf() is about to change.
    const qint64 document = version->documentId;
    m_versions.removeIf([document](const Version& v) { return v.documentId == document; });
    return true;
}

// The URL carries the version's own id, so older versions keep their own address. An empty content
// type becomes null.
QJsonObject AttachmentBook::toJson(const Version& version) const
{
    QJsonObject json {
        { QStringLiteral("id"), version.id },
        { QStringLiteral("entityType"), version.entityType },
        { QStringLiteral("entityId"), version.entityId },
        { QStringLiteral("fileName"), version.fileName },
        { QStringLiteral("fileSize"), qint64(version.bytes.size()) },
        { QStringLiteral("version"), version.version },
        { QStringLiteral("latest"), isLatest(version) },
        { QStringLiteral("category"), version.category ? QJsonValue(*version.category) : QJsonValue() },
        { QStringLiteral("addedBy"), version.addedBy },
        { QStringLiteral("addedAt"), version.addedAt },
        { QStringLiteral("fileUrl"), QStringLiteral("/api/attachments/%1/content").arg(version.id) },
    };
    json.insert(QStringLiteral("contentType"),
        version.contentType.isEmpty() ? QJsonValue() : QJsonValue(QString::fromLatin1(version.contentType)));
    return json;
}

} // namespace zantiro::standin

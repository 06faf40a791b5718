/*
 * Reads attachment records from server JSON and gives the labels shown for them. Parsing is strict
 * on the two ids and on the shape of a list, and falls back to defaults for several other members.
 * Categories come from one fixed table, which the lookup by code searches.
 */
#include "common/attachments/attachment.h"

#include "core/util/json_read.h"

#include <QJsonArray>

namespace zantiro {

namespace {

constexpr qint64 kKilo = 1024;
constexpr qint64 kMega = 1024 * 1024;

QString oneDecimal(double value) { return QString::number(value, 'f', 1); }

} // namespace

Attachment Attachment::fromJson(const QJsonObject& json)
{
    Attachment a;
    a.id = json::reqIntegerPart(json, QStringLiteral("id"));
    // Kept by nobody, but an object without a numeric owner is not an attachment.
    json::reqIntegerPart(json, QStringLiteral("entityId"));
    a.fileName = json::lenientText(json.value(QStringLiteral("fileName"))).value_or(QString());
    a.contentType = json::optText(json, QStringLiteral("contentType"));
    a.fileSize = json::optIntegerPart(json, QStringLiteral("fileSize"));
    // Without a version the struct's default of 1 stands.
    if (const std::optional<qint64> version = json::optIntegerPart(json, QStringLiteral("version")))
        a.version = json::narrowed<int>(*version, QStringLiteral("version"));
    // A record that does not say is taken as the current version.
    a.latest = json::optBool(json, QStringLiteral("latest")).value_or(true);
    a.category = json::optText(json, QStringLiteral("category"));
    a.addedBy = json::optText(json, QStringLiteral("addedBy"));
    if (const std::optional<QString> addedAt = json::lenientText(json.value(QStringLiteral("addedAt")))) {
        // Text that is not an ISO date leaves addedAt empty instead of rejecting the record.
        const QDateTime parsed = QDateTime::fromString(*addedAt, Qt::ISODateWithMs);
        if (parsed.isValid())
            a.addedAt = parsed;
    }
    return a;
}

// All or nothing: one bad item throws and the attachments read before it are dropped. An empty
// array gives an empty list.
QList<Attachment> Attachment::listFromJson(const QJsonValue& json)
{
    if (!json.isArray())
        throw JsonTypeError(QStringLiteral("attachments: a JSON array was expected"));
    QList<Attachment> attachments;
    for (const QJsonValue& item : json.toArray()) {
        if (!item.isObject())
            throw JsonTypeError(QStringLiteral("attachments: every item must be an object"));
        attachments.append(fromJson(item.toObject()));
    }
    return attachments;
}

// Steps of 1024, with one decimal from the first Ko on: 1023 gives "1023 o", 1536 gives "1.5 Ko"
// and 1572864 gives "1.5 Mo". A size of 0 is known, so it gives "0 o", not an empty text.
QString Attachment::sizeLabel() const
{
    if (!fileSize)
        return QString();
    const qint64 bytes = *fileSize;
    if (bytes < kKilo)
        return QString::number(bytes) + QStringLiteral(" o");
    if (bytes < kMega)
        return oneDecimal(double(bytes) / kKilo) + QStringLiteral(" Ko");
    return oneDecimal(double(bytes) / kMega) + QStringLiteral(" Mo");
}

// Takes what follows the last dot: "plans.tar.gz" gives "GZ". A name ending in a dot, such as
// "plans.", has no extension and falls through to the content type.
QString Attachment::fileTypeLabel() const
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        const QString extension = fileName.mid(dot + 1);
        if (!extension.isEmpty())
            return extension.toUpper();
    }
    return contentType.value_or(QStringLiteral("—"));
}

const QList<DocumentCategory>& documentCategories()
{
    // Built once and kept for the process, so references to its entries stay valid. "OTHER" must
    // remain last: the lookup returns the last entry when no code matches.
    static const QList<DocumentCategory> categories {
        { QStringLiteral("ADMINISTRATIVE"), QStringLiteral("Administratif"), QStringLiteral("folder"),
            0xFF2563EB },
        { QStringLiteral("TECHNICAL"), QStringLiteral("Technique"), QStringLiteral("architecture"),
            0xFF16A34A },
        { QStringLiteral("COMMERCIAL"), QStringLiteral("Commercial"), QStringLiteral("storefront"),
            0xFFF59E0B },
        { QStringLiteral("FINANCIAL"), QStringLiteral("Financier"), QStringLiteral("payments"), 0xFF7C3AED },
        { QStringLiteral("LEGAL"), QStringLiteral("Juridique"), QStringLiteral("gavel"), 0xFFDC2626 },
        { QStringLiteral("PHOTOS"), QStringLiteral("Photos"), QStringLiteral("photo_camera"), 0xFF0891B2 },
        { QStringLiteral("OTHER"), QStringLiteral("Autres"), QStringLiteral("description"), 0xFF64748B },
    };
    return categories;
}

const DocumentCategory& documentCategoryOf(const std::optional<QString>& code)
{
    const QList<DocumentCategory>& categories = documentCategories();
    if (code) {
        for (const DocumentCategory& category : categories) {
            // The case counts: "legal" does not match "LEGAL" and ends up in the last category.
            if (category.code == *code)
                return category;
        }
    }
    return categories.last();
}

} // namespace zantiro

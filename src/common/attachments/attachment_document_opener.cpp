#include "common/attachments/attachment_document_opener.h"

#include "core/platform/system_opener.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>

#include <optional>

namespace zantiro {

namespace {

bool namesADevice(const QString& name)
{
    // Windows takes these as devices whatever the extension ("nul.txt") and the case.
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9¹²³]|LPT[0-9¹²³]|CONIN\\$|CONOUT\\$)(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    QString bare = name;
    while (bare.endsWith(QLatin1Char('.')) || bare.endsWith(QLatin1Char(' ')))
        bare.chop(1);
    return device.match(bare).hasMatch();
}

} // namespace

AttachmentOpenException::AttachmentOpenException(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

IoAttachmentDocumentOpener::IoAttachmentDocumentOpener(
    SystemOpener& system, std::function<QString()> temporaryFolder)
    : m_system(system)
    , m_temporaryFolder(temporaryFolder ? std::move(temporaryFolder) : [] { return QDir::tempPath(); })
{
}

std::optional<QString> IoAttachmentDocumentOpener::safeFileName(const QString& fileName)
{
    const QStringList pieces = fileName.trimmed().split(QRegularExpression(QStringLiteral("[/\\\\]")));
    const QString name = pieces.last();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    for (const QChar c : name) {
        if (c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    if (namesADevice(name))
        return std::nullopt;
    return name;
}

QString IoAttachmentDocumentOpener::write(const QByteArray& bytes, const QString& name) const
{
    const QString root = m_temporaryFolder();
    if (root.isEmpty())
        return QString();
    // A folder of its own per download: no earlier file is overwritten, none is shared.
    const QString folder
        = QDir(root).filePath(QStringLiteral("zantiro-") + QUuid::createUuid().toString(QUuid::Id128));
    if (!QDir().mkpath(folder))
        return QString();
    const QString path = QDir(folder).filePath(name);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QString();
    return path;
}

QCoro::Task<> IoAttachmentDocumentOpener::open(QByteArray bytes, QString fileName)
{
    if (bytes.isEmpty())
        throw AttachmentOpenException(kEmpty);
    const std::optional<QString> name = safeFileName(fileName);
    if (!name)
        throw AttachmentOpenException(kInvalidName);
    const QString path = write(bytes, *name);
    if (path.isEmpty())
        throw AttachmentOpenException(kLocalFailure);
    // The system says only whether something took the file; it gives no message of its own.
    if (!m_system.openFile(path))
        throw AttachmentOpenException(kNoApplication);
    co_return;
}

} // namespace zantiro

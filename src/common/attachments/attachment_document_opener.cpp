/*
 * Writes downloaded bytes to a temporary file and asks the system to open it. The given name is
 * first cut to its last path piece and checked, then refused if its extension is a runnable one;
 * only then is anything written. Each refusal or failure reaches the caller as an
 * AttachmentOpenException with its own message. The file is not removed here after opening.
 */
#include "common/attachments/attachment_document_opener.h"

#include "core/platform/private_files.h"
#include "core/platform/system_opener.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace zantiro {

namespace {

// The pattern is anchored at both ends: "com1.report.pdf" matches, "console.txt" and "com10" do
// not.
bool namesADevice(const QString& name)
{
    // Windows takes these as devices whatever the extension ("nul.txt") and the case.
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9¹²³]|LPT[0-9¹²³]|CONIN\\$|CONOUT\\$)(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    // Trailing dots and blanks are cut first, so "nul. " is recognised as "nul".
    QString bare = name;
    while (bare.endsWith(QLatin1Char('.')) || bare.endsWith(QLatin1Char(' ')))
        bare.chop(1);
    return device.match(bare).hasMatch();
}

// What Windows runs, or hands to an interpreter, when such a file is opened.
const QStringList& runnableExtensions()
{
    // Entries are lower case and without the dot, the form the lookup compares; one written
    // otherwise would not match.
    static const QStringList extensions {
        QStringLiteral("exe"),
        QStringLiteral("msi"),
        QStringLiteral("msp"),
        QStringLiteral("mst"),
        QStringLiteral("bat"),
        QStringLiteral("cmd"),
        QStringLiteral("com"),
        QStringLiteral("scr"),
        QStringLiteral("pif"),
        QStringLiteral("cpl"),
        QStringLiteral("lnk"),
        QStringLiteral("url"),
        QStringLiteral("hta"),
        QStringLiteral("js"),
        QStringLiteral("jse"),
        QStringLiteral("vbs"),
        QStringLiteral("vbe"),
        QStringLiteral("vb"),
        QStringLiteral("wsf"),
        QStringLiteral("wsh"),
        QStringLiteral("wsc"),
        QStringLiteral("ws"),
        QStringLiteral("sct"),
        QStringLiteral("ps1"),
        QStringLiteral("ps1xml"),
        QStringLiteral("ps2"),
        QStringLiteral("ps2xml"),
        QStringLiteral("psc1"),
        QStringLiteral("psc2"),
        QStringLiteral("psm1"),
        QStringLiteral("psd1"),
        QStringLiteral("msc"),
        QStringLiteral("msh"),
        QStringLiteral("msh1"),
        QStringLiteral("msh2"),
        QStringLiteral("reg"),
        QStringLiteral("inf"),
        QStringLiteral("scf"),
        QStringLiteral("jar"),
        QStringLiteral("application"),
        QStringLiteral("appref-ms"),
        QStringLiteral("gadget"),
        QStringLiteral("chm"),
        QStringLiteral("hlp"),
        QStringLiteral("settingcontent-ms"),
        QStringLiteral("xbap"),
        QStringLiteral("appx"),
        QStringLiteral("appxbundle"),
        QStringLiteral("msix"),
        QStringLiteral("msixbundle"),
        QStringLiteral("diagcab"),
        QStringLiteral("library-ms"),
        QStringLiteral("search-ms"),
        QStringLiteral("searchconnector-ms"),
    };
    return extensions;
}

} // namespace

// Judged by the last extension alone: "invoice.pdf.EXE" counts as runnable, "setup.exe.pdf" does
// not. A name without a dot is not runnable here.
bool IoAttachmentDocumentOpener::isRunnable(const QString& fileName)
{
    QString name = fileName.trimmed();
    // Windows drops trailing dots and blanks: "setup.exe. " runs as "setup.exe".
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    return runnableExtensions().contains(name.mid(dot + 1).toLower());
}

// The message is stored as UTF-8, so what() must be read back as UTF-8.
AttachmentOpenException::AttachmentOpenException(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

// An empty function means the system's temporary folder. The function is called at each write, not
// once here. `system` is kept by reference and must outlive the opener.
IoAttachmentDocumentOpener::IoAttachmentDocumentOpener(
    SystemOpener& system, std::function<QString()> temporaryFolder)
    : m_system(system)
    , m_temporaryFolder(temporaryFolder ? std::move(temporaryFolder) : [] { return QDir::tempPath(); })
{
}

// Both separators are split on whatever the platform, so "..\docs\plan.pdf" and "../docs/plan.pdf"
// both give "plan.pdf". A name ending in a separator leaves an empty last piece and is refused.
std::optional<QString> IoAttachmentDocumentOpener::safeFileName(const QString& fileName)
{
    const QStringList pieces = fileName.trimmed().split(QRegularExpression(QStringLiteral("[/\\\\]")));
    const QString name = pieces.last();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    for (const QChar c : name) {
        // On Windows a colon marks a drive or a stream inside a file, not part of a plain name.
        if (c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    if (namesADevice(name))
        return std::nullopt;
    return name;
}

// Returns the path written, or an empty string for any failure, which open() turns into one
// exception. `name` must already have passed safeFileName, as it is joined to the folder
// unchecked.
QString IoAttachmentDocumentOpener::write(const QByteArray& bytes, const QString& name) const
{
    const QString root = m_temporaryFolder();
    if (root.isEmpty())
        return QString();
    // A folder of its own per download: no earlier file is overwritten, none is shared.
    const QString folder
        = QDir(root).filePath(QStringLiteral("zantiro-") + QUuid::createUuid().toString(QUuid::Id128));
    if (!makePrivateFolder(folder))
        return QString();
    const QString path = QDir(folder).filePath(name);
    // QSaveFile writes to a temporary file and renames it on commit, so a short write leaves no
    // partial file under the final name.
    QSaveFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly);
    // Done before the first byte goes in.
    if (opened)
        keepPrivate(file);
    if (!opened || file.write(bytes) != bytes.size() || !file.commit())
        return QString();
    return path;
}

// The arguments are taken by value, as a coroutine must not depend on the caller's temporaries.
QCoro::Task<> IoAttachmentDocumentOpener::open(QByteArray bytes, QString fileName)
{
    if (bytes.isEmpty())
        throw AttachmentOpenException(kEmpty);
    const std::optional<QString> name = safeFileName(fileName);
    if (!name)
        throw AttachmentOpenException(kInvalidName);
    if (isRunnable(*name))
        throw AttachmentOpenException(kRunnable);
    const QString path = write(bytes, *name);
    if (path.isEmpty())
        throw AttachmentOpenException(kLocalFailure);
    // The system says only whether something took the file; it gives no message of its own.
    if (!m_system.openFile(path))
        throw AttachmentOpenException(kNoApplication);
    // Nothing is awaited, but this makes the function a coroutine: the exceptions above are held
    // in the task and surface when it is awaited.
    co_return;
}

} // namespace zantiro

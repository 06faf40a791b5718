/*
 * Downloads the Windows installer and starts it, as a chain of coroutines. updateWindowsApp checks
 * the URL, asks the server with a HEAD request whether the file is there, then streams the body
 * into one fixed file. launchInstaller has that file's signature verified, starts it and ends the
 * application after a pause; if starting fails, it tries the system's default handler instead.
 * Download and verification failures leave as exceptions, while the default handler's outcome goes
 * to onStatus alone. The service owns the network manager, so it must live until its coroutines
 * are done.
 */
#include "features/app_version/public/windows_update_service.h"

#include "core/network/completion.h"
#include "core/platform/clock.h"
#include "features/app_version/public/app_version_status.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <exception>

namespace zantiro {

namespace {

const QString kPreparing = QStringLiteral("Préparation de l’installation Windows...");
const QString kLaunching = QStringLiteral("Lancement de l’installateur Windows...");
const QString kLaunched = QStringLiteral("Installateur Windows lancé.");
const QString kLaunchError = QStringLiteral("Erreur lancement installateur: ");

// Waits for the reply's end; the reply stays owned by the caller.
QCoro::Task<> finished(QNetworkReply* reply)
{
    // A finished reply does not emit finished again, so waiting for the signal here would never
    // end.
    if (reply->isFinished())
        co_return;
    const auto done = std::make_shared<Completion>();
    QObject::connect(reply, &QNetworkReply::finished, reply, [done] { done->complete(); });
    co_await done->wait();
}

// Ends with the context: a service destroyed during the pause is not resumed.
QCoro::Task<> pause(Scheduler& scheduler, QObject* context, std::chrono::milliseconds delay)
{
    // A zero or negative delay goes straight on without involving the scheduler.
    if (delay.count() <= 0)
        co_return;
    const auto done = std::make_shared<Completion>();
    const std::shared_ptr<ScheduledCall> call
        = scheduler.schedule(delay, context, [done] { done->complete(); });
    co_await done->wait();
}

// A refused answer or none at all, as the update's own failures.
void checkReply(QNetworkReply& reply)
{
    // Without an HTTP answer the attribute is missing; status 0 then stands for "no answer" down
    // to throwForDownloadStatus.
    const QVariant statusAttribute = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    if (reply.error() == QNetworkReply::NoError && status >= 200 && status < 300)
        return;
    // A transfer timeout ends the reply as cancelled: the server was reached but stayed silent.
    if (reply.error() == QNetworkReply::OperationCanceledError
        || reply.error() == QNetworkReply::TimeoutError)
        throw ServerTooSlowException();
    // A good status with an error means the body broke off after the headers, for example a 200
    // whose connection dropped halfway.
    if (status >= 200 && status < 300)
        throw DownloadInterruptedException();
    // The server closed the connection before answering, so the network itself is there; status 0
    // alone would be reported as no network.
    if (status <= 0 && reply.error() == QNetworkReply::RemoteHostClosedError)
        throw DownloadInterruptedException();
    throwForDownloadStatus(status);
}

using ReplyOwner = std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)>;

ReplyOwner own(QNetworkReply* reply)
{
    // Disconnecting comes first because abort() emits finished, which must not reach handlers at
    // this stage. deleteLater() allows the owner to end while one of the reply's own signals is
    // still being delivered.
    return ReplyOwner(reply, [](QNetworkReply* r) {
        r->disconnect();
        r->abort();
        r->deleteLater();
    });
}

QNetworkRequest plainRequest(const QUrl& url, std::chrono::milliseconds timeout)
{
    QNetworkRequest request(url);
    // Follows redirects, but never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Counts time without any bytes moving, not the whole transfer: a slow but steady download is
    // not cut off.
    request.setTransferTimeout(int(timeout.count()));
    return request;
}

} // namespace

WindowsUpdateException::WindowsUpdateException(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

// Shares its rule with safeDownloadUrl, so a link offered in the interface is also accepted here.
QUrl validateSecureExeUrl(const QString& url)
{
    if (!isSecureInstallerUrl(url))
        throw InvalidDownloadUrlException();
    return QUrl(url, QUrl::StrictMode);
}

// Expects a status already known to be a failure. 404 and 403 have their own exceptions, 0 or less
// means no answer, and the rest, such as 500, counts as a server error.
void throwForDownloadStatus(int status)
{
    if (status == 404)
        throw ServerVersionNotFoundException();
    if (status == 403)
        throw DownloadAccessDeniedException();
    if (status <= 0)
        throw NetworkUnavailableException();
    throw ServerErrorException();
}

std::optional<QString> parseContentDispositionVersion(const std::optional<QString>& header)
{
    if (!header || header->isEmpty())
        return std::nullopt;
    static const QRegularExpression fileName(QStringLiteral("filename\\*?=[\"']?([^;\"']+)"));
    static const QRegularExpression version(QStringLiteral("\\d+\\.\\d+\\.\\d+"));
    const QRegularExpressionMatch name = fileName.match(*header);
    if (!name.hasMatch())
        return std::nullopt;
    const QRegularExpressionMatch found = version.match(name.captured(1));
    if (!found.hasMatch())
        return std::nullopt;
    return found.captured(0);
}

WindowsUpdateService::WindowsUpdateService(Options options)
    : m_options(std::move(options))
    , m_manager(std::make_unique<QNetworkAccessManager>())
{
    // Options left empty get the system's own: the Documents folder, the real platform and a timer
    // scheduler owned by this service. A scheduler passed in is only pointed to and must outlive
    // the service.
    if (!m_options.targetFolder)
        m_options.targetFolder
            = [] { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); };
    if (!m_options.platform)
        m_options.platform = systemInstallerPlatform();
    if (!m_options.scheduler) {
        m_ownTimers = std::make_unique<TimerScheduler>();
        m_options.scheduler = m_ownTimers.get();
    }
}

WindowsUpdateService::~WindowsUpdateService() = default;

// The name is the same for all versions, so a new download replaces the previous installer.
QString WindowsUpdateService::targetPath() const
{
    return m_options.targetFolder() + QLatin1Char('/') + kInstallerFileName;
}

InstallerCommand WindowsUpdateService::installerCommand(const QString& filePath)
{
    return InstallerCommand { filePath, {} };
}

// Takes its parameters by value because the coroutine runs on after the call returns, when
// references could dangle.
QCoro::Task<WindowsUpdateResult> WindowsUpdateService::updateWindowsApp(
    QString url, std::function<void(double)> onProgress)
{
    const QUrl checked = validateSecureExeUrl(url);
    QCoro::Task<WindowsUpdateResult> fetching = fetchInstaller(checked, std::move(onProgress));
    co_return co_await fetching;
}

QCoro::Task<WindowsUpdateResult> WindowsUpdateService::fetchInstaller(
    QUrl url, std::function<void(double)> onProgress)
{
    QCoro::Task<std::optional<QString>> head = headCheck(url);
    // Done before download(), so a refused link fails while the previous installer is still on
    // disk.
    const std::optional<QString> disposition = co_await head;
    // The version is a label for the result only; "latest" stands in when the header names none,
    // and the path does not depend on it.
    const QString version = parseContentDispositionVersion(disposition).value_or(QStringLiteral("latest"));
    const QString path = targetPath();
    QCoro::Task<> transfer = download(url, path, std::move(onProgress));
    co_await transfer;
    co_return WindowsUpdateResult { version, path };
}

QCoro::Task<std::optional<QString>> WindowsUpdateService::headCheck(QUrl url)
{
    const ReplyOwner reply = own(m_manager->head(plainRequest(url, m_options.headTimeout)));
    QCoro::Task<> done = finished(reply.get());
    co_await done;
    checkReply(*reply);
    const QByteArray header = reply->rawHeader("Content-Disposition");
    if (header.isEmpty())
        co_return std::nullopt;
    co_return QString::fromUtf8(header);
}

QCoro::Task<> WindowsUpdateService::download(
    QUrl url, QString targetPath, std::function<void(double)> onProgress)
{
    // A file that cannot be removed stops the update before the body is requested.
    if (QFile::exists(targetPath) && !QFile::remove(targetPath))
        throw std::runtime_error(QStringLiteral("Impossible de remplacer %1.")
                                     .arg(QFileInfo(targetPath).fileName())
                                     .toStdString());
    const auto file = std::make_shared<QFile>(targetPath);
    if (!file->open(QIODevice::WriteOnly))
        throw std::runtime_error(file->errorString().toStdString());

    const ReplyOwner reply = own(m_manager->get(plainRequest(url, m_options.receiveTimeout)));
    const auto writeFailure = std::make_shared<QString>();
    QNetworkReply* raw = reply.get();
    // Writes each chunk as it comes, so the installer is not held in memory. After a failed write
    // the stored text blocks further writes, and abort() ends the reply, which wakes the coroutine
    // below.
    QObject::connect(raw, &QIODevice::readyRead, raw, [raw, file, writeFailure] {
        const QByteArray chunk = raw->readAll();
        if (writeFailure->isEmpty() && file->write(chunk) != chunk.size()) {
            *writeFailure = file->errorString();
            raw->abort();
        }
    });
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [onProgress](qint64 received, qint64 total) {
        // The total is -1 when the server gives no length; no progress is reported then. Otherwise
        // 5 MB of 20 MB gives 0.25.
        if (onProgress && total > 0)
            onProgress(std::clamp(double(received) / double(total), 0.0, 1.0));
    });
    QCoro::Task<> done = finished(raw);
    co_await done;

    // The exception is held back because the file must be closed before it can be removed: Windows
    // does not delete it while it is open here.
    std::exception_ptr failure;
    try {
        // Comes before checkReply(): the abort() after a failed write would look like a cancelled
        // transfer there and be reported as a slow server.
        if (!writeFailure->isEmpty())
            throw std::runtime_error(writeFailure->toStdString());
        checkReply(*raw);
        // Takes what is still in the reply's buffer; flush() then brings out errors of buffered
        // writes while the download can still fail.
        const QByteArray rest = raw->readAll();
        if (file->write(rest) != rest.size() || !file->flush())
            throw std::runtime_error(file->errorString().toStdString());
    } catch (...) {
        failure = std::current_exception();
    }
    file->close();
    if (failure) {
        // No partial installer may stay where the launcher would find it.
        QFile::remove(targetPath);
        std::rethrow_exception(failure);
    }
    if (!QFileInfo::exists(targetPath))
        throw DownloadedFileMissingException();
}

QCoro::Task<> WindowsUpdateService::launchInstaller(
    QString filePath, std::function<void(const QString&)> onStatus)
{
    // Holding onStatus by reference is sound, as the lambda and the parameter live in the same
    // coroutine frame.
    const auto status = [&onStatus](const QString& line) {
        if (onStatus)
            onStatus(line);
    };
    const std::shared_ptr<InstallerPlatform> platform = m_options.platform;
    status(kPreparing);
    if (!QFileInfo::exists(filePath))
        throw DownloadedFileMissingException();
    // Downloaded code runs only when the system vouches for it and for its publisher.
    if (!platform->verifySignature(filePath, m_options.expectedPublisher)) {
        QFile::remove(filePath);
        throw UnverifiedInstallerException();
    }

    QString launchFailure;
    try {
        status(kLaunching);
        // The reason is thrown so that a refusal takes the same way to the fallback as an
        // exception from any step in this block.
        const QString refused = platform->startDetached(installerCommand(filePath));
        if (!refused.isEmpty())
            throw std::runtime_error(refused.toStdString());
        status(kLaunched);
        // The manager serves as context because it dies with the service, which drops the pending
        // exit.
        QCoro::Task<> wait = pause(*m_options.scheduler, m_manager.get(), m_options.exitDelay);
        co_await wait;
        platform->exitApplication(0);
        co_return;
    } catch (const std::exception& error) {
        launchFailure = QString::fromStdString(error.what());
    }

    status(kLaunchError + launchFailure);
    // On this path the application is not told to exit, and a failure ends in a status line, not
    // an exception: code 1 gives "error" followed by the message with the path.
    const int code = platform->openWithDefaultHandler(filePath);
    QString message;
    if (code == 0)
        message = QStringLiteral("done");
    else if (code == -2)
        message = QStringLiteral("This operating system is not currently supported");
    else
        message = QStringLiteral("there are some errors when open ") + filePath;
    status(kFallbackPrefix + (code == 0 ? QStringLiteral("done") : QStringLiteral("error"))
        + QStringLiteral(" – ") + message);
}

QCoro::Task<> launchAppUpdate(QString downloadUrl, std::function<void(double)> onProgress)
{
    // Kept in this coroutine's frame, so the service outlasts both awaits.
    const auto service = std::make_shared<WindowsUpdateService>();
    QCoro::Task<WindowsUpdateResult> update = service->updateWindowsApp(downloadUrl, std::move(onProgress));
    const WindowsUpdateResult result = co_await update;
    QCoro::Task<> launch = service->launchInstaller(result.filePath);
    co_await launch;
}

} // namespace zantiro

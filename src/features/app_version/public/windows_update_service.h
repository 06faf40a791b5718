#pragma once

#include "features/app_version/public/app_version_settings.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

QT_BEGIN_NAMESPACE
class QNetworkAccessManager;
QT_END_NAMESPACE

namespace zantiro {

class Scheduler;
class TimerScheduler;

// A failure of the installer update; its text is the French message alone.
class WindowsUpdateException : public std::runtime_error {
public:
    explicit WindowsUpdateException(const QString& message);
    QString message() const { return QString::fromStdString(what()); }
};

// Each kind has one fixed message.
class InvalidDownloadUrlException : public WindowsUpdateException {
public:
    static inline const QString kMessage = QStringLiteral("URL de téléchargement invalide.");
    InvalidDownloadUrlException()
        : WindowsUpdateException(kMessage)
    {
    }
};
class ServerVersionNotFoundException : public WindowsUpdateException {
public:
    static inline const QString kMessage = QStringLiteral("Le serveur ne contient pas encore cette version.");
    ServerVersionNotFoundException()
        : WindowsUpdateException(kMessage)
    {
    }
};
class DownloadAccessDeniedException : public WindowsUpdateException {
public:
    static inline const QString kMessage = QStringLiteral("Vous n'avez pas accès au téléchargement.");
    DownloadAccessDeniedException()
        : WindowsUpdateException(kMessage)
    {
    }
};
class NetworkUnavailableException : public WindowsUpdateException {
public:
    static inline const QString kMessage = QStringLiteral("Impossible de contacter le serveur.");
    NetworkUnavailableException()
        : WindowsUpdateException(kMessage)
    {
    }
};
class ServerTooSlowException : public WindowsUpdateException {
public:
    static inline const QString kMessage
        = QStringLiteral("Le serveur n'a pas répondu à temps : réessayez dans quelques instants.");
    ServerTooSlowException()
        : WindowsUpdateException(kMessage)
    {
    }
};
class DownloadInterruptedException : public WindowsUpdateException {
public:
    static inline const QString kMessage
        = QStringLiteral("La connexion au serveur a été coupée avant la fin de sa réponse : réessayez.");
    DownloadInterruptedException()
        : WindowsUpdateException(kMessage)
    {
    }
};
class ServerErrorException : public WindowsUpdateException {
public:
    static inline const QString kMessage = QStringLiteral("Erreur serveur.");
    ServerErrorException()
        : WindowsUpdateException(kMessage)
    {
    }
};
class DownloadedFileMissingException : public WindowsUpdateException {
public:
    static inline const QString kMessage = QStringLiteral("Fichier introuvable après téléchargement.");
    DownloadedFileMissingException()
        : WindowsUpdateException(kMessage)
    {
    }
};
class UnverifiedInstallerException : public WindowsUpdateException {
public:
    static inline const QString kMessage = QStringLiteral(
        "Le programme d'installation n'a pas pu être vérifié (signature absente, invalide ou d'un autre "
        "éditeur) : il a été supprimé.");
    UnverifiedInstallerException()
        : WindowsUpdateException(kMessage)
    {
    }
};

struct WindowsUpdateResult {
    QString version; // from the server's file name, else "latest"
    QString filePath;
};

// The URL when it is https, with a host, and its path ends in ".exe" (any case, query aside).
// Otherwise InvalidDownloadUrlException, before anything is sent.
QUrl validateSecureExeUrl(const QString& url);
// The failure for a refused answer; status 0 stands for no answer at all.
[[noreturn]] void throwForDownloadStatus(int status);
// The first "d.d.d" in the file name of a content-disposition header.
std::optional<QString> parseContentDispositionVersion(const std::optional<QString>& header);

// What starting the installer runs: the file itself, no command processor in between, so nothing in
// its path can be read as a command.
struct InstallerCommand {
    QString program;
    QStringList arguments;
    bool operator==(const InstallerCommand&) const = default;
};

// What the operating system does for the launch; tests put a recorder in its place.
class InstallerPlatform {
public:
    virtual ~InstallerPlatform() = default;
    // A valid Authenticode signature, chained to a trusted root, whose signer is `publisher`.
    virtual bool verifySignature(const QString& filePath, const QString& publisher) = 0;
    // Empty on success, else the reason.
    virtual QString startDetached(const InstallerCommand& command) = 0;
    // The system's default handler for the file: 0 when it took it, -2 where unsupported.
    virtual int openWithDefaultHandler(const QString& filePath) = 0;
    virtual void exitApplication(int code) = 0;
};
// The real one: starts programs only on Windows; elsewhere every signature is refused.
std::shared_ptr<InstallerPlatform> systemInstallerPlatform();

struct WindowsUpdateOptions {
    std::function<QString()> targetFolder = {}; // none: the user's documents folder
    std::shared_ptr<InstallerPlatform> platform = {}; // none: systemInstallerPlatform()
    QString expectedPublisher = installerPublisher(); // the installer's signer
    std::chrono::milliseconds exitDelay { 3000 };
    Scheduler* scheduler = nullptr; // the exit delay's; none: real timers of the service's own
    std::chrono::milliseconds headTimeout { 120'000 };
    std::chrono::milliseconds receiveTimeout { 600'000 };
};

// Downloads the installer from an https URL and starts it. One instance per user of it; it holds
// its own plain HTTP client (no base URL, no interceptors, no authorisation).
class WindowsUpdateService {
public:
    using Options = WindowsUpdateOptions;
    static inline const QString kInstallerFileName = QStringLiteral("Zantiro-Setup-latest.exe");
    static inline const QString kFallbackPrefix = QStringLiteral("Ouverture par l'application par défaut : ");

    explicit WindowsUpdateService(Options options = Options());
    ~WindowsUpdateService();
    WindowsUpdateService(const WindowsUpdateService&) = delete;
    WindowsUpdateService& operator=(const WindowsUpdateService&) = delete;

    // onProgress gets fractions 0..1, only when the size is known.
    QCoro::Task<WindowsUpdateResult> updateWindowsApp(
        QString url, std::function<void(double)> onProgress = {});
    // Verifies and starts the installer, then ends the application. When the direct start fails, the
    // file goes to the system's default handler and this returns, the application left open.
    QCoro::Task<> launchInstaller(QString filePath, std::function<void(const QString&)> onStatus = {});

    // The steps after the URL rule, taking any URL (tests run them on plain-http loopback).
    // The HEAD check, the version it names, then the download to targetPath().
    QCoro::Task<WindowsUpdateResult> fetchInstaller(QUrl url, std::function<void(double)> onProgress = {});
    // The HEAD check answers the content-disposition header.
    QCoro::Task<std::optional<QString>> headCheck(QUrl url);
    QCoro::Task<> download(QUrl url, QString targetPath, std::function<void(double)> onProgress);

    QString targetPath() const;
    static InstallerCommand installerCommand(const QString& filePath);

private:
    Options m_options;
    std::unique_ptr<TimerScheduler> m_ownTimers;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

// The mandatory dialog's and the footer's update: download, then launch without a status line.
QCoro::Task<> launchAppUpdate(QString downloadUrl, std::function<void(double)> onProgress);

} // namespace zantiro

#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace zantiro {

class Clock;
class SystemOpener;

// The three refusals of the log actions, each with its fixed French text.
class PerformanceLogNotAvailableException : public std::runtime_error {
public:
    static inline const QString kMessage
        = QStringLiteral("Aucun log de performance disponible pour le moment.");
    PerformanceLogNotAvailableException();
};
class PerformanceLogDesktopUnavailableException : public std::runtime_error {
public:
    static inline const QString kMessage = QStringLiteral("Impossible de localiser le Bureau Windows.");
    PerformanceLogDesktopUnavailableException();
};
class PerformanceLogFolderUnavailableException : public std::runtime_error {
public:
    static inline const QString kMessage = QStringLiteral("Dossier de logs indisponible.");
    PerformanceLogFolderUnavailableException();
};

// Where the log and the desktop are, and the clock of the copies' names.
struct PerformanceLogSources {
    using PathSource = std::function<std::optional<QString>()>;
    PathSource logPath; // none: the performance monitor's open log
    PathSource desktopPath; // none: PerformanceLogAccessService::defaultDesktopPath()
    const Clock* clock = nullptr; // the copy's stamp; none: the system clock
};

// Hands the local performance log to technical support: its folder opened, or a copy on the desktop.
class PerformanceLogAccessService {
public:
    using PathSource = PerformanceLogSources::PathSource;
    using Sources = PerformanceLogSources;

    static inline const QString kOpenFailedMessage
        = QStringLiteral("Impossible d'ouvrir le dossier des logs.");
    static inline const QString kCopyFailedMessage
        = QStringLiteral("Impossible de copier le fichier de logs sur le Bureau.");

    // The folder opener is the system's: the folder goes to it as a local-file URL, never through a
    // command line, so nothing in its path can be read as a command.
    explicit PerformanceLogAccessService(SystemOpener& folderOpener, Sources sources = {});

    // The full path of the copy, named "Zantiro-performance-yyyyMMdd-HHmm.log" (local time), "-1",
    // "-2"… before ".log" when that name is taken. The desktop folder is made when missing.
    QString copyLogToDesktop() const;
    // The folder of the log file, which itself need not exist yet.
    void openLogsFolder() const;

    // Windows: USERPROFILE + "\Desktop", none when the variable is missing or blank. Elsewhere the
    // user's desktop folder, none when the system knows none.
    static std::optional<QString> defaultDesktopPath(const std::function<QString(const char*)>& environment);

private:
    SystemOpener& m_opener;
    Sources m_sources;
};

} // namespace zantiro

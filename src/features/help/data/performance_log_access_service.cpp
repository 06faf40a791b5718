/*
 * Copies the performance log to the desktop or opens its folder, with a separate exception for
 * each path that cannot be had. The constructor fills the sources left empty with defaults, so
 * both actions call them without testing for null. The paths are asked for at each action rather
 * than stored, so one that appears after construction is still found.
 */
#include "features/help/data/performance_log_access_service.h"

#include "core/perf/performance_monitor_service.h"
#include "core/platform/clock.h"
#include "core/platform/system_opener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace zantiro {

namespace {

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// Works in local time, to the minute: the 5th of March at 09:07 ends in "0305-0907". Two copies
// within one minute share a stamp, which copyLogToDesktop() settles by numbering.
QString stampOf(const QDateTime& at)
{
    const QDateTime local = at.toLocalTime();
    const QDate day = local.date();
    const QTime time = local.time();
    return QString::number(day.year()) + twoDigits(day.month()) + twoDigits(day.day()) + QLatin1Char('-')
        + twoDigits(time.hour()) + twoDigits(time.minute());
}

// Built on first use and alive until the program ends, so the plain pointer kept in the sources
// stays valid.
const SystemClock& systemClock()
{
    static const SystemClock clock;
    return clock;
}

} // namespace

PerformanceLogNotAvailableException::PerformanceLogNotAvailableException()
    : std::runtime_error(kMessage.toStdString())
{
}

PerformanceLogDesktopUnavailableException::PerformanceLogDesktopUnavailableException()
    : std::runtime_error(kMessage.toStdString())
{
}

PerformanceLogFolderUnavailableException::PerformanceLogFolderUnavailableException()
    : std::runtime_error(kMessage.toStdString())
{
}

PerformanceLogAccessService::PerformanceLogAccessService(SystemOpener& folderOpener, Sources sources)
    : m_opener(folderOpener)
    , m_sources(std::move(sources))
{
    if (!m_sources.logPath)
        m_sources.logPath = [] { return PerformanceMonitorService::instance().logFilePath(); };
    if (!m_sources.desktopPath)
        m_sources.desktopPath
            = [] { return defaultDesktopPath([](const char* name) { return qEnvironmentVariable(name); }); };
    if (!m_sources.clock)
        m_sources.clock = &systemClock();
}

std::optional<QString> PerformanceLogAccessService::defaultDesktopPath(
    const std::function<QString(const char*)>& environment)
{
#ifdef Q_OS_WIN
    const QString profile = environment("USERPROFILE");
    // Trimming only serves the blank test; the value itself is used as it was read.
    if (profile.trimmed().isEmpty())
        return std::nullopt;
    return profile + QStringLiteral("\\Desktop");
#else
    Q_UNUSED(environment)
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return desktop.isEmpty() ? std::nullopt : std::optional<QString>(desktop);
#endif
}

QString PerformanceLogAccessService::copyLogToDesktop() const
{
    const std::optional<QString> log = m_sources.logPath();
    // The log is checked before the desktop, so without a log no desktop folder gets created.
    if (!log || !QFileInfo(*log).isFile())
        throw PerformanceLogNotAvailableException();
    const std::optional<QString> desktop = m_sources.desktopPath();
    if (!desktop || desktop->trimmed().isEmpty())
        throw PerformanceLogDesktopUnavailableException();
    // mkpath also succeeds when the folder already exists, so false means it could not be made.
    if (!QDir().mkpath(*desktop))
        throw std::runtime_error(kCopyFailedMessage.toStdString());

    const QDir folder(*desktop);
    const QString stem = QStringLiteral("Zantiro-performance-") + stampOf(m_sources.clock->now());
    QString name = stem + QStringLiteral(".log");
    // QFile::copy refuses to overwrite, so a free name has to be found first.
    for (int n = 1; folder.exists(name); ++n)
        name = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".log");
    const QString target = QDir::toNativeSeparators(folder.filePath(name));
    if (!QFile::copy(*log, target))
        throw std::runtime_error(kCopyFailedMessage.toStdString());
    return target;
}

void PerformanceLogAccessService::openLogsFolder() const
{
    const std::optional<QString> log = m_sources.logPath();
    if (!log || log->trimmed().isEmpty())
        throw PerformanceLogFolderUnavailableException();
    const QString folder = QFileInfo(*log).absolutePath();
    if (!m_opener.openFile(folder))
        throw std::runtime_error(kOpenFailedMessage.toStdString());
}

} // namespace zantiro

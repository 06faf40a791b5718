#pragma once

#include <QAbstractSocket>
#include <QString>

namespace zantiro::printer_words {

// What the cashier reads when a print fails: French words saying what to do next. The system's
// own text (often English, with codes and paths) goes to the log only.

enum class TcpStep { connecting, writing };
QString tcpFailure(QAbstractSocket::SocketError error, TcpStep step);
QString tcpWriteTimedOut();
QString tcpInvalidPort();
// No network printer's connection on this workstation.
QString networkUnavailable();

// The print command's standard error (any language) on the named queue; empty when it only
// ended with a code.
QString cupsFailure(const QString& standardError, const QString& queue);
// Whether lp's error says the queue is missing: what it also prints when it cannot reach the
// scheduler, which the caller then asks about.
bool saysQueueMissing(const QString& standardError);
// Whether `lpstat -r` says the scheduler is not running.
bool saysSchedulerDown(const QString& standardOutput);
// The print service of the workstation does not answer.
QString schedulerDown();
QString spoolUnwritable();
// The print command of this computer could not be started, or did not end in time.
QString commandFailure(bool timedOut);

enum class DeviceStep { missing, opening, writing };
QString deviceFailure(DeviceStep step);

} // namespace zantiro::printer_words

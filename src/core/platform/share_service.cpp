/*
 * Shares a file by passing its folder to the opener: for /a/b.pdf that is /a.
 */
#include "core/platform/share_service.h"

#include "core/platform/system_opener.h"

#include <QFileInfo>

namespace zantiro {

DesktopShareService::DesktopShareService(SystemOpener& opener)
    : m_opener(opener)
{
}

QCoro::Task<> DesktopShareService::shareFile(QString path, QString, QString)
{
    m_opener.openFile(QFileInfo(path).absolutePath());
    co_return;
}

} // namespace zantiro

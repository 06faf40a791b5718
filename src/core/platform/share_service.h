#pragma once

#include <QCoroTask>
#include <QString>

namespace zantiro {

class SystemOpener;

// The system's share function for one file already written.
class ShareService {
public:
    virtual ~ShareService() = default;

    // Ends once the file is handed over; what the user then does with it is not reported.
    virtual QCoro::Task<> shareFile(QString path, QString mimeType, QString subject) = 0;
};

// The desktop has no share sheet: the file is shown in its folder, for the user to send it on.
class DesktopShareService : public ShareService {
public:
    explicit DesktopShareService(SystemOpener& opener);

    QCoro::Task<> shareFile(QString path, QString mimeType, QString subject) override;

private:
    SystemOpener& m_opener;
};

} // namespace zantiro

/*
 * Runs one export at a time. Choosing a format gathers the current filter and the services into a
 * job, and a coroutine then asks for a path, downloads the report there and hands the file to the
 * share service. The button stays disabled, with a spinner in place of its icon, until the success
 * or the error callback frees it. Leaving the save dialog counts as a success without a path, so
 * it ends without a message.
 */
#include "features/analytics/presentation/widgets/export_menu_button.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/platform/platform_providers.h"
#include "core/platform/share_service.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/material_icons.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "core/ui/platform/file_saver.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/public/analytics_filter_notifier.h"
#include "features/analytics/public/analytics_repository.h"
#include "features/analytics/public/providers.h"

#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

#include <optional>

namespace zantiro {

namespace {

// What the coroutine needs, held by value so that it doesn't read the button's members while
// suspended. The shared pointer keeps the repository alive and the view turns null if the button
// is destroyed, but the saver and the share service are plain pointers and must outlive the job.
struct ExportJob {
    std::shared_ptr<AnalyticsRepository> repository;
    AnalyticsFilter filter;
    FileSaver* saver;
    ShareService* share;
    QPointer<QWidget> view;
    QString reportKey;
    QString format;
    QString subject;
};

// Where the user chose, streamed from the server into the file; none when the dialog was left.
QCoro::Task<std::optional<QString>> runExport(ExportJob job)
{
    const bool pdf = job.format == QLatin1String("pdf");
    // The format doubles as the file's extension: the key "stock" with "pdf" suggests "stock.pdf".
    const QString fileName = job.reportKey + QLatin1Char('.') + job.format;
    QCoro::Task<std::optional<QString>> choosing
        = job.saver->chooseSavePath(job.view, QStringLiteral("Exporter : ") + job.subject, fileName,
            pdf ? QStringLiteral("Documents PDF (*.pdf)") : QStringLiteral("Fichiers CSV (*.csv)"));
    const std::optional<QString> path = co_await choosing;
    // Left before the download starts, so no report is asked of the repository without a place to
    // put it.
    if (!path)
        co_return std::nullopt;
    QCoro::Task<qint64> download
        = job.repository->downloadReportTo(job.reportKey, job.format, job.filter, *path);
    // The file must be complete before it is shared. An exception here skips the sharing and the
    // returned path.
    co_await download;
    QCoro::Task<> shared = job.share->shareFile(
        *path, pdf ? QStringLiteral("application/pdf") : QStringLiteral("text/csv"), job.subject);
    co_await shared;
    co_return path;
}

} // namespace

ExportMenuButton::ExportMenuButton(
    ProviderContainer& container, QString reportKey, QString subject, QWidget* parent)
    : QPushButton(AppIcons::icon(AppIcon::download, analytics::kSlate), QStringLiteral("Exporter"), parent)
    , m_container(container)
    , m_reportKey(std::move(reportKey))
    , m_subject(std::move(subject))
    , m_menu(new QMenu(this))
    , m_progress(new CircularProgressIndicator(this))
{
    setObjectName(QStringLiteral("analytics_export"));
    setToolTip(QStringLiteral("Exporter"));
    setProperty("variant", QStringLiteral("soft"));
    m_menu->setObjectName(QStringLiteral("analytics_export_menu"));
    QAction* csv = m_menu->addAction(MaterialIcons::icon(QStringLiteral("summarize"), analytics::kGreen),
        QStringLiteral("Exporter en CSV (Excel)"));
    // Each action carries its format as data, so one handler serves both entries and a new format
    // needs no branch there.
    csv->setData(QStringLiteral("csv"));
    QAction* pdf = m_menu->addAction(MaterialIcons::icon(QStringLiteral("picture_as_pdf"), analytics::kRed),
        QStringLiteral("Exporter en PDF"));
    pdf->setData(QStringLiteral("pdf"));
    connect(
        m_menu, &QMenu::triggered, this, [this](QAction* action) { exportAs(action->data().toString()); });
    setMenu(m_menu);
    m_progress->setFixedSize(16, 16);
    m_progress->hide();
}

void ExportMenuButton::exportAs(const QString& format)
{
    // A disabled button stops clicks only; this check also covers calls made from code.
    if (m_busy)
        return;
    setBusy(true);
    // The filter is copied now, so changing it while the save dialog is open doesn't alter the
    // report being exported.
    ExportJob job { m_container.read(analyticsRepositoryProvider),
        m_container.read(analyticsFilterProvider).filter, m_container.read(fileSaverProvider),
        m_container.read(shareServiceProvider), this, m_reportKey, format, m_subject };
    startTask(
        this, runExport(std::move(job)),
        [this](const std::optional<QString>& path) {
            // Without a path nothing is announced, yet the button still has to be freed below.
            if (path)
                SnackbarUtil::showSuccess(
                    this, QStringLiteral("Export enregistré : ") + QDir::toNativeSeparators(*path));
            setBusy(false);
        },
        [this](const std::exception_ptr& error) {
            // The failure in words: the server's message, never the error's dump.
            SnackbarUtil::showError(this, QStringLiteral("Échec de l'export : ") + failureWords(error));
            setBusy(false);
        });
}

void ExportMenuButton::setBusy(bool busy)
{
    m_busy = busy;
    setEnabled(!busy);
    // The indicator stands where the icon was; a blank icon keeps the text in place.
    QPixmap blank(iconSize());
    blank.fill(Qt::transparent);
    setIcon(busy ? QIcon(blank) : AppIcons::icon(AppIcon::download, analytics::kSlate));
    // The indicator sits 10 pixels from the edge where the text starts, worked out at each call
    // because the button's size may have changed. Right to left, a button 120 wide puts it at 120
    // - 10 - 16 = 94.
    const int x = layoutDirection() == Qt::RightToLeft ? width() - 10 - m_progress->width() : 10;
    m_progress->move(x, (height() - m_progress->height()) / 2);
    m_progress->setVisible(busy);
}

} // namespace zantiro

// What the project sheet opens and sends: the wizard on its project, the unit form, a document.
#include "features/real_estate/presentation/pages/real_estate_project_detail_page.h"

#include "common/attachments/attachment_providers.h"
#include "common/attachments/attachment_remote_datasource.h"
#include "common/widgets/attachments/attachments_section.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/navigation/shown_again.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/ui/platform/file_picker.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/controllers/real_estate_project_documents_controller.h"
#include "features/real_estate/data/real_estate_project_model.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QJsonObject>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <memory>
#include <utility>

namespace zantiro {

// Hands the wizard the project as JSON and takes nothing back from it: the sheet changes only
// through readProjectAgain(), started when it is shown again.
void RealEstateProjectDetailPage::openEditProject()
{
    if (!m_project.id)
        return;
    NavService* nav = m_container.read(navServiceProvider);
    nav->pushRoute(QString::fromLatin1(kRealEstateProjectCreateRoute),
        { { QStringLiteral("project"), RealEstateProjectModel::toJson(m_project) } });
    // Whatever the wizard answered, the header shows the project as the server holds it now.
    onceShownAgain(this, [this] { fireAndForget(readProjectAgain()); });
}

// Swaps m_project for the server's copy, then redraws the header and the banner, the two parts
// that are drawn from its fields.
QCoro::Task<> RealEstateProjectDetailPage::readProjectAgain()
{
    if (!m_project.id)
        co_return;
    // The page may be destroyed while the read is awaited. The pointer is then null, and it is
    // tested before a member is touched again.
    QPointer<RealEstateProjectDetailPage> self = this;
    QPointer<RealEstateProjectController> projects
        = m_container.notifier(realEstateProjectControllerProvider);
    if (!projects)
        co_return;
    // Stays empty when the read throws, so a failed read leaves by the same exit as a destroyed
    // page and shows no message.
    std::optional<RealEstateProject> fresh;
    try {
        QCoro::Task<RealEstateProject> reading = projects->findById(*m_project.id);
        fresh = co_await reading;
    } catch (const std::exception&) {
        // The shown project stays.
    }
    if (!self || !fresh)
        co_return;
    m_project = std::move(*fresh);
    showHeader();
    showBanner();
}

// The form gets only the project's id. The overview is loaded again on return because a new unit
// can change its figures.
QCoro::Task<> RealEstateProjectDetailPage::openAddUnit()
{
    if (!m_project.id)
        co_return;
    QPointer<RealEstateProjectDetailPage> self = this;
    NavService* nav = m_container.read(navServiceProvider);
    nav->pushRoute(
        QString::fromLatin1(kRealEstateUnitFormRoute), { { QStringLiteral("projectId"), *m_project.id } });
    onceShownAgain(this, [this] { loadOverviewData(); });
}

// Picks one file, sends it through writeOnce() and, once it is saved, reloads what lists it. A
// call made while a file is being sent returns at once.
QCoro::Task<> RealEstateProjectDetailPage::uploadDocument()
{
    if (!m_project.id || m_uploading)
        co_return;
    QPointer<RealEstateProjectDetailPage> self = this;
    FilePicker* picker = m_container.read(filePickerProvider);
    QCoro::Task<QList<PickedFile>> picking = picker->pickFiles(this, false);
    QList<PickedFile> files = co_await picking;
    // No file picked ends the action without a word; files.first() below needs at least one entry.
    if (!self || files.isEmpty())
        co_return;
    // Set only once there is a file, so the exit above needs no reset.
    m_uploading = true;
    const std::shared_ptr<AttachmentRemoteDatasource> attachments
        = m_container.read(attachmentRemoteDatasourceProvider);
    const PickedFile file = files.first();
    const qint64 projectId = *m_project.id;
    // A lost answer: a document the overview did not list, of the same name and size, is this one.
    std::optional<QSet<qint64>> known;
    // No bundle and an empty document list differ: without a bundle nothing is known, while an
    // empty list means that every stored match is new.
    if (m_lastBundle) {
        known.emplace();
        for (const Attachment& listed : std::as_const(m_lastBundle->documents))
            known->insert(listed.id);
    }
    // The documents step's target for the same file: either one's retry goes under its key.
    const QString target = QStringLiteral("real-estate/projects/%1/documents/new").arg(projectId) + QChar(0)
        + file.name + QChar(0) + QString::number(file.bytes.size());
    // For project 7 and a "plan.pdf" of 2048 bytes the target is the path with 7, a null
    // character, the name, a null character and 2048. Without the separators, "a1" of 2 bytes and
    // "a" of 12 bytes would both end in "a12". Neither callback captures the page, so both can run
    // after it is gone.
    QCoro::Task<WriteResult<Attachment>> sending = writeOnce(
        m_container.read(unconfirmedWritesProvider).take(target),
        [attachments, projectId, file](IdempotencyKey key) {
            return attachments->upload(RealEstateProjectDocumentsController::kEntityType, projectId, file,
                std::nullopt, std::move(key));
        },
        [attachments, projectId, file, known]() -> QCoro::Task<bool> {
            // With no earlier list, an older document of the same name and size could pass for
            // this one, so the check answers no.
            if (!known)
                co_return false;
            QCoro::Task<QList<Attachment>> reading
                = attachments->findByEntity(RealEstateProjectDocumentsController::kEntityType, projectId);
            const QList<Attachment> stored = co_await reading;
            // If 4 and 9 were known and 4, 9 and 12 are stored, only 12 can match. A stored
            // document without a size is matched by its name alone.
            co_return std::ranges::any_of(stored, [&](const Attachment& a) {
                return !known->contains(a.id) && a.fileName == file.name
                    && (!a.fileSize || *a.fileSize == file.bytes.size());
            });
        });
    const WriteResult<Attachment> result = co_await sending;
    if (!self)
        co_return;
    // Cleared before the result is looked at, so a failed upload can be tried again.
    m_uploading = false;
    if (!result.isSaved()) {
        SnackbarUtil::showError(this, writeFailureWords(result));
        co_return;
    }
    SnackbarUtil::showSuccess(this, QStringLiteral("Document ajouté."));
    // This also renews m_lastBundle, whose documents are what the next upload compares with.
    loadOverviewData();
    // A documents tab already read would otherwise miss it.
    if (m_documents && m_documentsSeen)
        m_documents->refresh();
}

} // namespace zantiro

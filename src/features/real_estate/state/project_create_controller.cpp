/*
 * Keeps the wizard's working copy as successive whole states: an edit copies the current one,
 * changes the copy, raises its dirty flag and publishes it through setState. The local draft is
 * the state turned into a project record, then into compact JSON under one preferences key, and
 * restoreDraft walks that path backwards. Loading a project or a draft replaces the whole state,
 * staged files and flags included.
 */
#include "features/real_estate/state/project_create_controller.h"

#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/util/json_read.h"
#include "features/real_estate/data/real_estate_project_model.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace zantiro {

namespace {

QString draftKey() { return QString::fromLatin1(kProjectCreateDraftKey); }

} // namespace

ProjectCreateController::ProjectCreateController(Preferences& preferences)
    : StateNotifier<ProjectCreateState>(ProjectCreateState::initial())
    , m_preferences(preferences)
{
}

void ProjectCreateController::mutate(
    const std::function<ProjectCreateState(const ProjectCreateState&)>& update)
{
    ProjectCreateState next = update(state());
    // Raised after the update ran, so a state it returns with the flag down still counts as
    // changed.
    next.dirty = true;
    setState(std::move(next));
}

void ProjectCreateController::addStagedDocuments(const QList<PickedFile>& files)
{
    ProjectCreateState next = state();
    next.stagedDocuments.append(files);
    next.dirty = true;
    setState(std::move(next));
}

void ProjectCreateController::removeStagedDocument(const PickedFile& file)
{
    ProjectCreateState next = state();
    next.stagedDocuments.removeIf([&file](const PickedFile& staged) { return sameFile(staged, file); });
    next.dirty = true;
    setState(std::move(next));
}

void ProjectCreateController::setSaving(bool saving) { setState(state().copyWith({ .saving = saving })); }

void ProjectCreateController::markPersisted(qint64 id)
{
    // Dirty is left as it was: knowing the server id does not mean the latest typing was saved.
    setState(state().copyWith({ .draftProjectId = id }));
}

void ProjectCreateController::loadFromProject(const RealEstateProject& project)
{
    setState(ProjectCreateState::fromProject(project));
}

void ProjectCreateController::saveDraft() { saveDraft(state()); }

void ProjectCreateController::saveDraft(const ProjectCreateState& taken)
{
    // The current state is written, not `taken`. If a save sent the name "A" and "AB" was typed
    // meanwhile, the draft holds "AB" and dirty stays up. When setString throws, the flag is not
    // touched.
    const QJsonObject json = RealEstateProjectModel::toJson(state().toProject());
    m_preferences.setString(
        draftKey(), QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
    if (state().sameContent(taken))
        setState(state().copyWith({ .dirty = false }));
}

// Tests presence alone, so it can be true for a draft on which restoreDraft throws.
bool ProjectCreateController::hasDraft() const { return m_preferences.getString(draftKey()).has_value(); }

bool ProjectCreateController::restoreDraft()
{
    const std::optional<QString> text = m_preferences.getString(draftKey());
    if (!text)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    // Malformed text parses to a null document, which is not an object, so it ends here as well.
    if (!document.isObject())
        throw JsonTypeError(QStringLiteral("Le brouillon enregistré est illisible."));
    setState(ProjectCreateState::fromProject(RealEstateProjectModel::fromJson(document.object())));
    return true;
}

void ProjectCreateController::discardDraft() { m_preferences.remove(draftKey()); }

const StateNotifierProvider<ProjectCreateController> projectCreateControllerProvider(autoDispose, userScoped,
    [](Ref& ref) { return std::make_unique<ProjectCreateController>(*ref.read(preferencesProvider)); });

} // namespace zantiro

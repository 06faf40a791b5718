#pragma once

#include "core/state/providers.h"
#include "core/state/state_notifier.h"
#include "features/real_estate/state/project_create_state.h"

#include <functional>

namespace zantiro {

class Preferences;

inline constexpr char kProjectCreateDraftKey[] = "real_estate_project_create_draft_v1";

// The wizard's working copy of one project, and its one local draft (without the staged files).
class ProjectCreateController final : public StateNotifier<ProjectCreateState> {
    Q_OBJECT

public:
    explicit ProjectCreateController(Preferences& preferences);

    // Every field edit: the update's result, marked changed.
    void mutate(const std::function<ProjectCreateState(const ProjectCreateState&)>& update);
    void addStagedDocuments(const QList<PickedFile>& files);
    // Every entry that is the same file.
    void removeStagedDocument(const PickedFile& file);
    void setSaving(bool saving);
    void markPersisted(qint64 id);
    void loadFromProject(const RealEstateProject& project);

    // Writes the current state as the local draft. `dirty` is cleared only when the state still
    // holds what `taken` held (the state a server save sent, by default the current one): what was
    // typed meanwhile stays to be saved. Throws PreferencesError.
    void saveDraft();
    void saveDraft(const ProjectCreateState& taken);
    bool hasDraft() const;
    // False when there is none. Throws on a draft that does not read as a project, the state kept.
    bool restoreDraft();
    void discardDraft();

private:
    Preferences& m_preferences;
};

// One working copy per opening of the wizard: dropped when no page holds it.
extern const StateNotifierProvider<ProjectCreateController> projectCreateControllerProvider;

} // namespace zantiro

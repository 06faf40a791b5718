/*
 * Converts between the wizard's working copy and the project record, and derives changed copies of
 * the state without touching the original. The field-by-field work is generated from the field
 * lists of the header, each macro being applied to the lists whose type it suits, so a field added
 * to a list is loaded, copied and compared without an edit here. averageUnitSurface is outside
 * those lists and needs its own line wherever it is carried or compared. Going to the record and
 * back is not exact for texts, since toProject trims them.
 */
#include "features/real_estate/state/project_create_state.h"

namespace zantiro {

namespace {

// Turns "  Tunis " into "Tunis" and "   " into an absent value, so a blank entry is not recorded
// as an empty text.
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

bool sameFile(const PickedFile& a, const PickedFile& b) { return a.name == b.name && a.bytes == b.bytes; }

ProjectCreateState ProjectCreateState::initial()
{
    ProjectCreateState state;
    state.status = QStringLiteral("PLANNED");
    state.currency = QStringLiteral("TND");
    return state;
}

ProjectCreateState ProjectCreateState::fromProject(const RealEstateProject& project)
{
    // Starts from a blank state rather than initial(), so status and currency come from the
    // project; staged files stay empty and both flags down.
    ProjectCreateState state;
#define ZANTIRO_FROM_PLAIN(field) state.field = project.field;
#define ZANTIRO_FROM_TEXT(field) state.field = project.field.value_or(QString());
#define ZANTIRO_FROM_VALUE(field) state.field = project.field;
    ZANTIRO_PROJECT_CREATE_PLAIN_TEXTS(ZANTIRO_FROM_PLAIN)
    ZANTIRO_PROJECT_CREATE_TEXTS(ZANTIRO_FROM_TEXT)
    ZANTIRO_PROJECT_CREATE_DATES(ZANTIRO_FROM_VALUE)
    ZANTIRO_PROJECT_CREATE_DECIMALS(ZANTIRO_FROM_VALUE)
    ZANTIRO_PROJECT_CREATE_INTEGERS(ZANTIRO_FROM_VALUE)
#undef ZANTIRO_FROM_PLAIN
#undef ZANTIRO_FROM_TEXT
#undef ZANTIRO_FROM_VALUE
    state.averageUnitSurface = project.averageUnitSurface;
    // Keeping the id lets toProject name the same project again.
    state.draftProjectId = project.id;
    return state;
}

RealEstateProject ProjectCreateState::toProject() const
{
    RealEstateProject project;
    project.id = draftProjectId;
    // The plain texts are written out by hand because they are not optional in the record: name is
    // trimmed, while status and currency go as they stand.
    project.name = name.trimmed();
    project.status = status;
    project.currency = currency;
#define ZANTIRO_TO_TEXT(field) project.field = trimmedOrNone(field);
#define ZANTIRO_TO_VALUE(field) project.field = field;
    ZANTIRO_PROJECT_CREATE_TEXTS(ZANTIRO_TO_TEXT)
    ZANTIRO_PROJECT_CREATE_DATES(ZANTIRO_TO_VALUE)
    ZANTIRO_PROJECT_CREATE_DECIMALS(ZANTIRO_TO_VALUE)
    ZANTIRO_PROJECT_CREATE_INTEGERS(ZANTIRO_TO_VALUE)
#undef ZANTIRO_TO_TEXT
#undef ZANTIRO_TO_VALUE
    project.averageUnitSurface = averageUnitSurface;
    // Computed afresh from the three planned budgets; fromProject does not read the project's own
    // total.
    project.estimatedBudget = estimatedBudget();
    project.totalRealCost = 0;
    project.constructionProgressPercent = 0;
    return project;
}

ProjectCreateState ProjectCreateState::copyWith(const ProjectCreatePatch& patch) const
{
    ProjectCreateState next = *this;
// Tests whether the patch holds a value, not the value itself, so a patch with dirty set to false
// does lower the flag.
#define ZANTIRO_COPY(field)                                                                                  \
    if (patch.field)                                                                                         \
        next.field = *patch.field;
    ZANTIRO_PROJECT_CREATE_PLAIN_TEXTS(ZANTIRO_COPY)
    ZANTIRO_PROJECT_CREATE_TEXTS(ZANTIRO_COPY)
    ZANTIRO_PROJECT_CREATE_DATES(ZANTIRO_COPY)
    ZANTIRO_PROJECT_CREATE_DECIMALS(ZANTIRO_COPY)
    ZANTIRO_PROJECT_CREATE_INTEGERS(ZANTIRO_COPY)
    ZANTIRO_COPY(stagedDocuments)
    ZANTIRO_COPY(draftProjectId)
    ZANTIRO_COPY(dirty)
    ZANTIRO_COPY(saving)
#undef ZANTIRO_COPY
    return next;
}

ProjectCreateState ProjectCreateState::cleared(std::initializer_list<ProjectCreateNumber> numbers) const
{
    ProjectCreateState next = *this;
    // Naming a number twice is harmless and an empty list gives back an equal state. Dirty is not
    // raised here; that is left to the caller, as mutate does.
    for (const ProjectCreateNumber number : numbers) {
        switch (number) {
// The enum is generated from the same two lists, so each enumerator has its case and the switch
// needs no default.
#define ZANTIRO_CLEAR(field)                                                                                 \
    case ProjectCreateNumber::field:                                                                         \
        next.field.reset();                                                                                  \
        break;
            ZANTIRO_PROJECT_CREATE_DECIMALS(ZANTIRO_CLEAR)
            ZANTIRO_PROJECT_CREATE_INTEGERS(ZANTIRO_CLEAR)
#undef ZANTIRO_CLEAR
        }
    }
    return next;
}

std::optional<double> ProjectCreateState::estimatedBudget() const
{
    // Keeps "nothing planned" apart from a budget of 0. Land 100000 and misc 5000 without
    // construction give 105000; three absent budgets give an absent total, not 0.
    if (!plannedLandBudget && !plannedConstructionBudget && !plannedMiscBudget)
        return std::nullopt;
    return plannedLandBudget.value_or(0) + plannedConstructionBudget.value_or(0)
        + plannedMiscBudget.value_or(0);
}

std::optional<QString> ProjectCreateState::nameError() const
{
    // Trimmed as toProject trims it, so a name of spaces cannot pass here and then go out empty.
    if (name.trimmed().isEmpty())
        return QStringLiteral("Le nom du projet est requis");
    return std::nullopt;
}

bool ProjectCreateState::sameContent(const ProjectCreateState& other) const
{
// Texts are compared as typed, so "Tunis" and "Tunis " differ although toProject gives the same
// record for both. An absent number also differs from 0.
#define ZANTIRO_SAME(field)                                                                                  \
    if (!(field == other.field))                                                                             \
        return false;
    ZANTIRO_PROJECT_CREATE_PLAIN_TEXTS(ZANTIRO_SAME)
    ZANTIRO_PROJECT_CREATE_TEXTS(ZANTIRO_SAME)
    ZANTIRO_PROJECT_CREATE_DATES(ZANTIRO_SAME)
    ZANTIRO_PROJECT_CREATE_DECIMALS(ZANTIRO_SAME)
    ZANTIRO_PROJECT_CREATE_INTEGERS(ZANTIRO_SAME)
    ZANTIRO_SAME(averageUnitSurface)
#undef ZANTIRO_SAME
    if (stagedDocuments.size() != other.stagedDocuments.size())
        return false;
    // Compared position by position: the same files in another order count as changed content. The
    // size check above keeps the index valid in both lists.
    for (qsizetype i = 0; i < stagedDocuments.size(); ++i)
        if (!sameFile(stagedDocuments.at(i), other.stagedDocuments.at(i)))
            return false;
    return true;
}

bool ProjectCreateState::operator==(const ProjectCreateState& other) const
{
    return sameContent(other) && draftProjectId == other.draftProjectId && dirty == other.dirty
        && saving == other.saving;
}

} // namespace zantiro

/*
 * Lets a form choose a project from a list that may arrive after the form is filled. The field
 * first shows the stored name, then swaps in the listed project when the list arrives, unless the
 * user has already picked or cleared.
 */
#include "features/real_estate/presentation/prospects/prospect_project_field.h"

#include <utility>

namespace zantiro {

namespace {

QCoro::Task<QList<RealEstateProject>> listedProjects(QPointer<ProspectProjectList> list)
{
    // A list that is gone or has not arrived yet gives an empty result, so the picker never waits
    // here.
    co_return list && list->projects() ? *list->projects() : QList<RealEstateProject> {};
}

} // namespace

void ProspectProjectList::take(QList<RealEstateProject> projects)
{
    // Stored before the signal, because listeners read projects() as soon as it is emitted.
    m_projects = std::move(projects);
    emit arrived();
}

std::optional<RealEstateProject> ProspectProjectList::find(qint64 id) const
{
    if (m_projects)
        for (const RealEstateProject& project : *m_projects)
            if (project.id == id)
                return project;
    return std::nullopt;
}

ProspectProjectField::ProspectProjectField(
    ProspectProjectList* list, const QString& objectName, QWidget* parent)
    : QObject(parent)
    , m_list(list)
{
    ProjectPicker::Params params;
    // The search text is ignored: the whole list is returned and the picker filters it itself.
    params.load = [list = QPointer<ProspectProjectList>(list)](QString) { return listedProjects(list); };
    params.label = [](const RealEstateProject& project) { return project.name; };
    params.idOf
        = [](const RealEstateProject& project) { return QVariant::fromValue(project.id.value_or(0)); };
    params.options.clearable = true;
    params.options.filterLocally = true;
    params.options.placeholder = QStringLiteral("Aucun projet");
    params.options.searchHint = QStringLiteral("Rechercher un projet");
    m_picker = new ProjectPicker(std::move(params), parent);
    m_picker->setObjectName(objectName);
    connect(m_picker, &SearchablePickerBase::picked, this, [this] { m_touched = true; });
    connect(m_picker, &SearchablePickerBase::cleared, this, [this] { m_touched = true; });
    if (list)
        connect(list, &ProspectProjectList::arrived, this, [this] {
            if (!m_touched)
                showStored();
        });
}

void ProspectProjectField::setStored(std::optional<qint64> id, const QString& name)
{
    m_storedId = id;
    m_touched = false;
    if (!id) {
        m_picker->setSelected(std::nullopt);
        return;
    }
    // Shown by the name it was stored with until the list says better.
    RealEstateProject shown;
    shown.id = id;
    shown.name = name;
    // Without a name nothing is shown as selected, yet chosenId() still returns the stored id.
    m_picker->setSelected(name.isEmpty() ? std::nullopt : std::optional<RealEstateProject>(shown));
    showStored();
}

void ProspectProjectField::showStored()
{
    if (!m_storedId || !m_list || !m_list->projects())
        return;
    // An id that is not in the list leaves the stored name on display.
    if (std::optional<RealEstateProject> found = m_list->find(*m_storedId))
        m_picker->setSelected(std::move(found));
}

std::optional<qint64> ProspectProjectField::chosenId() const
{
    // With 7 stored, an untouched field gives 7; once cleared it gives no id.
    if (!m_touched)
        return m_storedId;
    return m_picker->selected() ? m_picker->selected()->id : std::nullopt;
}

} // namespace zantiro

#pragma once

#include "common/widgets/picker/searchable_picker.h"
#include "features/real_estate/public/real_estate_project.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

namespace zantiro {

// The one project list of a prospect form, read once and shared by its two pickers: none until
// it arrived, empty when it failed.
class ProspectProjectList final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<QList<RealEstateProject>>& projects() const { return m_projects; }
    void take(QList<RealEstateProject> projects);
    std::optional<RealEstateProject> find(qint64 id) const;

signals:
    void arrived();

private:
    std::optional<QList<RealEstateProject>> m_projects;
};

using ProjectPicker = SearchablePicker<RealEstateProject>;

// The searchable, clearable picker over the shared list. Until the user picks or clears,
// storedId() is what the record held, shown by name once known.
class ProspectProjectField final : public QObject {
    Q_OBJECT

public:
    ProspectProjectField(ProspectProjectList* list, const QString& objectName, QWidget* parent);

    ProjectPicker* picker() const { return m_picker; }
    // What was stored, with its name when the record had one; before any choice.
    void setStored(std::optional<qint64> id, const QString& name = {});
    // The choice to send: the stored id while untouched, else the selection's.
    std::optional<qint64> chosenId() const;
    bool touched() const { return m_touched; }

private:
    void showStored();

    QPointer<ProspectProjectList> m_list;
    ProjectPicker* m_picker = nullptr;
    std::optional<qint64> m_storedId;
    bool m_touched = false;
};

} // namespace zantiro

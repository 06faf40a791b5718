#pragma once

#include "features/real_estate/domain/real_estate_prospect.h"
#include "features/real_estate/presentation/prospects/prospect_pipeline_rules.h"

#include <QFrame>
#include <QList>
#include <QPair>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zantiro {

// The pipeline's filter card: the search, project, salesperson, status, source and follow-up, the
// reset with the count of filters on, and the archived switch. What it sets goes straight into the
// page's filters, which outlive every card.
class ProspectFilterCard final : public QFrame {
    Q_OBJECT

public:
    ProspectFilterCard(ProspectFilters& filters, const QList<RealEstateProspect>& all, bool includeArchived,
        QWidget* parent = nullptr);

    // "Tous", then the projects (name, id); the filtered one selected.
    void fillProjects(const QList<QPair<QString, qint64>>& projects);
    // Every field back to its first entry, without a signal from the search.
    void clearFields();
    // The follow-up and status drop-downs after a key figure changed their filter.
    void showFollowUp();
    void showStatus();
    void showActiveCount(int count);

signals:
    void changed();
    void resetAsked();
    void archivedToggled(bool on);

private:
    ProspectFilters& m_filters;
    QLineEdit* m_search = nullptr;
    QComboBox* m_project = nullptr;
    QComboBox* m_assignee = nullptr;
    QComboBox* m_status = nullptr;
    QComboBox* m_source = nullptr;
    QComboBox* m_followUp = nullptr;
    QPushButton* m_reset = nullptr;
    QLabel* m_resetCount = nullptr;
};

} // namespace zantiro

#pragma once

#include "core/state/async_value.h"
#include "features/real_estate/domain/real_estate_dashboard.h"

#include <QList>
#include <QWidget>

#include <functional>

class QScrollArea;
class QTableWidget;
class QToolButton;

namespace zantiro {

// The sheet's "Historique" (a table) or "Activités" (a list of tiles) over its latest activities.
// Both read the sheet's one history request; the refresh button or F5 asks the sheet for a new one.
class ProjectActivityView : public QWidget {
    Q_OBJECT

public:
    enum class Mode { history, activities };

    ProjectActivityView(Mode mode, std::function<void()> refresh, QWidget* parent = nullptr);

    void setHistory(const AsyncValue<QList<RealEstateActivity>>& history);
    QToolButton* refreshButton() const { return m_refresh; }
    // The table of the history view; null in the other or while there is none.
    QTableWidget* table() const;

private:
    Mode m_mode;
    QToolButton* m_refresh = nullptr;
    QScrollArea* m_scroll = nullptr;
};

} // namespace zantiro

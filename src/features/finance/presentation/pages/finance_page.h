#pragma once

#include "core/state/provider_container.h"
#include "features/finance/controllers/finance_controller.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QProgressBar;
class QStackedWidget;

namespace zantiro {

class AdaptiveSectionNavigation;
class CircularProgressIndicator;
class PageAppBar;

// The finance section: a title bar and seven tabs over the one finance state. It loads what the
// user may see once its first frame is up (nothing when it opens on the schedule, which loads its
// own), refreshes a tab's slices when the user moves to it (not while another load runs), and
// reloads everything permitted when a page opened above it closes.
class FinancePage final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTabCount = 7;
    static constexpr int kScheduleTab = 6;

    // pushed: opened above another page, with a way back.
    FinancePage(
        ProviderContainer& container, int initialTabIndex, bool pushed = false, QWidget* parent = nullptr);
    ~FinancePage() override;

    static QStringList tabLabels();

    int currentIndex() const { return m_current; }
    bool isRefreshing() const { return m_refreshing; }
    bool initialLoadDone() const { return m_initialLoadDone; }
    // The user's choice of a tab, as the section navigation makes it.
    void selectTab(int index);
    // The view of a tab; null until the tab was first shown.
    QWidget* tab(int index) const { return m_tabs.value(index); }
    AdaptiveSectionNavigation* navigation() const { return m_navigation; }
    PageAppBar* appBar() const { return m_appBar; }
    QProgressBar* progressBar() const { return m_bar; }
    CircularProgressIndicator* titleIndicator() const { return m_spinner; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTab(int index);
    void runInitialLoad();
    void reloadTab(int index);
    void setRefreshing(bool refreshing);
    bool has(const char* permission) const;
    FinanceController::LoadFlags loadFlags() const;
    FinanceController& controller() const;
    QWidget* buildTab(int index);

    ProviderContainer& m_container;
    PageAppBar* m_appBar = nullptr;
    AdaptiveSectionNavigation* m_navigation = nullptr;
    QWidget* m_navigationHolder = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_body = nullptr;
    QProgressBar* m_bar = nullptr;
    CircularProgressIndicator* m_spinner = nullptr;
    QList<QWidget*> m_tabs;
    int m_initial = 0;
    int m_current = 0;
    bool m_initialLoadDone = false;
    bool m_refreshing = false;
    ProviderSubscription m_user;
};

} // namespace zantiro

#pragma once

#include "core/state/provider_container.h"
#include "features/app_context/public/current_user.h"

#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class CircularProgressIndicator;
class PurchasePaymentReminderController;
class ReminderFilterBar;
class ReminderSummaryView;

// The schedule of the cheques and bills of exchange given to suppliers: a filter bar, five summary
// cards, one page of instruments (a table from 700 wide, cards below) with a pager, and the
// actions on those not finalised. It keeps nothing itself: it shows the schedule's holder, which
// outlives it, so showing it again asks nothing of the server. Any host may embed it.
//
// It is the supplier payments' schedule and takes their rights: without the right to see them it
// says so and asks the server nothing; the actions are those the user's rights allow.
class PurchasePaymentReminderTab : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTableFrom = 700;
    static constexpr int kFiveCardsFrom = 1100;

    explicit PurchasePaymentReminderTab(ProviderContainer& container, QWidget* parent = nullptr);
    ~PurchasePaymentReminderTab() override;

    // The summary cards a row at this width: five from 1100, three from 700, one below.
    static int cardsPerRow(int width);
    bool showsTable() const { return m_table; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The user as the context says now: the schedule when they may see it, else the refusal.
    void follow(const CurrentUser& user);
    void build();
    void render();
    void renderLines();
    void arrange();

    ProviderContainer& m_container;
    PurchasePaymentReminderController* m_controller = nullptr;
    QVBoxLayout* m_outer = nullptr;
    QLabel* m_refusal = nullptr;
    CircularProgressIndicator* m_waiting = nullptr;
    ReminderFilterBar* m_filters = nullptr;
    ReminderSummaryView* m_summary = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    CircularProgressIndicator* m_spinner = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_lines = nullptr;
    QWidget* m_pager = nullptr;
    QLabel* m_pageText = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    bool m_table = true;
    struct Shown; // the page the list shows, to rebuild it only when it changes
    std::unique_ptr<Shown> m_shown;
    ProviderSubscription m_subscription;
    ProviderSubscription m_user;
};

} // namespace zantiro

#pragma once

#include "core/state/async_value.h"
#include "core/state/provider_base.h"
#include "features/app_context/public/app_context.h"
#include "features/app_context/public/current_user.h"
#include "features/dashboard/domain/cockpit_rules.h"
#include "features/dashboard/presentation/shortcut_grid.h"

#include <QAbstractButton>
#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class ProviderContainer;

// The home page: the greeting, the shortcuts the menu offers, then the stock alerts, the urgent
// reminders, the overdue debts and the latest tickets, each loading and failing on its own. It
// writes nothing. F5 or its refresh button reload the stock alerts only.
class HomeBody : public QWidget {
    Q_OBJECT

public:
    struct Callbacks {
        // A page of the shell by its key; the shell decides whether it may be shown.
        std::function<void(const QString& pageKey)> onNavigate;
        // The finance page on its supplier payment schedule, and whether the user may open it.
        std::function<void()> onOpenSupplierSchedule;
        std::function<bool()> canOpenSupplierSchedule;
    };

    struct Shortcut {
        const char* pageKey;
        const char* label;
        const char* icon;
        QRgb accent;
    };
    static const QList<Shortcut>& shortcuts();

    HomeBody(ProviderContainer& container, Callbacks callbacks, QWidget* parent = nullptr);
    ~HomeBody() override;

    QString greetingText() const;
    ShortcutGrid* shortcutGrid() const { return m_grid; }
    QToolButton* refreshButton() const { return m_refresh; }

private:
    enum class Section { stock, reminders, debts, tickets };

    void onUserOrContext();
    void renderShortcuts();
    void renderStock();
    void renderReminders();
    void renderDebts();
    void renderTickets();
    void renderAll();
    // Replaces the section's box content; none gives its spinner.
    QVBoxLayout* resetBox(Section section);
    void showLoading(Section section);
    void showError(Section section, const QString& message, const ProviderBase& provider);
    void showEmpty(Section section, const QString& iconName, const QString& text);
    void addSeeAll(
        QVBoxLayout* box, const QString& text, const QString& objectName, std::function<void()> onPressed);
    void navigate(const QString& pageKey);
    void settleLayout();
    // The arrow pointing the way the text reads.
    QString forwardChevron() const;
    // In the menu and open to the user: a tile or a link leads only there.
    bool inMenu(const QString& pageKey) const;
    bool canOpenSchedule() const;

    ProviderContainer& m_container;
    Callbacks m_callbacks;

    AsyncValue<CurrentUser> m_user;
    AsyncValue<AppContext> m_context;
    AsyncValue<qint64> m_negativeCount;
    AsyncValue<qint64> m_outOfStockCount;
    AsyncValue<QList<AppNotification>> m_reminders;
    AsyncValue<CockpitStock> m_stock;
    AsyncValue<QList<Debt>> m_debts;
    AsyncValue<QList<SalePtr>> m_sales;
    QSet<QString> m_menuKeys;

    QWidget* m_content = nullptr;
    QLabel* m_greeting = nullptr;
    QLabel* m_company = nullptr;
    QLabel* m_shortcutsTitle = nullptr;
    ShortcutGrid* m_grid = nullptr;
    QToolButton* m_refresh = nullptr;
    QHash<int, QWidget*> m_boxes;
    QHash<int, QWidget*> m_boxContent;

    std::vector<ProviderSubscription> m_subscriptions;
};

} // namespace zantiro

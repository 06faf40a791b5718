#pragma once

#include "core/state/async_value.h"
#include "features/dashboard/public/app_notification.h"

#include <QFrame>
#include <QList>
#include <QSet>

#include <functional>

class QVBoxLayout;

namespace zantiro {

// The bell's list, a popup 340 wide: built once from the reminders the bell held when pressed and
// redrawn after each mark from the bell's own read marks.
class NotificationDropdown : public QFrame {
    Q_OBJECT

public:
    static constexpr int kWidth = 340;
    static constexpr int kListMaxHeight = 360;

    struct Actions {
        std::function<bool(const AppNotification&)> isRead;
        std::function<void(qint64 id)> markRead;
        // The ids of the shown list not yet read.
        std::function<void(const QList<qint64>& ids)> markAllRead;
        std::function<void()> openFinance;
        // Whether the user may open it: a reminder leads there only then.
        std::function<bool()> canOpenFinance;
    };

    NotificationDropdown(AsyncValue<QList<AppNotification>> list, Actions actions, QWidget* parent);

    const AsyncValue<QList<AppNotification>>& list() const { return m_list; }
    // What is shown now (a redraw replaces it).
    QWidget* content() const { return m_content; }
    void redraw();

    // The day of a reminder as "2026-3-07" is never shown: the month and day take two digits.
    static QString dayText(const QDate& day);
    static QString iconNameOf(const QString& type);

private:
    QWidget* rowOf(const AppNotification& reminder);
    void tap(const AppNotification& reminder);
    // A reminder of a supplier payment, for a user who may see the schedule.
    bool leadsToFinance(const AppNotification& reminder) const;

    AsyncValue<QList<AppNotification>> m_list;
    Actions m_actions;
    QWidget* m_content = nullptr;
};

} // namespace zantiro

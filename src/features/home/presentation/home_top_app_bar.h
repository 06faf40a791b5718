#pragma once

#include "core/layout/app_layout_mode.h"

#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QHBoxLayout;
class QToolButton;
QT_END_NAMESPACE

namespace zantiro {

class ElidedTextLabel;
class ProviderContainer;

// What the top bar shows; set again at every change of the shell.
struct HomeTopAppBarState {
    QString companyName;
    bool canManageSettings = false;
    AppLayoutMode mode = AppLayoutMode::expanded;
    bool sidebarExpanded = true;
    bool overlayOpen = false;
};

// The white bar over the work area: the menu button, the title, then the module reload, the
// announcements, the reminders and the account menu.
class HomeTopAppBar : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> onMenu;
        std::function<void()> onReload;
        std::function<void(const QString& pageKey)> navigate;
        std::function<void()> openReminders;
        std::function<bool()> canOpenReminders;
    };

    // The announcement and reminder buttons read their counts from the container's providers.
    HomeTopAppBar(ProviderContainer& container, Actions actions, QWidget* parent = nullptr);

    void setState(const HomeTopAppBarState& state);
    // The account menu button goes last.
    void setAccountButton(QWidget* button);

    QToolButton* menuButton() const { return m_menuButton; }

private:
    Actions m_actions;
    QToolButton* m_menuButton;
    ElidedTextLabel* m_company;
    QToolButton* m_reload;
    QHBoxLayout* m_row;
    QWidget* m_account = nullptr;
};

} // namespace zantiro

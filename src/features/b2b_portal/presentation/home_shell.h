#pragma once

#include "core/state/provider_base.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QLabel;
class QStackedWidget;
class QToolButton;

namespace zantiro {
class ProviderContainer;
}

namespace zantiro::b2b {

class PortalAppBar;

// The portal's home: four tabs built once and kept alive, the current one's label as the title, a
// cart button with the cart's line count above, the destinations below.
class HomeShell : public QWidget {
    Q_OBJECT
public:
    static inline const QStringList kTabs { QStringLiteral("Accueil"), QStringLiteral("Catalogue"),
        QStringLiteral("Commandes"), QStringLiteral("Compte") };

    // push opens a location above the shell.
    HomeShell(
        ProviderContainer& container, std::function<void(const QString&)> push, QWidget* parent = nullptr);

    int currentTab() const;
    void setCurrentTab(int index);
    QString title() const;
    QWidget* tab(int index) const;
    QToolButton* destination(int index) const;
    QToolButton* cartButton() const { return m_cart; }
    QLabel* cartBadge() const { return m_badge; }

private:
    QWidget* catalogTab();
    QWidget* ordersTab();
    void showCartCount();

    ProviderContainer& m_container;
    std::function<void(const QString&)> m_push;
    ProviderSubscription m_cartState;
    PortalAppBar* m_bar;
    QToolButton* m_cart;
    QLabel* m_badge;
    QStackedWidget* m_tabs;
    QButtonGroup* m_destinations;
};

} // namespace zantiro::b2b

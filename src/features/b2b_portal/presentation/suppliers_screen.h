#pragma once

#include "core/state/provider_base.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/public/b2b_records.h"

#include <QWidget>

#include <functional>

class QStackedLayout;
class QToolButton;

namespace zantiro {
class ProviderContainer;
}

namespace zantiro::b2b {

class PortalStatusBadge;

// One link of the account: only an active one can be chosen.
class SupplierCard : public PortalCard {
    Q_OBJECT
public:
    SupplierCard(const Membership& membership, std::function<void()> choose, QWidget* parent = nullptr);
    const Membership& membership() const { return m_membership; }
    PortalStatusBadge* badge() const { return m_badge; }
    // The lines under the name, top to bottom.
    QStringList details() const;

private:
    Membership m_membership;
    PortalStatusBadge* m_badge;
    QStringList m_details;
};

// "Mes fournisseurs": every link of the account, read again from the server; choosing an active
// one makes it the portal's supplier and goes back to the home.
class SuppliersScreen : public QWidget {
    Q_OBJECT
public:
    // go replaces the whole navigation with a location.
    SuppliersScreen(ProviderContainer& container, std::function<void()> back,
        std::function<void(const QString&)> go, QWidget* parent = nullptr);

    QWidget* shownState() const;
    QList<SupplierCard*> cards() const;
    QToolButton* refreshButton() const { return m_refresh; }

private:
    void render();
    void choose(const QString& supplierTenantId);

    ProviderContainer& m_container;
    std::function<void(const QString&)> m_go;
    ProviderSubscription m_me;
    QStackedLayout* m_area;
    QToolButton* m_refresh;
};

} // namespace zantiro::b2b

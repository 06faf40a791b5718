#pragma once

#include "core/state/provider_base.h"
#include "features/pos/presentation/layout/pos_layout_spec.h"
#include "features/pos/state/pos_layout.h"
#include "features/pos/state/pos_view.h"

#include <QStringList>
#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
QT_END_NAMESPACE

namespace zantiro {

class PosCartPanel;
class PosCartSummaryBar;
class PosStateNotifier;
class ProviderContainer;
class ProductGrid;
class SalesHistorySheet;
struct PosState;

// What the catalogue and kiosk layouts show one at a time below the expanded mode.
enum class PosCompactSurface { catalog, cart };

// The catalogue and the cart: side by side by their flexes in the expanded mode (a folded
// catalogue leaves its share empty), else one surface at a time, the catalogue first.
class PosCatalogComposition : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        bool catalogShown = true; // false: the catalogue is folded
        int itemCount = 0;
        QString totalText;
        bool active = false;
        bool validating = false; // the sale is being validated
    };

    PosCatalogComposition(const PosLayoutSpec& spec, QWidget* catalog, QWidget* cartPanel, int catalogFlex,
        int cartFlex, QWidget* parent = nullptr);

    // New inputs; in the expanded mode or while not active the catalogue surface comes back.
    void setInputs(const Inputs& inputs);
    PosCompactSurface surface() const { return m_surface; }
    // The cart, when there is one; nothing with an empty cart.
    void requestCart();
    void showCatalog();

private:
    void show(PosCompactSurface surface);

    PosLayoutSpec m_spec;
    QWidget* m_catalog;
    Inputs m_inputs;
    PosCompactSurface m_surface = PosCompactSurface::catalog;
    QStackedWidget* m_surfaces = nullptr;
    PosCartSummaryBar* m_summary = nullptr;
};

// The scan layout: the cart alone, or the session's sales in its place.
class PosScanView : public QWidget {
    Q_OBJECT

public:
    PosScanView(ProviderContainer& container, const PosLayoutSpec& spec, PosContext context,
        QWidget* parent = nullptr);

    PosCartPanel* cartPanel() const { return m_cart; }
    SalesHistorySheet* salesHistory() const { return m_history; }

private:
    void render(const PosState& state);

    PosStateNotifier* m_notifier;
    PosCartPanel* m_cart;
    SalesHistorySheet* m_history;
    ProviderSubscription m_subscription;
    ProviderSubscription m_userSubscription;
};

// The catalogue layout (catalogue 3, cart 2) and the kiosk layout (2 and 3): the product grid and
// the cart in one composition, active while the till shows that layout.
class PosCatalogView : public QWidget {
    Q_OBJECT

public:
    PosCatalogView(ProviderContainer& container, const PosLayoutSpec& spec, PosContext context,
        QWidget* parent = nullptr);

    PosCatalogComposition* composition() const { return m_composition; }
    PosCartPanel* cartPanel() const { return m_cart; }

protected:
    PosCatalogView(ProviderContainer& container, const PosLayoutSpec& spec, PosContext context,
        PosLayout served, int catalogFlex, int cartFlex, QWidget* parent);

private:
    void render(const PosState& state);

    PosLayoutSpec m_spec;
    PosLayout m_served;
    PosStateNotifier* m_notifier;
    ProductGrid* m_grid;
    PosCartPanel* m_cart;
    PosCatalogComposition* m_composition;
    ProviderSubscription m_subscription;
};

class PosKioskView : public PosCatalogView {
    Q_OBJECT

public:
    PosKioskView(ProviderContainer& container, const PosLayoutSpec& spec, PosContext context,
        QWidget* parent = nullptr);
};

} // namespace zantiro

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

class ProviderContainer;
class ProductGrid;
struct PosState;

// Where the cart panel goes; until it is wired in, it lists the cart's lines and total.
class PosCartPanelSlot : public QWidget {
    Q_OBJECT

public:
    explicit PosCartPanelSlot(const PosLayoutSpec& spec, QWidget* parent = nullptr);
    void setState(const PosState& state, const QString& totalText);
    QStringList lineTexts() const;

private:
    QVBoxLayout* m_lines;
    QLabel* m_total;
};

// Where the cart summary bar goes at the foot of the compact catalogue: item count and total; a
// tap asks for the cart.
class PosCartSummarySlot : public QWidget {
    Q_OBJECT

public:
    PosCartSummarySlot(std::function<void()> onTap, QWidget* parent = nullptr);
    void setSummary(int itemCount, const QString& totalText);
    QPushButton* button() const { return m_button; }

private:
    QPushButton* m_button;
};

// Where the sales history sheet goes, in place of the cart of the scan layout.
class SalesHistorySlot : public QWidget {
    Q_OBJECT

public:
    explicit SalesHistorySlot(QWidget* parent = nullptr);
};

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
    };

    PosCatalogComposition(const PosLayoutSpec& spec, QWidget* catalog, PosCartPanelSlot* cartPanel,
        int catalogFlex, int cartFlex, QWidget* parent = nullptr);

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
    PosCartSummarySlot* m_summary = nullptr;
};

// The scan layout: the cart alone, or the session's sales in its place.
class PosScanView : public QWidget {
    Q_OBJECT

public:
    PosScanView(ProviderContainer& container, const PosLayoutSpec& spec, QWidget* parent = nullptr);

    PosCartPanelSlot* cartPanel() const { return m_cart; }
    SalesHistorySlot* salesHistory() const { return m_history; }

private:
    void render(const PosState& state);

    PosCartPanelSlot* m_cart;
    SalesHistorySlot* m_history;
    ProviderSubscription m_subscription;
};

// The catalogue layout (catalogue 3, cart 2) and the kiosk layout (2 and 3): the product grid and
// the cart in one composition, active while the till shows that layout.
class PosCatalogView : public QWidget {
    Q_OBJECT

public:
    PosCatalogView(ProviderContainer& container, const PosLayoutSpec& spec, QWidget* parent = nullptr);

    PosCatalogComposition* composition() const { return m_composition; }
    PosCartPanelSlot* cartPanel() const { return m_cart; }

protected:
    PosCatalogView(ProviderContainer& container, const PosLayoutSpec& spec, PosLayout served, int catalogFlex,
        int cartFlex, QWidget* parent);

private:
    void render(const PosState& state, const QString& totalText);

    PosLayoutSpec m_spec;
    PosLayout m_served;
    ProductGrid* m_grid;
    PosCartPanelSlot* m_cart;
    PosCatalogComposition* m_composition;
    ProviderSubscription m_subscription;
};

class PosKioskView : public PosCatalogView {
    Q_OBJECT

public:
    PosKioskView(ProviderContainer& container, const PosLayoutSpec& spec, QWidget* parent = nullptr);
};

} // namespace zantiro

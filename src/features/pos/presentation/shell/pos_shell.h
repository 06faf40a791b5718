#pragma once

#include "core/state/provider_base.h"
#include "features/pos/presentation/layout/pos_layout_spec.h"
#include "features/pos/state/pos_view.h"

#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QStackedWidget;
class QToolButton;
QT_END_NAMESPACE

namespace zantiro {

class CashMenuButton;
class CashRequiredOverlay;
class ClientChip;
class PosCatalogView;
class PosContextBar;
class PosKeyboardLayer;
class PosKioskView;
class PosModeControl;
class PosQuickAddBar;
class PosResponsiveShell;
class PosScanView;
class PosShellHeader;
class ProviderContainer;
struct CashState;
struct PosState;

// The till page: title bar with the cash menu, the command bar, the three layouts under the
// cash-required overlay and the context bar, inside the till's keyboard layer. It keeps no
// business state: it renders the till state and calls its operations.
class PosShell : public QWidget {
    Q_OBJECT

public:
    // Opens another page of the work shell by its menu key ("posSettings" from the card of a till
    // that is not paired).
    using Navigate = std::function<void(const QString& pageKey)>;

    explicit PosShell(ProviderContainer& container, QWidget* parent = nullptr, Navigate navigate = {});
    ~PosShell() override;

    // This computer can reach the till's sessions (a device id and a store are stored); read again
    // each time the page is shown. Until then the page says it is not paired.
    bool isPaired() const { return m_paired; }

    // "username" trimmed, "Caissier" when absent or blank.
    const QString& cashierName() const { return m_cashierName; }
    // The frame of the current mode, once the till has started; null while it loads.
    QWidget* frame() const;
    bool isLoading() const;
    PosLayoutSpec spec() const;
    const QString& scanBuffer() const;
    PosContext context() const { return m_context; }

    PosShellHeader* header() const { return m_header; }
    CashMenuButton* cashMenu() const { return m_cashMenu; }
    QToolButton* foldButton() const { return m_fold; }
    PosQuickAddBar* quickAddBar() const { return m_quickAdd; }
    PosModeControl* modeControl() const { return m_modeControl; }
    ClientChip* clientChip() const { return m_clientChip; }
    QToolButton* salesButton() const { return m_sales; }
    CashRequiredOverlay* overlay() const { return m_overlay; }
    QStackedWidget* layouts() const { return m_layouts; }
    PosScanView* scanView() const { return m_scanView; }
    PosCatalogView* catalogView() const { return m_catalogView; }
    PosKioskView* kioskView() const { return m_kioskView; }
    // Null in the compact mode.
    PosContextBar* contextBar() const { return m_contextBar; }

    static constexpr std::chrono::milliseconds kCashErrorToast { 3000 };

protected:
    // The page takes the keys once on screen, so F4 and Ctrl+1..3 act at once.
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* build(QWidget* parent, const PosLayoutSpec& spec);
    QWidget* buildTopBar(QWidget* parent, const PosLayoutSpec& spec, const PosState& state);
    QWidget* buildCommandBar(QWidget* parent, const PosLayoutSpec& spec, const PosState& state);
    QWidget* buildBody(QWidget* parent, const PosLayoutSpec& spec);
    // Shows the loading frame until the till has started, then the page.
    void render(const PosState& state);
    // The state on the pieces of the current mode.
    void apply(const PosState& state);
    void listenToCash();
    void onCashState(const CashState* previous, const CashState& next);
    void readPairing();
    void takeFocus();

    ProviderContainer& m_container;
    Navigate m_navigate;
    bool m_paired = true;
    std::optional<bool> m_shownCashOpen; // the session state the context bar last read with
    PosContext m_context;
    QString m_cashierName;
    QString m_articleDraft; // what the article field held, carried over a change of mode
    QStackedWidget* m_pages;
    PosResponsiveShell* m_frame = nullptr;
    PosKeyboardLayer* m_keys = nullptr;
    bool m_focusTaken = false;
    PosLayoutMode m_mode = PosLayoutMode::compact;

    PosShellHeader* m_header = nullptr;
    CashMenuButton* m_cashMenu = nullptr;
    QToolButton* m_fold = nullptr;
    PosQuickAddBar* m_quickAdd = nullptr;
    PosModeControl* m_modeControl = nullptr;
    ClientChip* m_clientChip = nullptr;
    QToolButton* m_sales = nullptr;
    CashRequiredOverlay* m_overlay = nullptr;
    QStackedWidget* m_layouts = nullptr;
    PosScanView* m_scanView = nullptr;
    PosCatalogView* m_catalogView = nullptr;
    PosKioskView* m_kioskView = nullptr;
    PosContextBar* m_contextBar = nullptr;

    ProviderSubscription m_stateSubscription;
    ProviderSubscription m_cashSubscription;
};

} // namespace zantiro

/*
 * Builds the till page and keeps its widgets in step with the till state. The constructor sets up
 * the loading frame, the responsive frame and the keyboard and scan handling, then listens to the
 * state; render chooses between loading frame and page, and apply writes the state onto the
 * widgets. For a layout spec, build makes a new set of bars, layouts and overlay and replaces the
 * member pointers, so apply works on the latest set. User actions go to the notifier's operations
 * and come back as a new state. Pairing comes separately from the preferences, and cash errors
 * from the cash controller.
 */
#include "features/pos/presentation/shell/pos_shell.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/scan_catcher.h"
#include "common/widgets/snackbar_host.h"
#include "common/widgets/ui_locale.h"
#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/session/signed_in_user.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/cash/public/cash_controller.h"
#include "features/cash/public/cash_providers.h"
#include "features/pos/data/pos_device_local_datasource.h"
#include "features/pos/presentation/context/pos_context_bar.h"
#include "features/pos/presentation/entry/pos_quick_add_bar.h"
#include "features/pos/presentation/layout/article_focus.h"
#include "features/pos/presentation/layout/pos_responsive_shell.h"
#include "features/pos/presentation/shell/cash_menu_button.h"
#include "features/pos/presentation/shell/cash_required_overlay.h"
#include "features/pos/presentation/shell/pos_layout_views.h"
#include "features/pos/presentation/shell/pos_shell_command_bar.h"
#include "features/pos/presentation/shell/pos_shell_controls.h"
#include "features/pos/presentation/shell/pos_shell_header.h"
#include "features/pos/presentation/shortcuts/pos_intents.h"
#include "features/pos/presentation/shortcuts/pos_keyboard_layer.h"
#include "features/pos/presentation/widgets/pos_widget_view.h"
#include "features/pos/state/pos_state_notifier.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro {

namespace {

// The fold points where the catalogue goes: towards the start when it folds, back when it opens;
// right to left the start is on the right.
void showFoldArrow(QToolButton* fold)
{
    // The two flags cancel out when both are set: collapsed and left to right gives true != false,
    // a right chevron, while collapsed and right to left gives true != true, a left one. A button
    // whose property is not set yet counts as open.
    const bool towardsRight = fold->property("collapsed").toBool() != fold->isRightToLeft();
    fold->setIcon(AppIcons::icon(towardsRight ? AppIcon::chevronRight : AppIcon::chevronLeft));
}

constexpr int kCompactToolbarHeight = 48;
constexpr int kToolbarHeight = 56;

QString cashierNameFrom(const Preferences& preferences)
{
    const QString name = preferences.getString(QStringLiteral("username")).value_or(QString()).trimmed();
    return name.isEmpty() ? QStringLiteral("Caissier") : name;
}

QString timeText() { return QTime::currentTime().toString(QStringLiteral("HH:mm")); }

QWidget* loadingFrame(QWidget* parent)
{
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("pos-shell-loading"));
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(new CircularProgressIndicator(frame), 0, Qt::AlignCenter);
    return frame;
}

} // namespace

PosShell::PosShell(ProviderContainer& container, QWidget* parent, Navigate navigate)
    : QWidget(parent)
    , m_container(container)
    , m_navigate(std::move(navigate))
    , m_context(PosWidgetView::of(this, container))
    , m_cashierName(cashierNameFrom(*container.read(preferencesProvider)))
    , m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("pos-shell"));
    // The page picks its layout by its width: a wide layout's minimum must not keep the window
    // from being narrowed to the next one.
    setMinimumWidth(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    // The loading frame has to be the first page added: isLoading and render take index 0 for it
    // and index 1 for the till.
    m_pages->addWidget(loadingFrame(m_pages));

    // Read before the frame exists, because buildBody hands m_paired to the overlay and
    // onCashState drops errors by it.
    readPairing();
    PosStateNotifier& notifier = *container.notifier(posStateProvider);
    notifier.attachView(m_context);
    // The cash errors reach the cashier even while the till is still starting.
    listenToCash();
    m_frame = new PosResponsiveShell(
        [this](QWidget* parent, const PosLayoutSpec& spec) { return build(parent, spec); });
    m_frame->setFocusPolicy(Qt::StrongFocus);
    // Whoever gives the page the focus gives it to the frame, where the keyboard layer listens.
    setFocusProxy(m_frame);
    // Made without a parent above; the stack takes ownership here and gives it index 1.
    m_pages->addWidget(m_frame);
    m_keys
        = new PosKeyboardLayer(m_frame, buildPosShortcuts(), buildPosActions(container, m_context), notifier);
    // A scan with the keyboard on a button or a list of the till ("Ventes caisse" opened by its
    // button) is not lost: the sales list gives the cart back and the article is added.
    new ScanCatcher(m_frame, *container.read(clockProvider),
        [notifier = &notifier, context = m_context](const QString& code) {
            if (notifier->state().showSalesHistory)
                notifier->hideSalesHistoryPanel();
            // A scan that comes before the configuration is there adds a quantity of 1; afterwards
            // the configured defaultQty applies.
            const std::optional<SectorConfig>& cfg = notifier->state().cfg;
            runTillOperation(notifier->quickAddByCode(code, context, cfg ? cfg->defaultQty : 1.0), context,
                QStringLiteral("Article non ajouté : "));
            PosQuickAddBar::focusArticleField();
        });
    // Comes last because render needs both pages in the stack: a state that already has its
    // configuration switches straight to index 1.
    m_stateSubscription = container.listen(
        posStateProvider, [this](const PosState& state) { render(state); }, true);
}

PosShell::~PosShell() = default;

QWidget* PosShell::frame() const { return isLoading() ? nullptr : m_frame->view(); }

bool PosShell::isLoading() const { return m_pages->currentIndex() == 0; }

PosLayoutSpec PosShell::spec() const { return m_frame->spec(); }

const QString& PosShell::scanBuffer() const { return m_keys->scanBuffer(); }

// During the constructor's first call there is no overlay yet and only the flag is stored;
// buildBody passes it on when it makes one. Later calls update the overlay in place.
void PosShell::readPairing()
{
    m_paired = PosDeviceLocalDatasource::isPaired(*m_container.read(preferencesProvider));
    if (m_overlay)
        m_overlay->setPaired(m_paired);
}

// Pairing is read before the focus is placed, since takeFocus chooses between the settings button
// and the till by m_paired. The zero timer lets the show event finish first, and as it is bound to
// this page it does not fire once the page is destroyed.
void PosShell::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Paired meanwhile in "Paramètres POS" without the page being made again.
    readPairing();
    // Paired with another register: its session, cart and sales in place of the old one's.
    runTillOperation(m_container.notifier(posStateProvider)->followBinding());
    // Shown again from the sidebar: the sidebar row still holds the focus.
    QTimer::singleShot(0, this, [this] { takeFocus(); });
}

// Qt calls this for Tab and Shift+Tab. With a paired computer, no overlay or no focused widget,
// the normal order applies. Otherwise the focus chain is walked from the focused widget until one
// outside the covered till can take the focus.
bool PosShell::focusNextPrevChild(bool next)
{
    QWidget* from = QApplication::focusWidget();
    if (!m_overlay || !from || m_paired)
        return QWidget::focusNextPrevChild(next);
    // Unpaired, Tab goes past the till under the scrim, on to "Paramètres POS".
    const auto step = [next](QWidget* w) { return next ? w->nextInFocusChain() : w->previousInFocusChain(); };
    // The focus chain is a ring, so coming back to the starting widget means that no other one
    // fits; the default handling then decides.
    for (QWidget* w = step(from); w && w != from; w = step(w)) {
        // The focus policy is a set of bits: Qt::StrongFocus contains TabFocus and passes,
        // Qt::ClickFocus does not and is skipped. The window test keeps Tab from leaving this
        // page's window.
        if (m_overlay->hidesForPairing(w) || !w->isVisible() || !w->isEnabled()
            || !(w->focusPolicy() & Qt::TabFocus) || w->window() != window())
            continue;
        // The reason is passed on because widgets act on it: a QLineEdit, for one, selects its
        // text when reached by Tab.
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

// Runs from queued timers, so the page may have been hidden again or a dialog opened since the
// call was planned; the conditions are therefore tested here and not by the callers.
void PosShell::takeFocus()
{
    if (!isVisible() || isLoading())
        return;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    // Not paired: the way to the settings is the one thing to do here.
    if (!m_paired && m_overlay && m_overlay->settingsButton()) {
        m_overlay->settingsButton()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A focus already inside the frame stays where it is, so that a late call does not pull the
    // cashier out of a field in use.
    QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == m_frame || m_frame->isAncestorOf(focused)))
        return;
    // With a session open the quick-add bar moves it on to its article field.
    if (!ArticleFocus::focusArticleField())
        m_frame->setFocus(Qt::OtherFocusReason);
}

void PosShell::listenToCash()
{
    // The one cash controller the till's operations use: the signed-in cashier's.
    const std::optional<qint64> userId = signedInUserId(*m_container.read(preferencesProvider));
    // With nobody signed in there is no key for a controller, and the page works without cash
    // error messages.
    if (!userId)
        return;
    m_cashSubscription = m_container.listen(cashControllerProvider(CashControllerKey { *userId }),
        [this](const CashState& previous, const CashState& next) { onCashState(&previous, next); });
}

// Runs for each change of the cash state, not just for errors, so most of it is filtering: a
// missing or blank error ends here, and so does one on an unpaired computer.
void PosShell::onCashState(const CashState* previous, const CashState& next)
{
    const QString error = next.error.value_or(QString());
    if (error.trimmed().isEmpty())
        return;
    // The page says it in words: the refusals of a computer never paired are no news.
    if (!m_paired)
        return;
    // An unchanged error carried along by another change shows once. If it is cleared in between,
    // the previous error is empty and the same text shows again.
    if (previous && previous->error && *previous->error == error)
        return;
    qInfo().noquote() << QString(QStringLiteral(">>> CASH ERROR TOAST: ") + error);
    // Without a host for this page the error stays in the log line above.
    if (SnackbarHost* host = SnackbarHost::of(this)) {
        host->dismiss();
        host->show(
            SnackbarOptions {
                .kind = SnackbarKind::error,
                .message = error,
                .background = AppTheme::colors().snackbar,
                .duration = kCashErrorToast,
            },
            this);
    }
}

// Makes the whole page for one spec. It ends with apply because a change of mode brings no new
// till state: without that call the layout stack would stay on its first page, whatever layout the
// state names.
QWidget* PosShell::build(QWidget* parent, const PosLayoutSpec& spec)
{
    const PosState& state = m_container.notifier(posStateProvider)->state();
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("pos-shell-") + posLayoutModeName(spec.mode));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar(page, spec, state));
    column->addWidget(buildCommandBar(page, spec, state));
    // The stretch of 1 gives the body the height that the bars leave.
    column->addWidget(buildBody(page, spec), 1);
    // Cleared first because the compact mode makes no context bar, and apply goes by this pointer;
    // it must not reach the bar of an earlier mode.
    m_contextBar = nullptr;
    m_shownCashOpen.reset(); // a new bar reads its sources when made
    if (spec.mode != PosLayoutMode::compact) {
        m_contextBar = new PosContextBar(m_container, state.cashRegisterId, spec, page);
        column->addWidget(m_contextBar);
    }
    // Has to be set before apply, which decides by it whether the fold button shows.
    m_mode = spec.mode;
    apply(state);
    return page;
}

QWidget* PosShell::buildTopBar(QWidget* parent, const PosLayoutSpec& spec, const PosState& state)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("pos-toolbar"));
    bar->setFixedHeight(spec.mode == PosLayoutMode::compact ? kCompactToolbarHeight : kToolbarHeight);
    auto* row = new QHBoxLayout(bar);
    // The fold button at the end keeps its margin from the window's edge, on the left in Arabic.
    followLayoutDirection(bar, [bar, row] {
        row->setContentsMargins(bar->isRightToLeft() ? 8 : 0, 0, bar->isRightToLeft() ? 0 : 8, 0);
    });
    m_header = new PosShellHeader(spec, state.hasOpenCash, m_cashierName, timeText(), bar);
    row->addWidget(m_header, 1);
    PosStateNotifier* notifier = m_container.notifier(posStateProvider);
    // The handlers below outlive this function, so they copy the context and the notifier pointer;
    // a reference to these locals would dangle.
    const PosContext context = m_context;
    m_cashMenu = new CashMenuButton(state.hasOpenCash, spec.mode != PosLayoutMode::expanded,
        { .open =
                [notifier, context] {
                    runTillOperation(
                        notifier->openCash(context), context, QStringLiteral("Caisse non ouverte : "));
                },
            .preview =
                [notifier, context] {
                    runTillOperation(
                        notifier->previewCash(context), context, QStringLiteral("Attendus indisponibles : "));
                },
            .close =
                [notifier, context] {
                    runTillOperation(
                        notifier->closeCash(context), context, QStringLiteral("Clôture impossible : "));
                } },
        bar);
    row->addWidget(m_cashMenu);
    // Only the expanded mode makes a fold button; in the others apply must find null here, not the
    // button of the page before.
    m_fold = nullptr;
    if (spec.mode == PosLayoutMode::expanded) {
        m_fold = new QToolButton(bar);
        m_fold->setObjectName(QStringLiteral("pos-catalog-fold"));
        connect(m_fold, &QToolButton::clicked, this, [notifier] { notifier->toggleCatalog(); });
        followLayoutDirection(m_fold, [fold = m_fold] { showFoldArrow(fold); });
        row->addWidget(m_fold);
    }
    return bar;
}

QWidget* PosShell::buildCommandBar(QWidget* parent, const PosLayoutSpec& spec, const PosState& state)
{
    PosStateNotifier* notifier = m_container.notifier(posStateProvider);
    const PosContext context = m_context;
    const bool compactFlag = spec.mode != PosLayoutMode::expanded;
    m_quickAdd = new PosQuickAddBar(m_container, context, state.hasOpenCash, spec, parent);
    // The draft goes in before textChanged is connected. From then on each edit updates it,
    // clearing included, so a field that has been emptied carries nothing into the next mode.
    if (!m_articleDraft.isEmpty())
        m_quickAdd->articleField()->setText(m_articleDraft);
    connect(m_quickAdd->articleField(), &QLineEdit::textChanged, this,
        [this](const QString& text) { m_articleDraft = text; });
    // Choosing a layout only asks the notifier for it; the stack turns to the new page when the
    // resulting state reaches apply.
    m_modeControl = new PosModeControl(spec, state.layout, [notifier, context](PosLayout layout) {
        runTillOperation(
            notifier->setLayout(layout), context, QStringLiteral("Disposition non enregistrée : "));
    });
    m_clientChip = new ClientChip(
        state.selectedClientName, [notifier, context] { runTillOperation(notifier->pickClient(context)); },
        [notifier, context] { runTillOperation(notifier->clearClient(context)); }, compactFlag);
    m_sales = new QToolButton();
    m_sales->setObjectName(QStringLiteral("pos-sales-history"));
    m_sales->setToolTip(QStringLiteral("Ventes caisse"));
    m_sales->setIcon(MaterialIcons::icon(QStringLiteral("receipt_long"), AppTheme::colors().primary));
    // In the compact mode the button is its icon alone, and the tooltip set above is what names
    // it.
    if (spec.mode != PosLayoutMode::compact) {
        m_sales->setText(QStringLiteral("Ventes caisse"));
        m_sales->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Outlined beside the mode segments, drawn as they are.
        m_sales->setProperty("variant", QStringLiteral("outlined"));
    }
    connect(m_sales, &QToolButton::clicked, this, [notifier, context] {
        runTillOperation(
            notifier->showSalesHistory(context), context, QStringLiteral("Ventes caisse indisponibles : "));
    });
    return new PosShellCommandBar(spec, m_quickAdd, m_modeControl, m_clientChip, m_sales, parent);
}

QWidget* PosShell::buildBody(QWidget* parent, const PosLayoutSpec& spec)
{
    m_layouts = new QStackedWidget();
    m_layouts->setObjectName(QStringLiteral("pos-layouts"));
    // All three views are made at once and stay alive side by side, so changing the layout only
    // moves the stack's index and rebuilds nothing.
    m_scanView = new PosScanView(m_container, spec, m_context, m_layouts);
    m_catalogView = new PosCatalogView(m_container, spec, m_context, m_layouts);
    m_kioskView = new PosKioskView(m_container, spec, m_context, m_layouts);
    // In the order of PosLayout: scan, grid, kiosk.
    m_layouts->addWidget(m_scanView);
    m_layouts->addWidget(m_catalogView);
    m_layouts->addWidget(m_kioskView);
    PosStateNotifier* notifier = m_container.notifier(posStateProvider);
    const PosContext context = m_context;
    // The overlay receives the layout stack and takes its place in the page's column. When no
    // navigate function was given it gets an empty one, which can be tested; a lambda around the
    // empty m_navigate would throw std::bad_function_call when called.
    m_overlay = new CashRequiredOverlay(
        m_layouts,
        [notifier, context] {
            runTillOperation(
                notifier->previewCash(context), context, QStringLiteral("Attendus indisponibles : "));
        },
        [notifier, context] {
            runTillOperation(notifier->openCash(context), context, QStringLiteral("Caisse non ouverte : "));
        },
        parent,
        m_navigate ? [this] { m_navigate(QStringLiteral("posSettings")); } : std::function<void()> {});
    m_overlay->setPaired(m_paired);
    return m_overlay;
}

void PosShell::render(const PosState& state)
{
    // Works in both directions: a state without a configuration also brings the loading frame back
    // over a page already shown, and leaves the widgets as they were.
    if (!state.cfg) {
        m_pages->setCurrentIndex(0);
        return;
    }
    if (m_pages->currentIndex() != 1) {
        m_pages->setCurrentIndex(1);
        // Only the first start takes the focus from here. A later return from the loading frame
        // leaves it alone, and showing the page again is handled by showEvent.
        if (!m_focusTaken) {
            m_focusTaken = true;
            // Once on screen: a page made hidden (back from the sidebar) cannot take it yet.
            QTimer::singleShot(0, this, [this] { takeFocus(); });
        }
    }
    apply(state);
}

void PosShell::apply(const PosState& state)
{
    // A state can arrive before the frame has called build. Nothing is lost by leaving, since
    // build applies the current state itself, and m_header can stand for all the pieces because
    // build makes the whole set before it calls apply.
    if (!m_header)
        return;
    const PosLayoutMode mode = m_mode;
    m_header->setCashOpen(state.hasOpenCash);
    m_header->setCashierName(m_cashierName);
    m_header->setTimeText(timeText());
    m_cashMenu->setCashOpen(state.hasOpenCash);
    if (m_fold) {
        // Hidden in the scan layout, which has no catalogue to fold.
        m_fold->setVisible(mode == PosLayoutMode::expanded && state.layout != PosLayout::scan);
        // Set before showFoldArrow, which reads the direction from this property.
        m_fold->setProperty("collapsed", state.catalogCollapsed);
        showFoldArrow(m_fold);
        m_fold->setToolTip(state.catalogCollapsed ? QStringLiteral("Déplier le catalogue")
                                                  : QStringLiteral("Replier le catalogue"));
    }
    m_quickAdd->setBarEnabled(state.hasOpenCash);
    m_modeControl->setCurrent(state.layout);
    m_clientChip->setClientName(state.selectedClientName);
    // The sales list belongs to the scan view, where it takes the cart's place, so its button goes
    // away with that layout. With the cash closed it stays visible but disabled.
    m_sales->setVisible(state.layout == PosLayout::scan);
    m_sales->setEnabled(state.hasOpenCash);
    m_overlay->setCashOpen(state.hasOpenCash);
    // The enum's value is the page index: adding or reordering a PosLayout value needs the same
    // change in the addWidget calls of buildBody, or the wrong view shows.
    m_layouts->setCurrentIndex(static_cast<int>(state.layout));
    if (m_contextBar) {
        // A session opened or closed: the bar reads its sources again (a new register does too).
        if (m_shownCashOpen && *m_shownCashOpen != state.hasOpenCash)
            m_contextBar->reload();
        m_contextBar->setCashRegisterId(state.cashRegisterId);
    }
    // Stored after the comparison, so a change reloads the bar once: false then true reloads, a
    // further true does not. After build has reset it, the first state is only recorded.
    m_shownCashOpen = state.hasOpenCash;
}

} // namespace zantiro

/*
 * Shows the dashboard's figures as a column of cards, or a sentence or a spinner in their place. A
 * change of user or of finance state runs render(), which picks one page of the stack: permission
 * first, then error, then figures, and the spinner when there is neither error nor value.
 * showFigures() throws the old cards away and builds new ones, so no figure is kept between
 * passes.
 */
#include "features/finance/presentation/tabs/finance_control_tab.h"

#include "common/money/money3.h"
#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/kit_style.h"
#include "core/network/failure_words.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/app_context/public/providers.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/presentation/finance_ui.h"
#include "features/finance/providers/finance_providers.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>

#include <optional>

namespace zantiro {

namespace {

// Page numbers of m_stack: they must follow the order of the addWidget() calls in the constructor,
// message 0, loading 1, figures 2.
enum ControlView { message, loading, figures };

// The name is also the stem of the labels' names: "control_cash" gives "control_cash_title" and
// "control_cash_amount". Without an ink the amount keeps its plain look; with one it turns strong
// and coloured.
QWidget* figureCard(const QString& icon, const QString& title, const QString& name, double amount,
    const std::optional<QColor>& ink, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(name);
    setRole(card, Role::card);
    auto* row = new QHBoxLayout(card);
    auto* glyph = new QLabel(card);
    glyph->setPixmap(kit::icon(icon, AppTheme::colors().primary).pixmap(24, 24));
    row->addWidget(glyph);
    auto* caption = new QLabel(title, card);
    caption->setObjectName(name + QStringLiteral("_title"));
    row->addWidget(caption, 1);
    auto* value = new QLabel(moneyTnd(amount), card);
    value->setObjectName(name + QStringLiteral("_amount"));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (ink) {
        setRole(value, Role::strong);
        setInk(value, *ink);
    }
    row->addWidget(value);
    return card;
}

} // namespace

FinanceControlTab::FinanceControlTab(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("finance_control_tab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    m_stack = new QStackedWidget(this);
    m_message = finance_ui::centredSentence(QStringLiteral("control_message"), m_stack);
    m_stack->addWidget(m_message);
    m_stack->addWidget(centred(new CircularProgressIndicator));
    auto* scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_cards = new QWidget(scroll);
    // The layout is put on the content widget before setWidget(), as QScrollArea requires; cards
    // added later then resize it.
    m_rows = new QVBoxLayout(m_cards);
    m_rows->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(m_cards);
    m_stack->addWidget(scroll);
    column->addWidget(m_stack);

    // Last in the constructor, because render() needs the stack, the message label and the rows to
    // exist.
    m_user = m_container.listen(currentUserProvider, [this](const AsyncValue<CurrentUser>&) { render(); });
    m_state = m_container.listen(financeControllerProvider, [this](const FinanceState&) { render(); });
    render();
}

FinanceControlTab::~FinanceControlTab() = default;

void FinanceControlTab::render()
{
    // While no user is loaded, the permission is asked of CurrentUser::empty().
    const CurrentUser user = m_container.read(currentUserProvider).valueOr(CurrentUser::empty());
    if (!user.hasPermission(QStringLiteral("FINANCE_VIEW"))) {
        m_message->setText(
            QStringLiteral("Vous n'avez pas l'autorisation de consulter le contrôle financier."));
        m_stack->setCurrentIndex(message);
        return;
    }
    // A local copy: the pointer taken from value() below points into it and stays good until the
    // method ends.
    const AsyncValue<FinanceDashboardModel> dashboard = m_container.read(financeControllerProvider).dashboard;
    // Asked before value(), so a failure shows its sentence even if the slice still holds figures.
    if (dashboard.hasError()) {
        m_message->setText(QStringLiteral("Erreur contrôle: ") + failureWords(dashboard.error()));
        m_stack->setCurrentIndex(message);
    } else if (const FinanceDashboardModel* shown = dashboard.value()) {
        showFigures(*shown);
    } else {
        m_stack->setCurrentIndex(loading);
    }
}

void FinanceControlTab::showFigures(const FinanceDashboardModel& d)
{
    // takeAt() hands over the item but does not delete its widget, so both are deleted here. The
    // closing stretch has no widget, and deleting null does nothing. Without this loop each change
    // of state would add six more cards below the old ones.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // A surplus and a shortage look alike: 0 gives the success colour, 0.001 and -0.001 both give
    // the error colour.
    const QColor gap
        = differenceIsNil(d.latestCashDifference) ? AppTheme::colors().success : AppTheme::colors().error;
    m_rows->addWidget(figureCard(QStringLiteral("account_balance_wallet"), QStringLiteral("Cash système"),
        QStringLiteral("control_cash"), d.cashAvailable, std::nullopt, m_cards));
    m_rows->addWidget(figureCard(QStringLiteral("payments"), QStringLiteral("Dernier cash compté"),
        QStringLiteral("control_counted"), d.latestCashCountedAmount, std::nullopt, m_cards));
    m_rows->addWidget(figureCard(QStringLiteral("warning_amber"), QStringLiteral("Écart cash"),
        QStringLiteral("control_difference"), d.latestCashDifference, gap, m_cards));
    m_rows->addWidget(figureCard(QStringLiteral("inventory_2"), QStringLiteral("Valeur stock système"),
        QStringLiteral("control_stock"), d.stockValuation, std::nullopt, m_cards));
    m_rows->addWidget(figureCard(QStringLiteral("trending_up"), QStringLiteral("Bénéfice estimé"),
        QStringLiteral("control_profit"), d.totalProfitEstimated, std::nullopt, m_cards));
    m_rows->addWidget(figureCard(QStringLiteral("groups"), QStringLiteral("Reste dû aux associés"),
        QStringLiteral("control_remaining"), d.totalRemainingToPartners, std::nullopt, m_cards));
    // Takes the spare height, so the cards stay together at the top.
    m_rows->addStretch(1);
    m_stack->setCurrentIndex(figures);
}

} // namespace zantiro

/*
 * Shows the schedule's summary in one of three faces: a progress bar, an error box or a grid of
 * cards. showSummary() picks the face and rebuilds the cards only when the figures differ from
 * those in m_shown. setColumns() changes how many cards stand in a row. Both end in placeCards(),
 * which lays out the current cards again and can run before there are any.
 */
#include "features/purchase/purchase_payment_reminder/presentation/reminder_summary_view.h"

#include "core/network/failure_words.h"
#include "core/theme/app_theme.h"
#include "features/analytics/presentation/public/kpi_card.h"
#include "features/purchase/purchase_payment_reminder/presentation/reminder_format.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace zantiro {

namespace {

// The list's order is the order of the cards in the grid. The tiles for today and for late lines
// also carry their amount as the last value, beside the count.
QList<KpiCard::Content> tilesOf(const PurchasePaymentReminderSummary& s)
{
    using namespace reminder;
    // The tiles' accents from the palette: blue, violet and sky, then the tones of today and late.
    const AppColors& c = AppTheme::colors();
    return {
        { QStringLiteral("Chèques ≤ 7 jours"), QString::number(s.checksDueNext7Days),
            QStringLiteral("receipt_long"), c.info, std::nullopt, std::nullopt },
        { QStringLiteral("Traites ≤ 7 jours"), QString::number(s.traitesDueNext7Days),
            QStringLiteral("description"), c.figureViolet, std::nullopt, std::nullopt },
        { QStringLiteral("Montant à venir"), amountText(s.totalAmountDueSoon), QStringLiteral("trending_up"),
            c.figureSky, std::nullopt, std::nullopt },
        { QStringLiteral("Échéance aujourd’hui"), QString::number(s.dueTodayCount),
            QStringLiteral("calendar_today"), AppTheme::toneColor(Tone::warning), std::nullopt,
            amountText(s.dueTodayAmount) },
        { QStringLiteral("En retard"), QString::number(s.overdueCount), QStringLiteral("warning_amber"),
            AppTheme::toneColor(Tone::danger), std::nullopt, amountText(s.overdueAmount) },
    };
}

} // namespace

ReminderSummaryView::ReminderSummaryView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reminder_summary"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("reminder_summary_progress"));
    // A minimum and maximum both at 0 make Qt draw a busy bar, with no percentage to report.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    setTone(m_progress, Tone::info);
    column->addWidget(m_progress);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("reminder_summary_error"));
    m_error->setWordWrap(true);
    setRole(m_error, Role::notice);
    setTone(m_error, Tone::danger);
    m_error->hide();
    column->addWidget(m_error);

    m_grid = new QWidget(this);
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(kGap);
    // The grid and the error box start hidden, so only the bar shows until the first
    // showSummary().
    m_grid->hide();
    column->addWidget(m_grid);
}

void ReminderSummaryView::showSummary(const AsyncValue<PurchasePaymentReminderSummary>& summary)
{
    const bool failed = summary.hasError();
    // Exactly one face is visible. An error wins over everything, a value counts only once loading
    // is over, and every other state shows the bar, even when a value is held during loading.
    const bool shown = !failed && !summary.isLoading() && summary.hasValue();
    m_progress->setVisible(!failed && !shown);
    m_error->setVisible(failed);
    m_grid->setVisible(shown);
    if (failed)
        m_error->setText(QStringLiteral("Erreur résumé : ") + failureWords(summary.error()));
    // The test on `shown` comes first because it guarantees there is a value to read. Loading and
    // failure leave m_shown and the cards as they are, so the same figures come back without a
    // rebuild. Before the first value m_shown is empty and equals no summary.
    if (!shown || m_shown == *summary.value())
        return;
    m_shown = *summary.value();
    // Deleting a card also takes it out of the grid. The list must be cleared at once, or
    // placeCards() would work on deleted cards.
    qDeleteAll(m_cards);
    m_cards.clear();
    for (const KpiCard::Content& tile : tilesOf(*m_shown)) {
        auto* card = new KpiCard(tile, m_grid);
        // With its width hint ignored, a card with a long figure gets no more room than the
        // others, and the equal stretches give one width to all.
        card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // the row's height
        m_cards.append(card);
    }
    placeCards();
}

// `columns` must be at least 1, because placeCards() divides by it. Set before any card exists, it
// is kept for the first summary.
void ReminderSummaryView::setColumns(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    placeCards();
}

void ReminderSummaryView::placeCards()
{
    // This only takes the cards out of the layout; they remain children of m_grid and are added
    // again below.
    for (KpiCard* card : std::as_const(m_cards))
        m_gridLayout->removeWidget(card);
    // A QGridLayout does not drop columns once used. Going from 5 to 2 without this reset, columns
    // 2 to 4 would keep their stretch and hold empty width.
    for (int c = 0; c < m_gridLayout->columnCount(); ++c)
        m_gridLayout->setColumnStretch(c, 0);
    // Fills row by row: with 2 columns, card 3 goes to row 1, column 1 and card 4 to row 2, column
    // 0.
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_gridLayout->addWidget(m_cards.at(i), int(i) / m_columns, int(i) % m_columns);
    for (int c = 0; c < m_columns; ++c)
        m_gridLayout->setColumnStretch(c, 1);
}

} // namespace zantiro

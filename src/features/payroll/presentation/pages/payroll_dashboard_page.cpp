/*
 * Shows the payroll totals as cards above a table of the runs, each half loaded by its own
 * request. Each half is a stack of three pages: a progress indicator, the content and a grey
 * message. reload() turns both to progress and starts both requests; showSummary() or
 * showSummaryFailure() then settles the totals, and showRuns() or showRunsFailure() the table, so
 * one half can fail while the other is shown. The status column is painted by StatusChipDelegate,
 * which takes its text and colour from PayrollRunsModel.
 */
#include "features/payroll/presentation/pages/payroll_dashboard_page.h"
#include "features/payroll/presentation/pages/payroll_runs_model.h"
#include "features/payroll/presentation/pay_amount.h"

#include "common/money/money3.h"
#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/payroll/domain/repositories/payroll_run_repository.h"
#include "features/payroll/public/payroll_providers.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

namespace zantiro {

namespace {

// The given name also names the two labels: "payroll_card_net" yields "payroll_card_net_label" and
// "payroll_card_net_value".
QWidget* summaryCard(const QString& label, const QString& value, const QString& name, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(name);
    card->setFixedWidth(200);
    setRole(card, Role::panel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto* caption = new QLabel(label, card);
    caption->setObjectName(name + QStringLiteral("_label"));
    setRole(caption, Role::caption);
    auto* figure = new QLabel(value, card);
    figure->setObjectName(name + QStringLiteral("_value"));
    // 18 px extra bold, between the theme's figure and key figure; never narrower than its text.
    setTextLook(figure, 18, QFont::ExtraBold, AppTheme::colors().ink);
    figure->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    figure->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(caption);
    column->addWidget(figure);
    return card;
}

// The status as a compact chip, white on its colour, drawn in the cell (a widget per row would
// cost thousands of widgets on a long payroll).
class StatusChipDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        // With its text cleared, the style draws just the cell's background and selection;
        // otherwise the plain text would show around and under the chip.
        base.text.clear();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &base, painter, option.widget);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QColor color = index.data(PayrollDashboardPage::kChipColorRole).value<QColor>();
        const QFontMetrics metrics(option.font);
        // Leaves 8 px at each side of the text and 2 px above and below: a text of 40 by 14 px
        // gets a chip of 56 by 18.
        const QSize chip(metrics.horizontalAdvance(text) + 16, metrics.height() + 4);
        QRect box(QPoint(0, 0), chip);
        // Centring settles the vertical place; the next step then overrides the horizontal one,
        // putting the chip 4 px from the cell's start, which is the right edge in a right-to-left
        // table.
        box.moveCenter(option.rect.center());
        box.moveLeft(option.direction == Qt::RightToLeft ? option.rect.right() - chip.width() - 4
                                                         : option.rect.left() + 4);
        // The view goes on to draw other cells with this painter, so the pen, brush and
        // antialiasing must not leak out.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        painter->drawRoundedRect(box, 8, 8);
        painter->setPen(AppTheme::colors().onPrimary);
        painter->drawText(box, Qt::AlignCenter, text);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Must stay larger than the chip made in paint(): 24 covers its 16 px of padding and 4 px
        // on either side, 10 covers its 4 px and 3 px above and below.
        // PayrollRunsModel::fitColumns() reads this hint through the view.
        const QFontMetrics metrics(option.font);
        return QSize(
            metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 24, metrics.height() + 10);
    }
};

QLabel* greyMessage(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    setRole(label, Role::muted);
    return label;
}

} // namespace

// Builds every page of both stacks before calling reload() at the end, as reload() switches those
// stacks at once. The repository is read from the container once and kept for later reloads.
PayrollDashboardPage::PayrollDashboardPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_repository(container.read(payrollRunRepositoryProvider))
{
    setObjectName(QStringLiteral("payrollDashboardPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageAppBar(QStringLiteral("Tableau de bord — Paie"), {}, true, this);
    bar->addAction(AppIcon::refresh, QStringLiteral("Actualiser"), [this] { reload(); })
        ->setObjectName(QStringLiteral("payroll_dashboard_refresh"));
    column->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(16, 8, 16, 16);
    body->setSpacing(12);

    m_totalsStack = new QStackedWidget(content);
    // Made without a parent; adding it to the stack below gives it its owner.
    m_totalsProgress = centred(new CircularProgressIndicator);
    m_totalsProgress->setObjectName(QStringLiteral("payroll_totals_progress"));
    m_totals = new QWidget(content);
    m_totals->setObjectName(QStringLiteral("payroll_totals"));
    // The layout installs itself on m_totals, and showSummary() casts that layout back to
    // FlowLayout without a check, so the two must change together.
    new FlowLayout(m_totals, 10);
    m_totalsMessage = greyMessage(content, QStringLiteral("payroll_totals_message"));
    m_totalsStack->addWidget(m_totalsProgress);
    m_totalsStack->addWidget(m_totals);
    m_totalsStack->addWidget(m_totalsMessage);
    // Maximum keeps the cards from growing taller than they need, so the spare height goes to the
    // runs, which have the stretch.
    m_totalsStack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    body->addWidget(m_totalsStack);

    auto* title = new QLabel(QStringLiteral("Toutes les paies"), content);
    title->setObjectName(QStringLiteral("payroll_runs_title"));
    AppTheme::applyTextStyle(title, TextStyle::titleMedium);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    body->addWidget(title);

    m_runsStack = new QStackedWidget(content);
    m_runsProgress = centred(new CircularProgressIndicator);
    m_runsProgress->setObjectName(QStringLiteral("payroll_runs_progress"));
    m_table = new QTableView(content);
    m_table->setObjectName(QStringLiteral("payroll_runs_table"));
    // setModel() does not take ownership, so the table is also made the model's parent.
    m_runs = new PayrollRunsModel(m_table);
    m_table->setModel(m_runs);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // In a low window the page scrolls instead of squeezing the table below this height.
    m_table->setMinimumHeight(320);
    // Column 5 is PayrollRunsModel::status, counting from employee at 0; the number has to follow
    // any change in that enum. The view does not own its delegates, hence the table as parent.
    m_table->setItemDelegateForColumn(5, new StatusChipDelegate(m_table));
    m_runsMessage = greyMessage(content, QStringLiteral("payroll_runs_message"));
    m_runsStack->addWidget(m_runsProgress);
    m_runsStack->addWidget(m_table);
    m_runsStack->addWidget(m_runsMessage);
    body->addWidget(m_runsStack, 1);

    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    reload();
}

PayrollDashboardPage::~PayrollDashboardPage() = default;

QString PayrollDashboardPage::money(double amount) { return moneyTnd(amount); }

// The label keeps its last text after a later load succeeds, so the text counts only while its
// page is the one in front.
QString PayrollDashboardPage::totalsMessage() const
{
    return m_totalsStack->currentWidget() == m_totalsMessage ? m_totalsMessage->text() : QString();
}

QString PayrollDashboardPage::runsMessage() const
{
    return m_runsStack->currentWidget() == m_runsMessage ? m_runsMessage->text() : QString();
}

// A later reload's answers replace an earlier one's, whichever arrives first.
void PayrollDashboardPage::reload()
{
    // Progress is shown before the requests start, so that it cannot cover an answer that has
    // already come in.
    m_totalsStack->setCurrentWidget(m_totalsProgress);
    m_runsStack->setCurrentWidget(m_runsProgress);
    // Totals and runs each have their own LatestAnswer, so starting one load does not supersede
    // the other.
    m_summaryLoad.start(
        this, m_repository->summary(), [this](const PayrollRunSummary& summary) { showSummary(summary); },
        [this](const std::exception_ptr& error) { showSummaryFailure(SnackbarUtil::extractMessage(error)); });
    m_runsLoad.start(
        this, m_repository->findAllRows(), [this](const QList<PayrollRunRow>& runs) { showRuns(runs); },
        [this](const std::exception_ptr& error) { showRunsFailure(SnackbarUtil::extractMessage(error)); });
}

void PayrollDashboardPage::showSummary(const PayrollRunSummary& summary)
{
    auto* flow = static_cast<FlowLayout*>(m_totals->layout());
    // Taken before the new cards are made, since those become children of m_totals too and would
    // be listed among the cards to replace. Only direct children count: a deeper search would also
    // return the labels inside the cards. On the first answer the list is empty.
    const QList<QWidget*> previous = m_totals->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    flow->replaceWidgets(previous,
        { summaryCard(QStringLiteral("Nombre de paies"), QString::number(summary.count),
              QStringLiteral("payroll_card_count"), m_totals),
            summaryCard(QStringLiteral("Total brut"), money(summary.totalGross),
                QStringLiteral("payroll_card_gross"), m_totals),
            summaryCard(QStringLiteral("Total net"), money(summary.totalNet),
                QStringLiteral("payroll_card_net"), m_totals),
            summaryCard(QStringLiteral("Total retenues"), money(summary.totalDeduction),
                QStringLiteral("payroll_card_deduction"), m_totals) });
    m_totalsStack->setCurrentWidget(m_totals);
}

// Cards from an earlier load stay in m_totals behind the message until a later success replaces
// them.
void PayrollDashboardPage::showSummaryFailure(const QString& message)
{
    m_totalsMessage->setText(QStringLiteral("Erreur : ") + message);
    m_totalsStack->setCurrentWidget(m_totalsMessage);
}

void PayrollDashboardPage::showRuns(const QList<PayrollRunRow>& runs)
{
    // An empty answer is a normal result, told as a message instead of a table with headings
    // alone. The model is left as it was, so runs() on it can still return the rows of an earlier
    // load.
    if (runs.isEmpty()) {
        m_runsMessage->setText(QStringLiteral("Aucune paie."));
        m_runsStack->setCurrentWidget(m_runsMessage);
        return;
    }
    // The rows go in first because fitColumns() measures what the model holds; the table comes to
    // the front once its widths are set.
    m_runs->setRuns(runs);
    m_runs->fitColumns(*m_table);
    m_runsStack->setCurrentWidget(m_table);
}

void PayrollDashboardPage::showRunsFailure(const QString& message)
{
    m_runsMessage->setText(QStringLiteral("Erreur : ") + message);
    m_runsStack->setCurrentWidget(m_runsMessage);
}

} // namespace zantiro

/*
 * Shows the profit totals and the past distributions, and records a new distribution through a
 * dialog. A change of user or of finance state runs the tab's render(), which fills or hides the
 * summary and then refreshes the list. The summary's button only emits distributeRequested; the
 * tab checks permissions and remainder again before it opens the dialog. In the dialog,
 * showFigures() sets the limit and the texts together, amountProblem() judges the amount for both
 * the field and request(), and request() returns the call that sends it. reread() brings the limit
 * up to date from the controller's state.
 */
#include "features/finance/presentation/tabs/finance_distributions_tab.h"

#include "common/dates/day_text.h"
#include "common/money/decimal_money.h"
#include "common/money/fixed_decimals.h"
#include "common/money/money3.h"
#include "common/money/parse_amount.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/app_context/public/providers.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/presentation/finance_ui.h"
#include "features/finance/presentation/tabs/finance_card_list.h"
#include "features/finance/providers/finance_providers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace zantiro {

using finance_ui::userHas;

namespace {

// The remainder as the dialog writes it: what a prefilled or "Max" amount reads back as.
double toThousandths(double amount) { return Money::of(amount).toDouble(); }

QString dateOf(const std::optional<QDateTime>& when)
{
    return when ? DayText::slashedWithTime(*when) : QStringLiteral("-");
}

// A label on the left, its value on the right; the value in heavy bold when emphasised.
QWidget* infoLine(
    const QString& label, const QString& value, bool emphasised, const QString& name, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(name);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 2, 0, 2);
    auto* caption = new QLabel(label, line);
    caption->setObjectName(QStringLiteral("info_label"));
    keepAlignedToLayout(caption, Qt::AlignLeft | Qt::AlignVCenter);
    auto* shown = new QLabel(value, line);
    // The same name on each line: figureLine in the dialog finds the label by searching inside one
    // line, never the whole dialog.
    shown->setObjectName(QStringLiteral("info_value"));
    keepAlignedToLayout(shown, Qt::AlignRight | Qt::AlignVCenter);
    if (emphasised)
        setRole(shown, Role::figure);
    // Each at its own end, whatever the reading direction.
    row->addWidget(caption);
    row->addStretch(1);
    row->addWidget(shown);
    return line;
}

// One distribution: its number, date and total; opened, every partner's share of it.
QWidget* distributionRow(const ProfitDistributionModel& distribution, QWidget* parent)
{
    // The shares are built along with the header and merely hidden, so opening a row reads nothing
    // from the state. Whether it is open is held by the toggle button alone, and a rebuilt card
    // therefore starts closed.
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("distribution_card"));
    setRole(card, Role::card);
    auto* column = new QVBoxLayout(card);
    auto* header = new QHBoxLayout;
    auto* toggle = new QToolButton(card);
    toggle->setObjectName(QStringLiteral("distribution_toggle"));
    toggle->setCheckable(true);
    toggle->setAutoRaise(true);
    // Closed, the chevron points along the reading direction; opened, down.
    const AppIcon closed = parent->isRightToLeft() ? AppIcon::chevronLeft : AppIcon::chevronRight;
    toggle->setIcon(AppIcons::icon(closed));
    toggle->setToolTip(QStringLiteral("Détail par associé"));
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Distribution #%1").arg(distribution.id), card);
    title->setObjectName(QStringLiteral("distribution_title"));
    setRole(title, Role::emphasis);
    auto* subtitle = new QLabel(dateOf(distribution.distributionDate), card);
    subtitle->setObjectName(QStringLiteral("distribution_subtitle"));
    keepAlignedToLayout(title, Qt::AlignLeft | Qt::AlignVCenter);
    keepAlignedToLayout(subtitle, Qt::AlignLeft | Qt::AlignVCenter);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    auto* total = new QLabel(moneyTnd(distribution.amountTotal), card);
    total->setObjectName(QStringLiteral("distribution_amount"));
    setRole(total, Role::figure);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(toggle);
    header->addLayout(texts);
    header->addStretch(1);
    header->addWidget(total);
    column->addLayout(header);

    auto* lines = new QWidget(card);
    lines->setObjectName(QStringLiteral("distribution_lines"));
    auto* linesLayout = new QVBoxLayout(lines);
    linesLayout->setContentsMargins(40, 0, 0, 0);
    for (const ProfitDistributionLineModel& line : distribution.lines) {
        auto* row = new QWidget(lines);
        row->setObjectName(QStringLiteral("distribution_line"));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 2, 0, 2);
        auto* who = new QVBoxLayout;
        auto* name = new QLabel(line.partnerName, row);
        name->setObjectName(QStringLiteral("line_partner"));
        // Four decimals whatever the value: 25 reads "25.0000 %" and 33.333333 reads "33.3333 %".
        // QString::number() writes a point in any locale.
        auto* share = new QLabel(QString::number(line.sharePercent, 'f', 4) + QStringLiteral(" %"), row);
        share->setObjectName(QStringLiteral("line_share"));
        keepAlignedToLayout(name, Qt::AlignLeft | Qt::AlignVCenter);
        keepAlignedToLayout(share, Qt::AlignLeft | Qt::AlignVCenter);
        who->addWidget(name);
        who->addWidget(share);
        auto* amount = new QLabel(moneyTnd(line.amount), row);
        amount->setObjectName(QStringLiteral("line_amount"));
        setRole(amount, Role::emphasis);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rowLayout->addLayout(who);
        rowLayout->addStretch(1);
        rowLayout->addWidget(amount);
        linesLayout->addWidget(row);
    }
    // Hidden explicitly, so that showing the card later does not show the shares with it.
    lines->hide();
    column->addWidget(lines);
    // The connection ends with the lines widget, its context. The toggle belongs to the same card,
    // and the closed icon is captured by value, so folding restores the chevron chosen when the
    // card was built.
    QObject::connect(toggle, &QToolButton::toggled, lines, [toggle, lines, closed](bool open) {
        lines->setVisible(open);
        toggle->setIcon(AppIcons::icon(open ? AppIcon::chevronDown : closed));
    });
    return card;
}

} // namespace

MiniSummaryCard::MiniSummaryCard(const QString& label, bool highlighted, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("mini_summary_card"));
    // One width for each box, so the flow layout wraps whole boxes of equal size. The side margins
    // of 12 leave at most 196 pixels for the text, hence the word wrap on the amount.
    setFixedWidth(220);
    // The remainder's box is the picked one: tinted with the primary colour.
    setRole(this, highlighted ? Role::selectedTile : Role::panel);
    setProperty("highlighted", highlighted);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    m_label = new QLabel(label, this);
    m_label->setObjectName(QStringLiteral("summary_label"));
    m_amount = new QLabel(this);
    m_amount->setObjectName(QStringLiteral("summary_amount"));
    setRole(m_amount, Role::figure);
    m_amount->setWordWrap(true);
    keepAlignedToLayout(m_label, Qt::AlignLeft | Qt::AlignVCenter);
    keepAlignedToLayout(m_amount, Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(m_label);
    column->addWidget(m_amount);
}

void MiniSummaryCard::setAmount(const QString& amount) { m_amount->setText(amount); }
QString MiniSummaryCard::label() const { return m_label->text(); }
QString MiniSummaryCard::amount() const { return m_amount->text(); }

DistributionSummaryCard::DistributionSummaryCard(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("distribution_summary"));
    setRole(this, Role::card);
    auto* column = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    auto* pie = new QLabel(this);
    pie->setPixmap(kit::icon(QStringLiteral("pie_chart_outline"), AppTheme::colors().primary).pixmap(22, 22));
    header->addWidget(pie);
    auto* title = new QLabel(QStringLiteral("Répartition bénéfice"), this);
    title->setObjectName(QStringLiteral("distribution_summary_title"));
    setRole(title, Role::sectionTitle);
    m_distribute = new QPushButton(AppIcons::icon(AppIcon::add, AppTheme::colors().onPrimary),
        QStringLiteral("Distribuer bénéfice"), this);
    m_distribute->setObjectName(QStringLiteral("distribution_distribute"));
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_distribute);
    column->addLayout(header);
    auto* boxes = new QWidget(this);
    auto* flow = new FlowLayout(boxes);
    flow->setContentsMargins(0, 0, 0, 0);
    // The order is a contract with setFigures(), which fills the boxes by position: 0 estimated, 1
    // distributed, 2 remainder. Moving an entry here without moving it there puts a figure under
    // the wrong label.
    const std::pair<const char*, bool> labels[]
        = { { "Bénéfice estimé", false }, { "Déjà distribué", false }, { "Reste à répartir", true } };
    for (const auto& [label, highlighted] : labels) {
        auto* box = new MiniSummaryCard(QString::fromUtf8(label), highlighted, boxes);
        flow->addWidget(box);
        m_boxes.append(box);
    }
    column->addWidget(boxes);
    // Signal to signal: the card knows neither the permissions nor the dialog, and leaves both to
    // whoever listens.
    connect(m_distribute, &QPushButton::clicked, this, &DistributionSummaryCard::distributeRequested);
}

void DistributionSummaryCard::setFigures(const FinanceDashboardModel& dashboard, bool canDistribute)
{
    m_boxes.at(0)->setAmount(moneyTnd(dashboard.totalProfitEstimated));
    m_boxes.at(1)->setAmount(moneyTnd(dashboard.totalDistributedProfit));
    m_boxes.at(2)->setAmount(moneyTnd(dashboard.maxDistributable));
    // Two separate conditions: without the right to distribute the button is gone, while with the
    // right and a remainder of 0 or less it stays in view but disabled.
    m_distribute->setVisible(canDistribute);
    m_distribute->setEnabled(dashboard.maxDistributable > 0);
}

FinanceDistributionDialog::FinanceDistributionDialog(
    const FinanceDashboardModel& dashboard, FinanceController& controller, QWidget* parent)
    : FinanceFormDialog(QStringLiteral("Distribuer bénéfice"), QStringLiteral("Distribuer"),
        QStringLiteral("finance_distribution_dialog"), parent)
    , m_remainder(dashboard.maxDistributable)
    , m_controller(&controller)
{
    setFixedWidth(430);
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("distribution_info"));
    setRole(box, Role::notice);
    setTone(box, Tone::neutral);
    auto* boxLayout = new QVBoxLayout(box);
    // Adds a line with an empty value and returns the value's label, so that showFigures() can
    // write the text now and again after a reread.
    const auto figureLine = [box, boxLayout](const QString& label, bool emphasised, const QString& name) {
        QWidget* made = infoLine(label, QString(), emphasised, name, box);
        boxLayout->addWidget(made);
        return made->findChild<QLabel*>(QStringLiteral("info_value"));
    };
    m_estimated = figureLine(QStringLiteral("Bénéfice estimé"), false, QStringLiteral("info_estimated"));
    m_distributed = figureLine(QStringLiteral("Déjà distribué"), false, QStringLiteral("info_distributed"));
    m_left = figureLine(QStringLiteral("Reste à répartir"), true, QStringLiteral("info_remainder"));
    fields()->addWidget(box);

    // The validator calls back into amountProblem(), which reads m_remainder at that moment, so a
    // limit changed by reread() holds from the next check on.
    m_amount = new CustomFormTextFieldForm(
        { .label = QStringLiteral("Montant total à distribuer"),
            .keyboardType = FieldKeyboard::decimal,
            .validator = [this](const QString& text) { return amountProblem(text); },
            .textAlign = Qt::AlignRight,
            .amount = finance_ui::amountRule() },
        this);
    m_amount->setObjectName(QStringLiteral("distribution_amount_field"));
    m_max = new QPushButton(QStringLiteral("Max"), this);
    m_max->setObjectName(QStringLiteral("distribution_max"));
    m_max->setProperty("variant", QStringLiteral("text"));
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(m_amount, 1);
    amountRow->addWidget(m_max, 0, Qt::AlignBottom);
    fields()->addLayout(amountRow);
    // Only possible from here on: it writes to the three value labels and to the "Max" button,
    // which must exist by now.
    showFigures(dashboard);
    // With nothing left to share the field stays empty rather than showing a zero that
    // amountProblem() would refuse.
    if (m_remainder > 0)
        m_amount->setText(fixedDecimals(m_remainder, 3));
    // Reads m_remainder at the click, not at construction, so "Max" follows the latest figures.
    connect(m_max, &QPushButton::clicked, this, [this] { m_amount->setText(fixedDecimals(m_remainder, 3)); });

    auto* noteLabel = new QLabel(QStringLiteral("Note"), this);
    setRole(noteLabel, Role::fieldLabel);
    keepAlignedToLayout(noteLabel, Qt::AlignLeft | Qt::AlignVCenter);
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("distribution_note"));
    // Tab moves on to the next field instead of typing a tab character; the tab order set below
    // depends on it.
    m_note->setTabChangesFocus(true);
    // Room for two to four lines of text, with 16 pixels to spare: a line spacing of 17 gives a
    // height between 50 and 84.
    const int line = m_note->fontMetrics().lineSpacing();
    m_note->setMinimumHeight(2 * line + 16);
    m_note->setMaximumHeight(4 * line + 16);
    noteLabel->setBuddy(m_note);
    fields()->addWidget(noteLabel);
    fields()->addWidget(m_note);

    setTabOrder(m_amount->lineEdit(), m_max);
    setTabOrder(m_max, m_note);
    setTabOrder(m_note, cancelButton());
    setTabOrder(cancelButton(), acceptButton());
    setFirstField(m_amount->lineEdit());
    // The distribution left unconfirmed, as it was sent, rather than the remainder.
    if (const std::optional<QJsonObject> earlier
        = controller.unconfirmed(FinanceController::slotOf(FinanceController::EntryKind::distribution))) {
        // Must stay after the prefill above, which it overwrites. A note missing from the stored
        // request reads back as an empty string.
        m_amount->setText(fixedDecimals(earlier->value(QStringLiteral("amountTotal")).toDouble(), 3));
        m_note->setPlainText(earlier->value(QStringLiteral("note")).toString());
        showUnconfirmedEarlier();
    }
}

// The limit, the texts and the state of "Max" change together here, so the remainder shown is the
// one the amount is held against. The amount field is left alone, and what the user typed survives
// a reread.
void FinanceDistributionDialog::showFigures(const FinanceDashboardModel& dashboard)
{
    m_remainder = dashboard.maxDistributable;
    m_estimated->setText(moneyTnd(dashboard.totalProfitEstimated));
    m_distributed->setText(moneyTnd(dashboard.totalDistributedProfit));
    m_left->setText(moneyTnd(m_remainder));
    m_max->setEnabled(m_remainder > 0);
}

// Returns the sentence to show, or nothing when the amount is acceptable. The limit itself is
// acceptable: only more than the remainder is refused.
std::optional<QString> FinanceDistributionDialog::amountProblem(const QString& text) const
{
    // An empty or unreadable amount counts as none.
    const double amount = finance_ui::amountOf(text).value_or(0);
    if (amount <= 0)
        return QStringLiteral("Le montant doit être supérieur à zéro");
    // Compared with the remainder as the field writes it. With 33.3336 left, "Max" fills in
    // 33.334, which the raw remainder would refuse. The 1e-9 absorbs the rounding of doubles and
    // is far below the smallest step of 0.001.
    if (amount > toThousandths(m_remainder) + 1e-9)
        return QStringLiteral("Le montant dépasse le bénéfice restant (") + moneyTnd(m_remainder)
            + QStringLiteral(")");
    return std::nullopt;
}

// Gives nothing when the amount has a problem or the controller is gone; otherwise a call that is
// ready to be sent.
std::optional<FinanceFormDialog::Request> FinanceDistributionDialog::request()
{
    if (amountProblem(m_amount->text()) || !m_controller)
        return std::nullopt;
    // Dereferenced without a test: amountProblem() counts an unreadable amount as 0 and refuses
    // it, so a value is certain here.
    const double amount = *finance_ui::amountOf(m_amount->text());
    const std::optional<QString> note = finance_ui::noteOf(m_note->toPlainText());
    const QPointer<FinanceController> controller = m_controller;
    // Captures the amount and the note by value and not the dialog, so editing the fields
    // afterwards does not alter what this request sends.
    return [controller, amount, note]() {
        return sentOf(
            controller->createDistribution(amount, note), [amount](const ProfitDistributionModel& stored) {
                // Sets the total that was stored beside the amount that was asked for, both
                // written by money3() so that they compare as the same kind of text.
                return secondQuestion(QStringLiteral("La distribution de ") + money3(stored.amountTotal)
                        + QStringLiteral(" est enregistrée"),
                    money3(amount));
            });
    };
}

void FinanceDistributionDialog::reread()
{
    // What is left to share as the server holds it now: the amount is held against it again.
    if (!m_controller)
        return;
    // If the state holds no dashboard, the former figures and the former limit stand.
    if (const FinanceDashboardModel* dashboard = m_controller->state().dashboard.value())
        showFigures(*dashboard);
}

FinanceDistributionsTab::FinanceDistributionsTab(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("finance_distributions_tab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);
    m_summary = new DistributionSummaryCard(this);
    column->addWidget(m_summary);
    connect(
        m_summary, &DistributionSummaryCard::distributeRequested, this, [this] { showDistributionDialog(); });

    m_view = new FinanceCardList(
        QStringLiteral("distributions_message"), QStringLiteral("distributions_list"), this);
    column->addWidget(m_view, 1);

    // Both subscriptions run the full render(), since the summary depends on the user's rights as
    // well as on the dashboard. They come after the widgets that render() writes to.
    m_user = m_container.listen(currentUserProvider, [this](const AsyncValue<CurrentUser>&) { render(); });
    m_state = m_container.listen(financeControllerProvider, [this](const FinanceState&) { render(); });
    render();
}

FinanceDistributionsTab::~FinanceDistributionsTab() = default;

DistributionSummaryCard* FinanceDistributionsTab::summary() const
{
    // isHidden() tells whether the card itself was hidden, not whether it is on screen, so the
    // summary is still returned while another tab is in front.
    return m_summary->isHidden() ? nullptr : m_summary;
}

void FinanceDistributionsTab::render()
{
    // Without the right to view, the pass ends before the finance state is read; the summary is
    // hidden as well, because its totals are covered by the same permission.
    if (!userHas(m_container, QStringLiteral("PROFIT_DISTRIBUTION_VIEW"))) {
        m_summary->hide();
        m_view->showSentence(
            QStringLiteral("Vous n'avez pas l'autorisation de consulter les distributions de bénéfice."));
        return;
    }
    const FinanceState& state = m_container.read(financeControllerProvider);
    // The totals of a failed dashboard are not shown: no summary, no way to distribute.
    const bool totals = state.dashboard.value() && !state.dashboard.hasError();
    // value() is dereferenced only when totals holds. The figures are written before the card is
    // made visible, so it does not appear with old or empty amounts.
    if (totals)
        m_summary->setFigures(
            *state.dashboard.value(), userHas(m_container, QStringLiteral("PROFIT_DISTRIBUTION_MANAGE")));
    m_summary->setVisible(totals);
    renderDistributions();
}

void FinanceDistributionsTab::renderDistributions()
{
    // Called from render(), which has already checked the permission. The slice is copied, so the
    // pointers from value() refer to a local that lasts through the method.
    const AsyncValue<QList<ProfitDistributionModel>> distributions
        = m_container.read(financeControllerProvider).distributions;
    if (!m_view->showSliceState(distributions, QStringLiteral("Erreur distributions: ")))
        return;
    // An empty list gets a sentence of its own and leaves m_shown and the built cards untouched.
    if (distributions.value()->isEmpty()) {
        m_view->showSentence(QStringLiteral("Aucune distribution enregistrée."));
        return;
    }
    // Has to precede the early return: the view may still show a sentence from an earlier pass
    // although the cards behind it are up to date.
    m_view->showCards();
    // Another slice changed: the rows stay as they are, opened or not.
    if (m_made && m_shown.isSharedWith(*distributions.value()))
        return;
    // Keeping a share of the list is what makes the next isSharedWith() meaningful: it holds as
    // long as the state keeps the very same list, and a reloaded one rebuilds the rows, all
    // closed.
    m_shown = *distributions.value();
    m_made = true;
    m_view->setCards(m_shown, distributionRow);
}

// Null when a permission is missing, when the dashboard is absent or failed, or when nothing is
// left to distribute. Callers have to test for it, since the button's own state does not cover a
// direct call.
FinanceDistributionDialog* FinanceDistributionsTab::showDistributionDialog()
{
    if (!userHas(m_container, QStringLiteral("PROFIT_DISTRIBUTION_VIEW"))
        || !userHas(m_container, QStringLiteral("PROFIT_DISTRIBUTION_MANAGE")))
        return nullptr;
    const FinanceState& state = m_container.read(financeControllerProvider);
    if (!state.dashboard.value() || state.dashboard.hasError()
        || state.dashboard.value()->maxDistributable <= 0)
        return nullptr;
    auto* dialog = new FinanceDistributionDialog(
        *state.dashboard.value(), *m_container.notifier(financeControllerProvider), this);
    // The dialog is freed once closed, so the returned pointer is good only while it is open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Visibility is asked when the dialog is accepted, not when it opens: if the tab is no longer
    // on screen by then, the message is skipped.
    connect(dialog, &QDialog::accepted, this, [this] {
        if (isVisible())
            SnackbarUtil::showSuccess(this, QStringLiteral("Distribution enregistrée"));
    });
    dialog->open();
    return dialog;
}

} // namespace zantiro

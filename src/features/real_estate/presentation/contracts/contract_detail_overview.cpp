// The contract sheet's summary card and its overview tab: the contract's facts and, for a leasing
// sale, its leasing card.
#include "features/real_estate/presentation/contracts/real_estate_contract_detail_page.h"

#include "common/widgets/attachments/attachments_section.h"
#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/entity_info_banner.h"
#include "common/widgets/kit/entity_tab_scaffold.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/kit/tab_selection.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/contracts/contract_dialogs.h"
#include "features/real_estate/presentation/contracts/contract_rules.h"
#include "features/real_estate/presentation/contracts/contract_schedule_tile.h"
#include "features/real_estate/presentation/widgets/overview_tiles.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <utility>

namespace zantiro {

namespace {

// Makes one label-over-value cell for the contract information card. The object names set here are
// a contract with infoValue(), which finds cells and their two labels by these exact strings, so
// renaming one makes that lookup return an empty string.
QWidget* infoItem(const QString& label, const QString& value, QWidget* parent)
{
    auto* item = new QWidget(parent);
    item->setObjectName(QStringLiteral("info_item"));
    // The floor keeps short values such as a currency code from shrinking the cell, so the cells
    // stay comparable in width when the flow layout wraps them.
    item->setMinimumWidth(150);
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 12, 4);
    column->setSpacing(2);
    auto* name = new QLabel(label, item);
    name->setObjectName(QStringLiteral("info_item_label"));
    setRole(name, Role::caption);
    auto* text = new QLabel(value, item);
    text->setObjectName(QStringLiteral("info_item_value"));
    setRole(text, Role::emphasis);
    setInk(text, AppTheme::colors().inkSoft);
    // Lets the user select a value and copy it, which a plain label does not allow.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    keepAlignedToLayout(name, Qt::AlignLeft);
    keepAlignedToLayout(text, Qt::AlignLeft);
    column->addWidget(name);
    column->addWidget(text);
    return item;
}

// Makes one line of the summary card, label first and amount last. Bold only strengthens the
// amount, while highlight pads and tints the whole row, so the two flags are independent.
// summaryValue() relies on the three object names given here.
QWidget* contractSummaryRow(
    const QString& label, const QString& value, bool bold, bool highlight, QWidget* parent)
{
    auto* row = new QFrame(parent);
    row->setObjectName(QStringLiteral("summary_row"));
    auto* line = new QHBoxLayout(row);
    // A highlighted row is drawn with its own background, so its text needs an inset: 10 at the
    // sides and 8 above and below, against 0 and 3 for a plain row, whose text lines up with the
    // card's margin.
    line->setContentsMargins(highlight ? 10 : 0, highlight ? 8 : 3, highlight ? 10 : 0, highlight ? 8 : 3);
    auto* name = new QLabel(label, row);
    name->setObjectName(QStringLiteral("summary_label"));
    auto* amount = new QLabel(value, row);
    amount->setObjectName(QStringLiteral("summary_value"));
    keepAlignedToLayout(name, Qt::AlignLeft | Qt::AlignVCenter);
    keepAlignedToLayout(amount, Qt::AlignRight | Qt::AlignVCenter);
    if (bold)
        setRole(amount, Role::strong);
    if (highlight) {
        // What is left to pay stands on the success tint, in its colour.
        setRole(row, Role::notice);
        setTone(row, Tone::success);
        setRole(name, Role::emphasis);
        setTone(name, Tone::success);
        setTone(amount, Tone::success);
    }
    // The label takes all the spare width, which pushes the amounts to the far edge and lines them
    // up from row to row.
    line->addWidget(name, 1);
    line->addWidget(amount);
    return row;
}

// A card's title at the start of its line, whatever the direction.
QLabel* alignedTitle(const QString& text, QWidget* parent)
{
    QLabel* title = overviewTitle(text, parent);
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    keepAlignedToLayout(title, Qt::AlignLeft | Qt::AlignVCenter);
    return title;
}

} // namespace

// Builds a fresh card from m_contract and swaps it for the one on display, so it can be called
// again whenever the contract changes. The labels are built once with their text and nothing
// updates them in place, so a change to m_contract shows only after another call.
void RealEstateContractDetailPage::showSummary()
{
    const QString& currency = m_contract.currency;
    QFrame* card = overviewCard(QStringLiteral("contract_summary"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(4);
    auto* heading = new QHBoxLayout;
    auto* icon = new QLabel(card);
    icon->setPixmap(
        kit::icon(QStringLiteral("account_balance_wallet"), AppTheme::colors().primary).pixmap(20, 20));
    heading->addWidget(icon);
    heading->addWidget(alignedTitle(QStringLiteral("Résumé financier"), card), 1);
    column->addLayout(heading);
    column->addWidget(contractSummaryRow(
        QStringLiteral("Total"), contractMoney(m_contract.totalAmount, currency), true, false, card));
    column->addWidget(contractSummaryRow(
        QStringLiteral("Remise"), contractMoney(m_contract.discountAmount, currency), false, false, card));
    column->addWidget(contractSummaryRow(
        QStringLiteral("Acompte"), contractMoney(m_contract.downPayment, currency), false, false, card));
    auto* rule = new QFrame(card);
    rule->setFrameShape(QFrame::HLine);
    setInk(rule, AppTheme::colors().rule);
    column->addWidget(rule);
    column->addWidget(contractSummaryRow(QStringLiteral("Reste à payer"),
        contractMoney(m_contract.remainingAmount, currency), true, true, card));
    column->addWidget(contractSummaryRow(
        QStringLiteral("Mode de paiement"), m_contract.paymentModeLabel(), false, false, card));
    column->addStretch(1);
    // The old card leaves the layout at once, so it takes no room beside the new one, but is
    // destroyed only when control returns to the event loop. That matters if this call was started
    // by an event still being handled inside the old card.
    if (m_summary) {
        m_sideBox->layout()->removeWidget(m_summary);
        m_summary->deleteLater();
    }
    // From here summaryValue() reads the new card. It searches under m_summary and not under
    // m_sideBox, where the outgoing card is still a child until its deferred deletion.
    m_summary = card;
    // The card was created without a parent; adding it to this layout makes m_sideBox its owner.
    m_sideBox->layout()->addWidget(card);
}

// Reads an amount back from the widgets as displayed, not from m_contract. The label must match
// exactly, accents included: "Reste à payer" finds the highlighted row. The result is empty when
// no card has been built or no row has that label.
QString RealEstateContractDetailPage::summaryValue(const QString& label) const
{
    if (!m_summary)
        return {};
    for (QWidget* row : m_summary->findChildren<QWidget*>(QStringLiteral("summary_row"))) {
        auto* name = row->findChild<QLabel*>(QStringLiteral("summary_label"));
        auto* value = row->findChild<QLabel*>(QStringLiteral("summary_value"));
        if (name && value && name->text() == label)
            return value->text();
    }
    return {};
}

// Rebuilds the whole tab from the present contract and leasing state while keeping the reader's
// place. Since the leasing card is part of this content, a change to m_leasing or m_leasingLoading
// is displayed by calling this again.
void RealEstateContractDetailPage::showOverview()
{
    // Must be read before the content is replaced, because the new widget starts at the top.
    const int scrolled = m_overviewScroll->verticalScrollBar()->value();
    // Both pointers refer to widgets inside the old content, which setWidget() deletes. They are
    // cleared first because buildLeasingCard() sets them again only for a leasing contract; for
    // other payment modes they would otherwise dangle.
    m_leasingCard = nullptr;
    m_leasingButton = nullptr;
    m_overviewScroll->setWidget(buildOverviewContent());
    // The scroll bar's range follows the new content only once it has been laid out, and a value
    // set earlier would be clamped to the range of that moment. The zero timer waits for the next
    // pass of the event loop; using the scroll area as context drops the call if the area is
    // destroyed first. If the new content is shorter, the bar clamps the position to its new end.
    QTimer::singleShot(0, m_overviewScroll,
        [scroll = m_overviewScroll, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
}

// Returns a widget with no parent on purpose: the scroll area takes ownership of it in
// showOverview().
QWidget* RealEstateContractDetailPage::buildOverviewContent()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("contract_overview"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(12);
    column->addWidget(buildContractInfoCard(content));
    // The comparison is exact and case-sensitive, on the stored code and not on the label shown in
    // the summary.
    if (m_contract.paymentMode == u"LEASING")
        column->addWidget(buildLeasingCard(content));
    // Absorbs the spare height, so the cards stay at the top at their natural size.
    column->addStretch(1);
    return content;
}

// Lays the contract's facts out as wrapping cells, then the notes under them. Missing facts are
// treated in two ways: agent and signature date keep their cell with a dash, whereas VAT and notes
// disappear entirely.
QWidget* RealEstateContractDetailPage::buildContractInfoCard(QWidget* parent)
{
    const RealEstateClientContract& c = m_contract;
    QFrame* card = overviewCard(QStringLiteral("contract_info_card"), parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    column->addWidget(alignedTitle(QStringLiteral("Informations contrat"), card));
    auto* wrap = new QWidget(card);
    auto* flow = new FlowLayout(wrap, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // An absent name and one made only of spaces both come out empty here, so both show the dash.
    const QString agent = c.salesAgent.value_or(QString()).trimmed();
    flow->addWidget(infoItem(
        QStringLiteral("Commercial / Responsable"), agent.isEmpty() ? QStringLiteral("-") : agent, wrap));
    flow->addWidget(infoItem(QStringLiteral("Devise"), c.currency, wrap));
    flow->addWidget(infoItem(QStringLiteral("Périodicité"), c.paymentFrequencyLabel(), wrap));
    flow->addWidget(infoItem(QStringLiteral("Date de signature"),
        c.signedDate ? contractDay(*c.signedDate) : QStringLiteral("-"), wrap));
    // An absent rate and a rate of zero both skip the two VAT cells. A rate of 19 is shown as
    // "19.0%", with one decimal and a point whatever the locale. The total with VAT falls back on
    // the plain total when the contract carries none.
    if (c.vatRate && *c.vatRate > 0) {
        flow->addWidget(
            infoItem(QStringLiteral("TVA"), QString::number(*c.vatRate, 'f', 1) + QLatin1Char('%'), wrap));
        flow->addWidget(infoItem(QStringLiteral("Total TTC"),
            contractMoney(c.totalAmountWithVat.value_or(c.totalAmount), c.currency), wrap));
    }
    column->addWidget(wrap);
    const QString notes = c.notes.value_or(QString());
    // Trimming serves only to decide whether there is anything to show; the notes themselves are
    // displayed as written, with their own line breaks and spaces.
    if (!notes.trimmed().isEmpty()) {
        auto* heading = new QLabel(QStringLiteral("Observations"), card);
        heading->setObjectName(QStringLiteral("contract_notes_heading"));
        setRole(heading, Role::emphasis);
        setInk(heading, AppTheme::colors().slate);
        keepAlignedToLayout(heading, Qt::AlignLeft);
        auto* text = new QLabel(notes, card);
        text->setObjectName(QStringLiteral("contract_notes"));
        text->setWordWrap(true);
        keepAlignedToLayout(text, Qt::AlignLeft);
        column->addWidget(heading);
        column->addWidget(text);
    }
    return card;
}

// The counterpart of summaryValue() for the information cells. It searches the scroll area's
// current widget, so it follows each rebuild, and gives an empty string when there is no content
// or no such label, as for "TVA" on a contract without VAT.
QString RealEstateContractDetailPage::infoValue(const QString& label) const
{
    QWidget* content = m_overviewScroll->widget();
    if (!content)
        return {};
    for (QWidget* item : content->findChildren<QWidget*>(QStringLiteral("info_item"))) {
        auto* name = item->findChild<QLabel*>(QStringLiteral("info_item_label"));
        auto* value = item->findChild<QLabel*>(QStringLiteral("info_item_value"));
        if (name && value && name->text() == label)
            return value->text();
    }
    return {};
}

// Shows one of three states: loading, nothing recorded, or the recorded detail. Loading is tested
// first, so a detail already held is hidden behind the progress bar until the load ends.
QWidget* RealEstateContractDetailPage::buildLeasingCard(QWidget* parent)
{
    const QString& currency = m_contract.currency;
    QFrame* card = overviewCard(QStringLiteral("contract_leasing_card"), parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    auto* heading = new QHBoxLayout;
    heading->addWidget(alignedTitle(QStringLiteral("Leasing"), card), 1);
    const bool exists = m_leasing.has_value();
    m_leasingButton = new QPushButton(
        kit::icon(exists ? QStringLiteral("edit") : QStringLiteral("add"), AppTheme::colors().primary),
        exists ? QStringLiteral("Modifier") : QStringLiteral("Renseigner"), card);
    m_leasingButton->setObjectName(QStringLiteral("contract_leasing_button"));
    m_leasingButton->setProperty("variant", QStringLiteral("text"));
    // Keeps the form from being opened from this button while the detail is still on its way, when
    // m_leasing may not yet hold what the form should start from.
    m_leasingButton->setEnabled(!m_leasingLoading);
    connect(m_leasingButton, &QPushButton::clicked, this, [this] { openLeasingForm(); });
    heading->addWidget(m_leasingButton);
    column->addLayout(heading);
    // Appends a wrapped line to the card. It captures the local column and card by reference, so
    // it must not outlive this function or be stored in a connection.
    const auto line = [&](const QString& text) {
        auto* label = new QLabel(text, card);
        label->setObjectName(QStringLiteral("contract_leasing_line"));
        label->setWordWrap(true);
        keepAlignedToLayout(label, Qt::AlignLeft);
        column->addWidget(label);
    };
    if (m_leasingLoading) {
        auto* bar = new QProgressBar(card);
        // An equal minimum and maximum of zero puts the bar in Qt's busy mode, since the length of
        // the load is not known.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        bar->setObjectName(QStringLiteral("contract_leasing_progress"));
        column->addWidget(bar);
    } else if (!m_leasing) {
        line(QStringLiteral("Aucun détail leasing renseigné."));
    } else {
        const RealEstateLeasingDetail& l = *m_leasing;
        // The file number is optional: company "A" with number "12" reads "A — dossier 12", and
        // without a number, or with an empty one, just "A".
        QString first = l.leasingCompany;
        if (l.fileNumber && !l.fileNumber->isEmpty())
            first += QStringLiteral(" — dossier ") + *l.fileNumber;
        line(first);
        line(QStringLiteral("Financé : ") + contractMoney(l.financedAmount, currency)
            + QStringLiteral("  ·  Mensualité : ") + contractMoney(l.monthlyPayment, currency)
            + QStringLiteral("  ·  ") + QString::number(l.durationMonths) + QStringLiteral(" mois"));
        line(QStringLiteral("Statut : ") + l.statusLabel());
    }
    // Set last, and paired with the reset in showOverview(): the pointer is valid only as long as
    // the content this card was built into.
    m_leasingCard = card;
    return card;
}

} // namespace zantiro

/*
 * Shows one stock allocation from the copy handed to the constructor, which builds the whole page
 * in one pass: header, summary card, then one card per line in the allocation's order. The summary
 * labels and line cards are also recorded in member lists as they are made, so each builder should
 * run once per card shown. The finished content goes to layOutAllocationPage, which adds the
 * scrolling and centring.
 */
#include "features/real_estate/presentation/stock_allocation/real_estate_stock_allocation_detail_page.h"

#include "common/dates/day_text.h"
#include "common/money/money3.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/stock_allocation/allocation_page_layout.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace zantiro {

using namespace real_estate_ui;

namespace {

QLabel* headingIcon(const QString& name)
{
    auto* icon = new QLabel;
    icon->setPixmap(kit::icon(name, AppTheme::colors().primary).pixmap(22, 22));
    // Keeps the icon level with the first line of text when the texts beside it wrap and the card
    // grows taller.
    icon->setAlignment(Qt::AlignTop);
    return icon;
}

QFrame* detailCard()
{
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

} // namespace

RealEstateStockAllocationDetailPage::RealEstateStockAllocationDetailPage(
    RealEstateStockAllocation allocation, QWidget* parent)
    : QWidget(parent)
    , m_allocation(std::move(allocation))
{
    setObjectName(QStringLiteral("realEstateStockAllocationDetailPage"));
    QToolButton* back = iconToolButton(
        kit::icon(QStringLiteral("arrow_back"), kit::kInk), QStringLiteral("Retour"), QStringLiteral("back"));
    QPointer<RealEstateStockAllocationDetailPage> self = this;
    // A click does nothing when no navigator is found for the page.
    connect(back, &QToolButton::clicked, this, [self] {
        if (Navigator* navigator = self ? Navigator::of(self) : nullptr)
            navigator->pop();
    });
    const QString source = QStringLiteral("Sorti de : ") + m_allocation.sourceWarehouseLabel();
    m_header = new EntityHeader(QStringLiteral("Affectation stock chantier"), source, {}, back);

    // Counts the lines, not the quantities: three lines of 50 bags each show (3).
    m_linesTitle = new QLabel(QStringLiteral("Matériaux envoyés (")
        + QString::number(m_allocation.lines.size()) + QStringLiteral(")"));
    m_linesTitle->setObjectName(QStringLiteral("linesTitle"));
    setRole(m_linesTitle, Role::sectionTitle);
    keepAlignedToLayout(m_linesTitle, Qt::AlignLeft);

    auto* content = new QWidget;
    // On a page 1200 wide this leaves about 190 free on each side; below 820 the cap has no
    // effect.
    content->setMaximumWidth(820);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(10);
    column->addWidget(summaryCard());
    column->addSpacing(6);
    column->addWidget(m_linesTitle);
    // std::as_const stops the loop from detaching the list, which Qt would otherwise copy if it is
    // shared.
    for (const RealEstateStockAllocationLine& line : std::as_const(m_allocation.lines))
        column->addWidget(lineCard(line));
    // Takes up the spare height, so that a short list stays at the top instead of spreading its
    // cards apart.
    column->addStretch(1);
    layOutAllocationPage(this, m_header, content);
}

QWidget* RealEstateStockAllocationDetailPage::summaryCard()
{
    QFrame* frame = detailCard();
    frame->setObjectName(QStringLiteral("allocationSummary"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    // Adds one text to the card and records its label, so the order of the calls below is also the
    // order of summaryLines.
    const auto add = [this, texts](const QString& text, bool bold) {
        auto* label = new QLabel(text);
        label->setWordWrap(true);
        keepAlignedToLayout(label, Qt::AlignLeft);
        if (bold)
            setRole(label, Role::emphasis);
        texts->addWidget(label);
        m_summary.append(label);
    };
    add(QStringLiteral("Sorti de : ") + m_allocation.sourceWarehouseLabel(), true);
    // The date and the person in charge are left out when absent, and the latter when empty too.
    // An allocation with neither shows two texts, the warehouse and the total cost.
    if (m_allocation.allocationDate)
        add(QStringLiteral("Date : ") + DayText::slashed(*m_allocation.allocationDate), false);
    if (m_allocation.responsible && !m_allocation.responsible->isEmpty())
        add(QStringLiteral("Responsable : ") + *m_allocation.responsible, false);
    add(QStringLiteral("Coût matériaux total : ") + moneyTnd(m_allocation.totalCost()), true);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(14, 12, 14, 12);
    row->addWidget(headingIcon(QStringLiteral("store_mall_directory")));
    row->addLayout(texts, 1);
    return frame;
}

// The unit and the reference each bring their own separator, so leaving one out leaves no gap.
// With the unit "kg" and the reference "CIM-45", the quantity is followed by " kg  ·  réf.
// CIM-45".
QString RealEstateStockAllocationDetailPage::lineSubtitle(const RealEstateStockAllocationLine& line)
{
    QString text = realEstateQuantity(line.quantity);
    if (line.productUnit)
        text += QStringLiteral(" ") + *line.productUnit;
    if (line.productReference)
        text += QStringLiteral("  ·  réf. ") + *line.productReference;
    return text;
}

// Besides building the card, appends it to m_lineCards, which therefore follows the order of the
// calls.
QFrame* RealEstateStockAllocationDetailPage::lineCard(const RealEstateStockAllocationLine& line)
{
    QFrame* frame = detailCard();
    frame->setObjectName(QStringLiteral("allocationLine"));
    auto* title = new QLabel(line.productLabel());
    title->setObjectName(QStringLiteral("title"));
    title->setWordWrap(true);
    setRole(title, Role::emphasis);
    auto* subtitle = new QLabel(lineSubtitle(line));
    subtitle->setObjectName(QStringLiteral("subtitle"));
    subtitle->setWordWrap(true);
    setRole(subtitle, Role::muted);
    // A line without a cost shows a zero amount, not a blank.
    auto* cost = new QLabel(moneyTnd(line.totalCostHt.value_or(0)));
    cost->setObjectName(QStringLiteral("cost"));
    setRole(cost, Role::emphasis);
    // Qt keeps French texts on the left of an Arabic layout, against the cost.
    keepAlignedToLayout(title, Qt::AlignLeft);
    keepAlignedToLayout(subtitle, Qt::AlignLeft);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(14, 10, 14, 10);
    row->addWidget(headingIcon(QStringLiteral("inventory_2")));
    // The texts take all the spare width, which pushes the cost to the far edge and lines the
    // costs up from card to card.
    row->addLayout(texts, 1);
    row->addSpacing(16);
    row->addWidget(cost);
    m_lineCards.append(frame);
    return frame;
}

// Read back from the labels, so it gives what the card displays, without the entries that were
// left out.
QStringList RealEstateStockAllocationDetailPage::summaryLines() const
{
    QStringList lines;
    for (const QLabel* label : m_summary)
        lines.append(label->text());
    return lines;
}

} // namespace zantiro

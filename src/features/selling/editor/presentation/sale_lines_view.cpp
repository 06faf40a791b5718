/*
 * Shows the lines of a sale as a table: a header band above one row widget for each line.
 * showLines() is the way in; it reuses the rows it already has, adds missing ones and hides the
 * surplus. Header and rows take their column widths from kQuickAddColumns and share margins and
 * spacing, so a change to one must be made to the other. Rows change no data: they emit delete and
 * edit requests, which the view passes on to its owner.
 */
#include "features/selling/editor/presentation/sale_lines_view.h"

#include "common/money/fixed_decimals.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/util/joined_fields.h"
#include "features/selling/editor/sale_editor_lines.h"
#include "features/selling/presentation/public/quick_add_boxes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace zantiro {

namespace {

constexpr int kArticleMinWidth = 180;
// Used for the delete button and for the blank header cell above it, so the two must keep the same
// width.
constexpr int kDeleteWidth = 40;
constexpr int kGap = 4;

// A width of 0 marks the elastic column: it gets a minimum width instead of a fixed one, and the
// caller gives it the layout's stretch.
QLabel* cell(QWidget* parent, int width, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    if (width > 0)
        label->setFixedWidth(width);
    else
        label->setMinimumWidth(kArticleMinWidth);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// A line whose name is missing or comes out empty still needs something to read and double-click,
// hence the general word.
QString articleText(const Saleligne& line)
{
    const QString name = shownField(line.productName.value_or(QString()));
    return name.isEmpty() ? QStringLiteral("Article") : name;
}

} // namespace

SellingLinesHeader::SellingLinesHeader(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("sellingLinesHeader"));
    setFixedHeight(kHeight);
    setRole(this, Role::band);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(kGap);
    QFont font = AppTheme::font(TextStyle::labelLarge);
    font.setPixelSize(12);
    font.setBold(true);
    auto add = [&](const QString& title, int width) {
        QLabel* label = cell(this, width, width > 0 ? Qt::AlignRight : Qt::AlignLeft);
        label->setText(title);
        label->setFont(font);
        row->addWidget(label, width > 0 ? 0 : 1);
    };
    // Cells are added from left to right, in the order the rows use: article, the shared columns,
    // then the delete column.
    add(QStringLiteral("Article"), 0);
    for (const QuickAddColumn& column : kQuickAddColumns)
        add(QString::fromUtf8(column.title), column.width);
    add(QString(), kDeleteWidth);
}

SaleLineReadonlyRow::SaleLineReadonlyRow(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("saleLineRow"));
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(kGap);
    QLabel* article = cell(this, 0, Qt::AlignLeft);
    article->setObjectName(QStringLiteral("lineArticle"));
    // The position in m_cells matters, as setLine() fills the labels by index: the article is 0
    // and the shared columns follow.
    m_cells.append(article);
    row->addWidget(article, 1);
    for (const QuickAddColumn& column : kQuickAddColumns) {
        QLabel* label = cell(this, column.width, Qt::AlignRight);
        m_cells.append(label);
        row->addWidget(label);
    }
    m_delete = new QToolButton(this);
    m_delete->setObjectName(QStringLiteral("lineDelete"));
    m_delete->setToolTip(QStringLiteral("Supprimer"));
    m_delete->setAutoRaise(true);
    m_delete->setIcon(AppIcons::icon(AppIcon::remove, AppTheme::colors().error));
    m_delete->setFixedSize(kDeleteWidth, 32);
    // Reads m_line at the time of the click, so a reused row reports the line it shows now and not
    // its first one.
    connect(m_delete, &QToolButton::clicked, this, [this] { emit deleteRequested(m_line); });
    row->addWidget(m_delete);
}

void SaleLineReadonlyRow::setLine(const Saleligne& line, bool deletable, bool recent)
{
    // Skips the pricing and the label updates when nothing changed. m_shown is needed for the
    // first call, when a line equal to the default m_line would otherwise leave the cells blank.
    if (m_shown && line == m_line && deletable == m_deletable && recent == m_recent)
        return;
    m_shown = true;
    m_line = line;
    m_deletable = deletable;
    if (recent != m_recent) {
        m_recent = recent;
        // A line just added flashes in the success colour's tint.
        setRowState(this, recent ? RowState::recent : RowState::normal);
    }
    const LinePricing pricing = linePricing(line);
    const QString article = articleText(line);
    // The order must follow the columns, and the nine texts need nine labels: the article and
    // eight shared columns. A change to kQuickAddColumns therefore has to be matched here. Prices
    // and totals take three decimals, rates two.
    const std::array<QString, 9> texts { article, fmtQty(line.quantity), fixedDecimals(line.unitPriceHt, 3),
        fixedDecimals(line.tvaRate, 2), fixedDecimals(line.fodecRate, 2), fixedDecimals(line.discountRate, 2),
        fixedDecimals(pricing.unitTtc, 3), fixedDecimals(pricing.totalHt, 3),
        fixedDecimals(pricing.totalTtc, 3) };
    for (std::size_t i = 0; i < texts.size(); ++i)
        m_cells[qsizetype(i)]->setText(texts[i]);
    // The article is the one cell whose text can be of any length, so its whole name is also given
    // as a tooltip.
    m_cells.first()->setToolTip(article);
    m_delete->setVisible(deletable);
}

// Reads the labels themselves, so it gives the displayed texts in column order, without the delete
// button.
QStringList SaleLineReadonlyRow::cellTexts() const
{
    QStringList texts;
    for (const QLabel* label : m_cells)
        texts.append(label->text());
    return texts;
}

void SaleLineReadonlyRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    QFrame::mouseDoubleClickEvent(event);
    // A row that may not be deleted may not be edited either, so a double click on a read-only
    // sale does nothing.
    if (m_deletable)
        emit editRequested(m_line);
}

SaleLinesView::SaleLinesView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("saleLinesView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    m_header = new SellingLinesHeader(this);
    column->addWidget(m_header);
    m_rowsColumn = new QVBoxLayout;
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(1);
    column->addLayout(m_rowsColumn);
    m_header->hide();
}

// Rows are kept for reuse and not destroyed. After 5 lines, a call with 2 hides three rows, and a
// later call with 4 shows two of them again without creating any.
void SaleLinesView::showLines(
    const QList<Saleligne>& normalized, const QSet<QString>& recentKeys, bool readOnly)
{
    while (m_rows.size() < normalized.size()) {
        auto* row = new SaleLineReadonlyRow(this);
        // Connected once, when the row is created; doing it on each call would make a reused row
        // emit its requests several times.
        connect(row, &SaleLineReadonlyRow::deleteRequested, this, &SaleLinesView::deleteRequested);
        connect(row, &SaleLineReadonlyRow::editRequested, this, &SaleLinesView::editRequested);
        m_rowsColumn->addWidget(row);
        m_rows.append(row);
    }
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        SaleLineReadonlyRow* row = m_rows.at(i);
        if (i < normalized.size()) {
            const Saleligne& line = normalized.at(i);
            // The recent keys must be made with naturalKey() too, or no line would be marked as
            // just added.
            row->setLine(line, !readOnly, recentKeys.contains(naturalKey(line)));
            row->show();
        } else {
            row->hide();
        }
    }
    // Records how many rows are in use, since m_rows may also hold hidden ones.
    m_shown = int(normalized.size());
    m_header->setVisible(!normalized.isEmpty());
}

// Leaves out the hidden spare rows, which still hold the last line they showed.
QList<SaleLineReadonlyRow*> SaleLinesView::rows() const { return m_rows.mid(0, m_shown); }

} // namespace zantiro

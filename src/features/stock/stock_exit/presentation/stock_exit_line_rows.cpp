/*
 * Builds the rows of an exit's line table and the title band above them. Both classes take their
 * widths, margins and spacing from the constants and helpers here, so titles stay over their
 * values while the two constructors add the same cells in the same order. A row first lays out
 * empty labels, then setLine fills them, which lets one widget show another line later. The delete
 * callback is fixed at construction, so a row given another line keeps the callback it was built
 * with.
 */
#include "features/stock/stock_exit/presentation/stock_exit_line_rows.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/icon_tool_button.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"

#include <QBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>

#include <cmath>

namespace zantiro {

namespace {

constexpr int kQuantityWidth = 72;
constexpr int kCostHtWidth = 92;
constexpr int kCostTtcWidth = 108;
constexpr int kTotalWidth = 108;
constexpr int kDeleteWidth = 40;
constexpr int kMinRowWidth = 620;

// A width of 0 leaves the label without a fixed width, so the layout's stretch can size it; the
// article column relies on this.
QLabel* cell(const QString& text, int width, QWidget* parent, Qt::Alignment align = Qt::AlignRight)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(align | Qt::AlignVCenter);
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

void rowLayout(QHBoxLayout* row)
{
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(4);
}

} // namespace

QString StockExitLineReadonlyRow::quantityText(double quantity)
{
    // The bound keeps the cast inside qint64's range. Anything else is rounded to two decimals
    // before its trailing zeros go: 2.5 becomes "2.50", then "2.5"; 1.999 becomes "2.00", then
    // "2", the point leaving with the zeros.
    if (std::trunc(quantity) == quantity && std::fabs(quantity) < 1e15)
        return QString::number(qint64(quantity));
    static const QRegularExpression trailing(QStringLiteral("\\.?0+$"));
    return fixedDecimals(quantity, 2).remove(trailing);
}

QString StockExitLineReadonlyRow::articleText(const StockExitLine& line)
{
    const QString reference = line.product ? shownField(line.product->reference) : QString();
    const QString name = line.product ? shownField(line.product->name) : QString();
    return reference + QStringLiteral(" - ") + name;
}

StockExitLineReadonlyRow::StockExitLineReadonlyRow(
    const StockExitLine& line, std::function<void()> onDelete, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("stockExitLineRow"));
    setRole(this, Role::listRow);
    setMinimumWidth(kMinRowWidth);
    auto* row = new QHBoxLayout(this);
    rowLayout(row);
    m_article = cell(QString(), 0, this, Qt::AlignLeft);
    m_article->setObjectName(QStringLiteral("stockExitLineArticle"));
    m_article->setMinimumWidth(180);
    // Ignored drops the text's own width from the layout, so a long article name cannot widen the
    // row; setLine puts the whole text in the tooltip.
    m_article->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_article, 1);
    m_quantity = cell(QString(), kQuantityWidth, this);
    row->addWidget(m_quantity);
    m_costHt = cell(QString(), kCostHtWidth, this);
    row->addWidget(m_costHt);
    m_costTtc = cell(QString(), kCostTtcWidth, this);
    row->addWidget(m_costTtc);
    m_total = cell(QString(), kTotalWidth, this);
    m_total->setObjectName(QStringLiteral("stockExitLineTotal"));
    row->addWidget(m_total);
    m_delete = iconToolButton(
        AppIcon::remove, QStringLiteral("Supprimer"), QStringLiteral("stockExitLineDelete"), this);
    m_delete->setFixedSize(kDeleteWidth, 32);
    // Read before the move below gives the callback away. An empty one is not connected, since
    // calling it would throw std::bad_function_call.
    m_delete->setEnabled(bool(onDelete));
    if (onDelete)
        connect(m_delete, &QToolButton::clicked, this, std::move(onDelete));
    row->addWidget(m_delete);
    setLine(line);
}

void StockExitLineReadonlyRow::setLine(const StockExitLine& line)
{
    const QString article = articleText(line);
    m_article->setText(article);
    m_article->setToolTip(article);
    m_quantity->setText(quantityText(line.quantity));
    m_costHt->setText(fixedDecimals(line.unitCostHt, 3));
    m_costTtc->setText(fixedDecimals(line.unitCostTtc, 3));
    m_total->setText(fixedDecimals(line.lineTotalTtc, 3));
}

void StockExitLineReadonlyRow::setHighlighted(bool on)
{
    if (m_highlighted == on)
        return;
    m_highlighted = on;
    setRowState(this, on ? RowState::selected : RowState::normal);
}

void StockExitLineReadonlyRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    QFrame::mouseDoubleClickEvent(event);
    // The signal goes out last, so the row uses none of its members after a receiver has run.
    emit doubleClicked();
}

ExitLinesHeader::ExitLinesHeader(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("stockExitLinesHeader"));
    setFixedHeight(36);
    setMinimumWidth(kMinRowWidth);
    setRole(this, Role::band);
    auto* row = new QHBoxLayout(this);
    rowLayout(row);
    const auto title = [this](const QString& text, int width, Qt::Alignment align = Qt::AlignRight) {
        QLabel* label = cell(text, width, this, align);
        setRole(label, Role::strong);
        return label;
    };
    QLabel* article = title(QStringLiteral("Article"), 0, Qt::AlignLeft);
    article->setMinimumWidth(180);
    row->addWidget(article, 1);
    row->addWidget(title(QStringLiteral("Qté"), kQuantityWidth));
    row->addWidget(title(QStringLiteral("PU HT"), kCostHtWidth));
    row->addWidget(title(QStringLiteral("PU TTC"), kCostTtcWidth));
    row->addWidget(title(QStringLiteral("Total TTC"), kTotalWidth));
    // An empty cell stands over the delete buttons; without it the stretched article title would
    // grow and push the other titles off their columns.
    row->addWidget(cell(QString(), kDeleteWidth, this));
}

} // namespace zantiro

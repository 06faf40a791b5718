/*
 * Shows a quotation's lines as a table: a band of titles over one row per line, scrolling sideways
 * when the space is too narrow. showLines() rebuilds the rows and ends in fit(), which works out
 * one geometry from the width and hands the same article width to the titles and the rows, while
 * the other columns read their widths from kQuickAddColumns. fit() then calls placePinned(), which
 * shows a second copy of the titles at the top of the page once the table's own have begun to
 * scroll out. A row does not know its position: the table adds the index when it passes a row's
 * signal on.
 */
#include "features/quotation/editor/presentation/quotation_line_rows.h"

#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/articles/public/quick_add_rules.h"
#include "features/quotation/domain/quotation_line_math.h"
#include "features/selling/presentation/public/quick_add_boxes.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace zantiro {

namespace {

constexpr int kRowPadding = 6;
constexpr int kCardInset = 8;
// Has to equal kCardInset + kRowPadding, 8 + 6 = 14, and twice that is the 28 of kSideInsets. If
// one changes without the others, the titles no longer stand over their cells.
constexpr int kTitleInset = 14;

QFont cellFont(int pixelSize, QFont::Weight weight)
{
    QFont font = AppTheme::font(TextStyle::body);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// One line in its box, cut with an ellipsis when it does not fit.
void setFitted(QLabel* label, const QString& text)
{
    // For a label of fixed width the maximum is that width, so set the width before calling this.
    // A label with no limit keeps its whole text.
    const int width = label->maximumWidth();
    label->setText(
        width < QWIDGETSIZE_MAX ? QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, width) : text);
    // The tooltip gives the full text only when it was cut, and is cleared once the text fits
    // again.
    label->setToolTip(label->text() == text ? QString() : text);
}

QLabel* cell(QWidget* parent, const QFont& font, int width, bool left)
{
    auto* label = new QLabel(parent);
    label->setFont(font);
    // French texts and numbers keep to the layout's sides, also right to left.
    keepAlignedToLayout(label, (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    label->setFixedWidth(width);
    return label;
}

} // namespace

int QuotationLinesGeometry::fixedPart(bool removable)
{
    // Eight gaps of 4 after the article; the remove column brings its own gap.
    return kFixedColumns + 8 * kGap + (removable ? kGap + kRemoveWidth : 0);
}

// With the remove column the fixed part is 764, so the article's 180 and the insets' 28 make 972
// the least width that does not scroll. At 1000 the article gets 1000 - 28 - 764 = 208. At 900 it
// stays at 180, the content is 972 wide and 72 pixels of it lie out of view.
QuotationLinesGeometry QuotationLinesGeometry::forWidth(int available, bool removable)
{
    const int fixed = fixedPart(removable);
    QuotationLinesGeometry g;
    if (available - kSideInsets >= fixed + kArticleMin) {
        g.articleWidth = available - kSideInsets - fixed;
        g.contentWidth = available;
    } else {
        g.articleWidth = kArticleMin;
        g.contentWidth = fixed + kArticleMin + kSideInsets;
        g.scrolls = true;
    }
    return g;
}

QuotationLinesHeader::QuotationLinesHeader(bool removable, QWidget* parent)
    : QFrame(parent)
    , m_removable(removable)
{
    setObjectName(QStringLiteral("quotationLinesHeader"));
    setFixedHeight(kHeight);
    setRole(this, Role::band);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kTitleInset, 6, kTitleInset, 6);
    row->setSpacing(QuotationLinesGeometry::kGap);
    const QFont font = cellFont(12, QFont::ExtraBold);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, AppTheme::colors().textPrimary);
    const auto add = [&](const QString& title, int width, bool left) {
        QLabel* label = cell(this, font, width, left);
        label->setPalette(palette);
        setFitted(label, title);
        row->addWidget(label);
        m_cells.append(label);
    };
    // The article has to be the first cell added, since setArticleWidth() resizes m_cells.first().
    // Its width here is only a start, until the table calls fit().
    add(QStringLiteral("Article"), QuotationLinesGeometry::kArticleMin, true);
    for (const QuickAddColumn& column : kQuickAddColumns)
        add(QString::fromUtf8(column.title), column.width, false);
    if (removable) {
        m_removeBox = new QWidget(this);
        m_removeBox->setFixedWidth(QuotationLinesGeometry::kRemoveWidth);
        row->addWidget(m_removeBox);
    }
    // The stretch takes whatever width is left, so the fixed cells stay packed together instead of
    // being spread out.
    row->addStretch(1);
}

void QuotationLinesHeader::setArticleWidth(int width)
{
    // Width first, then text, because setFitted() cuts to the label's current width.
    m_cells.first()->setFixedWidth(width);
    setFitted(m_cells.first(), QStringLiteral("Article"));
}

// Reads what the labels show, so a title that was cut comes back with its ellipsis. The rows'
// cellTexts() gives the uncut texts instead.
QStringList QuotationLinesHeader::titles() const
{
    QStringList titles;
    for (const QLabel* label : m_cells)
        titles.append(label->text());
    return titles;
}

QString QuotationLineReadonlyRow::quantityText(double quantity)
{
    return QuickAddRules::quantityText(quantity);
}

QuotationLineReadonlyRow::QuotationLineReadonlyRow(const QuotationLine& line, bool removable, QWidget* parent)
    : QFrame(parent)
    , m_line(line)
{
    setObjectName(QStringLiteral("quotationLineRow"));
    setRole(this, Role::panel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kRowPadding, kRowPadding, kRowPadding, kRowPadding);
    row->setSpacing(QuotationLinesGeometry::kGap);

    using namespace QuotationLineMath;
    // The order is that of the titles. Text 0 is the article and text i takes the width of
    // kQuickAddColumns[i - 1], so the quantity, text 1, uses column 0. A column added or moved has
    // to change here, in the weights below and in kQuickAddColumns together.
    m_texts = { line.displayLabel(), quantityText(line.quantity), money(line.unitPriceHt), rate(line.tvaRate),
        rate(line.fodecRate), rate(line.discountRate), money(unitTtc(line)), money(totalHt(line)),
        money(totalTtc(line)) };
    const std::array<QFont::Weight, 9> weights { QFont::DemiBold, QFont::Normal, QFont::Normal, QFont::Normal,
        QFont::Normal, QFont::Normal, QFont::Bold, QFont::Normal, QFont::ExtraBold };
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        const bool article = i == 0;
        QLabel* label = cell(this, cellFont(13, weights[std::size_t(i)]),
            article ? QuotationLinesGeometry::kArticleMin : kQuickAddColumns[std::size_t(i - 1)].width,
            article);
        label->setObjectName(article ? QStringLiteral("lineArticle") : QString());
        setFitted(label, m_texts.at(i));
        row->addWidget(label);
        m_cells.append(label);
    }
    if (removable) {
        m_remove = new QToolButton(this);
        m_remove->setObjectName(QStringLiteral("lineRemove"));
        m_remove->setToolTip(QStringLiteral("Supprimer"));
        m_remove->setAutoRaise(true);
        m_remove->setIcon(AppIcons::icon(AppIcon::remove, AppTheme::colors().error));
        m_remove->setFixedSize(QuotationLinesGeometry::kRemoveWidth, 28);
        connect(m_remove, &QToolButton::clicked, this, &QuotationLineReadonlyRow::removeRequested);
        row->addWidget(m_remove);
    }
    row->addStretch(1);
}

void QuotationLineReadonlyRow::setArticleWidth(int width)
{
    m_cells.first()->setFixedWidth(width);
    // Cut afresh from the stored text, not from the label: a label already shortened could not get
    // its lost letters back when the column widens.
    setFitted(m_cells.first(), m_texts.first());
}

QStringList QuotationLineReadonlyRow::cellTexts() const { return m_texts; }

void QuotationLineReadonlyRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    QFrame::mouseDoubleClickEvent(event);
    // Sent whether or not the line may be changed; the table holds it back when it is not
    // editable.
    emit editRequested();
}

QuotationLinesTable::QuotationLinesTable(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("quotationLinesTable"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The area leaves the content's size alone, as fit() sets it and may make it wider than the
    // view. The vertical bar can stay off because fit() also makes the area as tall as its
    // content.
    m_scroll->setWidgetResizable(false);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_content = new QWidget(m_scroll);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(1);
    m_scroll->setWidget(m_content);
    outer->addWidget(m_scroll);
}

void QuotationLinesTable::showLines(const QList<QuotationLine>& lines, bool editable)
{
    // Each row sits in its inset box, which owns it. A row may be asking for its own removal:
    // it goes once that signal has returned.
    for (QuotationLineReadonlyRow* row : std::as_const(m_rows)) {
        QWidget* box = row->parentWidget();
        m_column->removeWidget(box);
        // deleteLater() acts only once control is back in the event loop. Until then the old box
        // is out of the layout and hidden, so it neither counts in the new height nor shows under
        // the new rows.
        box->hide();
        box->deleteLater();
    }
    m_rows.clear();
    // The titles are kept from one call to the next and remade only when the remove column comes
    // or goes, because a header fixes its columns when it is built.
    if (!m_header || m_header->isRemovable() != editable) {
        if (m_header) {
            m_column->removeWidget(m_header);
            m_header->hide();
            m_header->deleteLater();
        }
        m_header = new QuotationLinesHeader(editable, m_content);
        m_column->insertWidget(0, m_header);
        m_header->show();
    }
    m_editable = editable;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        auto* row = new QuotationLineReadonlyRow(lines.at(i), editable, m_content);
        // Captured by value when the row is made. It stays right because rows are added and
        // dropped only here, all of them at once.
        const int index = int(i);
        connect(row, &QuotationLineReadonlyRow::removeRequested, this,
            [this, index] { emit removeRequested(index); });
        connect(row, &QuotationLineReadonlyRow::editRequested, this, [this, index] {
            if (m_editable)
                emit editRequested(index);
        });
        // The cards' inset on both sides, as the titles' padding holds it.
        auto* inset = new QWidget(m_content);
        auto* insetRow = new QHBoxLayout(inset);
        insetRow->setContentsMargins(kCardInset, 1, kCardInset, 1);
        insetRow->addWidget(row);
        m_column->addWidget(inset);
        // Shown now, so the height fit() gives the table counts them.
        inset->show();
        row->show();
        m_rows.append(row);
    }
    // The rows are made after the page: their bins take Tab where the table reads.
    tabInReadingOrder(m_content);
    fit();
}

void QuotationLinesTable::fit()
{
    m_geometry = QuotationLinesGeometry::forWidth(m_scroll->width(), m_editable);
    if (m_header)
        m_header->setArticleWidth(m_geometry.articleWidth);
    for (QuotationLineReadonlyRow* row : std::as_const(m_rows))
        row->setArticleWidth(m_geometry.articleWidth);
    m_content->setFixedWidth(m_geometry.contentWidth);
    m_content->adjustSize();
    // Taken from the size hint, not from the current height, which the fixed height of the
    // previous pass still holds back when rows are added or removed.
    m_content->setFixedHeight(m_content->sizeHint().height());
    // When the columns overflow, the horizontal bar needs height of its own, or it would cover the
    // bottom of the last row: 200 of rows and a bar of 14 give 214.
    const int bar = m_geometry.scrolls ? m_scroll->horizontalScrollBar()->sizeHint().height() : 0;
    m_scroll->setFixedHeight(m_content->height() + bar);
    placePinned();
}

// The table has to lie inside the page, since placePinned() maps its position to the page's
// viewport. The clip is a child of that viewport, not of the scrolled content, so it stays in
// place while the page moves. Each call makes a clip and connects both bars, so call it once.
void QuotationLinesTable::pinHeaderIn(QScrollArea* page)
{
    m_page = page;
    m_pinnedClip = new QWidget(page->viewport());
    m_pinnedClip->setObjectName(QStringLiteral("quotationPinnedTitles"));
    m_pinnedClip->hide();
    connect(page->verticalScrollBar(), &QScrollBar::valueChanged, this, &QuotationLinesTable::placePinned);
    connect(
        m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, &QuotationLinesTable::placePinned);
}

void QuotationLinesTable::placePinned()
{
    if (!m_page || !m_header)
        return;
    const QPoint top = mapTo(m_page->viewport(), QPoint(0, 0));
    // Pinned while the table's top is above the view and more than a title's height of it is still
    // showing. A table 400 high is pinned from -1 to -363; at -364 only 36 is left and the copy
    // hides.
    const bool pinned = isVisible() && top.y() < 0 && top.y() + height() > QuotationLinesHeader::kHeight;
    if (!pinned) {
        m_pinnedClip->hide();
        return;
    }
    // The copy follows the table's remove column as the real titles do. On the first pass m_pinned
    // is null, and deleting it does nothing.
    if (!m_pinned || m_pinned->isRemovable() != m_editable) {
        delete m_pinned;
        m_pinned = new QuotationLinesHeader(m_editable, m_pinnedClip);
    }
    m_pinned->setArticleWidth(m_geometry.articleWidth);
    m_pinned->setFixedWidth(m_geometry.contentWidth);
    // Where the titles in the table are now, sideways scroll and direction included.
    m_pinned->move(m_content->mapTo(this, QPoint(0, 0)).x(), 0);
    // The clip is as wide as the table and cuts the copy inside it, which may be wider: scrolled
    // sideways by 50, the copy sits at x = -50.
    m_pinnedClip->setGeometry(top.x(), 0, width(), QuotationLinesHeader::kHeight);
    m_pinnedClip->show();
    m_pinnedClip->raise();
    m_pinned->show();
}

void QuotationLinesTable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The layout has already sized the scroll area when this event arrives, so fit() reads the new
    // width. The height it sets may bring another resize, but the same width gives the same height
    // and it settles.
    fit();
}

// The page above may grow or shrink without scrolling: the titles follow where the table is.
void QuotationLinesTable::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    placePinned();
}

} // namespace zantiro

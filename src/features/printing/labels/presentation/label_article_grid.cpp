/*
 * Shows articles as a grid of tiles with a tick box, a reference, a name and a price. The grid
 * owns its tiles and places them by hand, without a Qt layout, from its width and its column
 * count. A tick travels from the check box through the tile's tickChanged to the grid's signal of
 * the same name; setTicked and setCurrency carry changes the other way. The height the grid
 * reports and the places it gives its tiles rest on the same arithmetic and have to change
 * together.
 */
#include "features/printing/labels/presentation/label_article_grid.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "core/theme/app_theme.h"
#include "core/ui/bounded_text.h"
#include "core/util/joined_fields.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace zantiro {

LabelArticleTile::LabelArticleTile(
    const Article& article, bool ticked, const QString& currency, QWidget* parent)
    : QFrame(parent)
    , m_article(article)
{
    setObjectName(QStringLiteral("labelArticleTile"));
    setRole(this, Role::panel);
    // An article without an id cannot be ticked: its tile stays an empty panel. The other methods
    // therefore test m_check and m_price before using them.
    if (!article.id)
        return;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 12, 8);
    row->setSpacing(8);
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("labelArticleTick"));
    // Set before the signal is connected, so the starting tick is not reported as a change.
    m_check->setChecked(ticked);
    connect(m_check, &QCheckBox::toggled, this,
        [this](bool checked) { emit tickChanged(*m_article.id, checked); });
    row->addWidget(m_check, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString reference = article.reference.trimmed().isEmpty() ? article.code : article.reference;
    m_reference = new ElidedTextLabel(this);
    m_reference->setObjectName(QStringLiteral("labelArticleReference"));
    setRole(m_reference, Role::strong);
    m_reference->setFullText(reference.trimmed());
    texts->addWidget(m_reference);
    m_name = new QLabel(boundedText(shownField(article.name)), this);
    m_name->setObjectName(QStringLiteral("labelArticleName"));
    m_name->setWordWrap(true);
    // Room for two lines of the wrapped name; the rest is cut off, which keeps a long name from
    // pushing the price out of the tile.
    m_name->setMaximumHeight(m_name->fontMetrics().lineSpacing() * 2);
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    texts->addWidget(m_name, 1);
    m_price = new QLabel(this);
    m_price->setObjectName(QStringLiteral("labelArticlePrice"));
    setInk(m_price, AppTheme::colors().primaryDark);
    texts->addWidget(m_price);
    row->addLayout(texts, 1);
    // Comes last because setCurrency does nothing until the price label exists.
    setCurrency(currency);
}

QString LabelArticleTile::priceText() const { return m_price ? m_price->text() : QString(); }

// A real change here fires toggled and so tickChanged, just as a click does. Setting the value
// already shown emits nothing, which stops an echo between tile and listener.
void LabelArticleTile::setTicked(bool ticked)
{
    if (m_check)
        m_check->setChecked(ticked);
}

void LabelArticleTile::setCurrency(const QString& currency)
{
    if (!m_price)
        return;
    const QString symbol = currency.trimmed().isEmpty() ? QStringLiteral("DT") : currency.trimmed();
    m_price->setText(m_article.sellingPriceTtc
            ? fixedDecimals(*m_article.sellingPriceTtc, 3) + QLatin1Char(' ') + boundedText(symbol)
            : QStringLiteral("-"));
}

LabelArticleGrid::LabelArticleGrid(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("labelArticleGrid"));
    // The height is fixed to what heightForWidth answers, so a layout gives the grid neither more
    // nor less than its rows need.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Whole column widths that fit, from 1 to 6: a width under one kColumnWidth still gives 1.
int LabelArticleGrid::columnsFor(int width) { return std::clamp(width / kColumnWidth, 1, 6); }

void LabelArticleGrid::setColumns(int columns)
{
    columns = std::clamp(columns, 1, 6);
    if (columns == m_columns)
        return;
    m_columns = columns;
    updateGeometry();
    placeTiles();
}

void LabelArticleGrid::setArticles(
    const QList<Article>& articles, const std::function<bool(qint64)>& isTicked, const QString& currency)
{
    // The old tiles are destroyed at once, so pointers to them end here, and this must not be
    // called from within a tile's own signal.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    for (const Article& article : articles) {
        // isTicked is asked just for an article that has an id; the others start unticked.
        auto* tile = new LabelArticleTile(article, article.id && isTicked(*article.id), currency, this);
        connect(tile, &LabelArticleTile::tickChanged, this, &LabelArticleGrid::tickChanged);
        // A child added to a parent already on screen stays hidden until it is shown.
        tile->show();
        m_tiles.append(tile);
    }
    // Tiles made now go last in the window's chain: Tab takes their ticks where the grid stands.
    QList<QWidget*> ticks;
    for (LabelArticleTile* tile : std::as_const(m_tiles)) {
        if (tile->checkBox())
            ticks.append(tile->checkBox());
    }
    tabInPlace(this, std::move(ticks));
    updateGeometry();
    placeTiles();
}

void LabelArticleGrid::setTicked(qint64 id, bool ticked)
{
    // The search does not stop at the first match, so an article listed twice stays in step. A
    // tile without an id matches no number.
    for (LabelArticleTile* tile : std::as_const(m_tiles)) {
        if (tile->article().id == id)
            tile->setTicked(ticked);
    }
}

void LabelArticleGrid::setCurrency(const QString& currency)
{
    for (LabelArticleTile* tile : std::as_const(m_tiles))
        tile->setCurrency(currency);
}

int LabelArticleGrid::tileWidth(int width) const
{
    // The gaps are taken off before dividing: 640 wide with 3 columns and gaps of 8 gives (640 -
    // 16) / 3 = 208. The floor of 1 keeps the size positive in a very narrow grid.
    return std::max(1, (width - kSpacing * (m_columns - 1)) / m_columns);
}

int LabelArticleGrid::heightForWidth(int width) const
{
    if (m_tiles.isEmpty())
        return 0;
    // Rounds up to whole rows: 7 tiles in 3 columns give (7 + 2) / 3 = 3.
    const int rows = int((m_tiles.size() + m_columns - 1) / m_columns);
    // Rounded as in placeTiles; another rounding would make the last row overrun the height or
    // fall short of it.
    const int tileHeight = int(std::lround(tileWidth(width) / kTileAspect));
    return rows * tileHeight + (rows - 1) * kSpacing;
}

QSize LabelArticleGrid::sizeHint() const
{
    const int width = m_columns * kColumnWidth;
    return { width, heightForWidth(width) };
}

QSize LabelArticleGrid::minimumSizeHint() const { return { 0, 0 }; }

void LabelArticleGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTiles();
}

void LabelArticleGrid::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A change of direction mirrors the tiles without resizing the grid, so resizeEvent would not
    // place them again.
    if (event->type() == QEvent::LayoutDirectionChange)
        placeTiles();
}

void LabelArticleGrid::placeTiles()
{
    const int w = tileWidth(width());
    const int h = int(std::lround(w / kTileAspect));
    for (int index = 0; index < m_tiles.size(); ++index) {
        // Tiles fill row by row: index 4 in 3 columns lands in column 1 of row 1, both counted
        // from 0.
        const int column = index % m_columns;
        const int row = index / m_columns;
        // The first tile of a row at its start: at the right in a right-to-left window.
        const QRect place(column * (w + kSpacing), row * (h + kSpacing), w, h);
        m_tiles.at(index)->setGeometry(QStyle::visualRect(layoutDirection(), rect(), place));
    }
}

} // namespace zantiro

/*
 * Lays out the fields of a form section and builds the cards and captioned fields that go into it.
 * One routine, arrange, does both measuring and placing, so the height promised to the parent
 * layout matches the positions given later. setWrapped switches between stacked and side-by-side
 * fields and forces the enclosing layouts to measure again. The card builders return the grid, to
 * which the caller then adds its fields.
 */
#include "features/articles/presentation/article_form_grid.h"

#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QWidget>

namespace zantiro {

namespace {

constexpr int kColumnGap = 12;
constexpr int kLineGap = 10;

// Items whose height depends on width, such as wrapping labels, must be asked with the width they
// will really get; their size hint may assume another.
int itemHeight(const QLayoutItem* item, int width)
{
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

} // namespace

ArticleFormGrid::ArticleFormGrid(int fieldWidth, QWidget* parent)
    : QLayout(parent)
    , m_fieldWidth(fieldWidth)
{
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, so they are deleted here; the widgets inside them belong to their
// parent widget and are left alone.
ArticleFormGrid::~ArticleFormGrid()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void ArticleFormGrid::setWrapped(bool wrapped)
{
    if (m_wrapped == wrapped)
        return;
    m_wrapped = wrapped;
    // The layouts above keep their geometry while their own size is unchanged: each must lay out again.
    for (QLayout* layout = this; layout; layout = qobject_cast<QLayout*>(layout->parent()))
        layout->invalidate();
}

void ArticleFormGrid::addItem(QLayoutItem* item) { m_items.append(item); }

QLayoutItem* ArticleFormGrid::takeAt(int index)
{
    // An index out of range must give null, since the destructor's loop ends on it.
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int ArticleFormGrid::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize ArticleFormGrid::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    }
    return size;
}

QSize ArticleFormGrid::sizeHint() const
{
    // When wrapped, the hint is one field wide, which makes its height that of all fields on
    // separate lines; the real height comes from heightForWidth. The width is kept at 1 or more,
    // even for an empty grid.
    const int width = m_wrapped ? m_fieldWidth : minimumSize().width();
    return QSize(width, heightForWidth(qMax(width, 1)));
}

void ArticleFormGrid::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// Places the shown items inside rect; returns the height used.
int ArticleFormGrid::arrange(const QRect& rect, bool apply) const
{
    const bool rightToLeft = parentWidget() && parentWidget()->isRightToLeft();
    int x = 0;
    int y = rect.y();
    int lineHeight = 0;
    bool first = true;
    for (QLayoutItem* item : m_items) {
        // Hidden fields take neither room nor gap, and `first` stays true until a shown one is
        // placed.
        if (item->isEmpty())
            continue;
        if (!m_wrapped) {
            if (!first)
                y += kLineGap;
            const int h = itemHeight(item, rect.width());
            if (apply)
                item->setGeometry(QRect(rect.x(), y, rect.width(), h));
            y += h;
            first = false;
            continue;
        }
        const int w = qMin(m_fieldWidth, rect.width());
        // With fields 200 wide in a width of 500, the second starts at 212 and ends at 412, so it
        // fits. The third would run from 424 to 624 and moves to the next line. The first item
        // never wraps, which avoids an empty line on top.
        if (!first && x + w > rect.width()) {
            y += lineHeight + kLineGap;
            x = 0;
            lineHeight = 0;
        }
        const int h = itemHeight(item, w);
        if (apply) {
            // QRect::right() is x + width - 1, hence the + 1. In a rect 500 wide starting at 0,
            // right-to-left fields of 200 start at 300, then at 88.
            const int left = rightToLeft ? rect.right() + 1 - x - w : rect.x() + x;
            item->setGeometry(QRect(left, y, w, h));
        }
        x += w + kColumnGap;
        lineHeight = qMax(lineHeight, h);
        first = false;
    }
    // Wrapped, y is still the top of the last line, so its height is added; stacked, y has already
    // passed the last item.
    return (m_wrapped ? y + lineHeight : y) - rect.y();
}

ArticleFormGrid* shapeSectionCard(
    QFrame* card, const QString& title, const QString& objectName, int fieldWidth)
{
    card->setObjectName(objectName);
    card->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);
    auto* heading = new QLabel(title, card);
    heading->setObjectName(objectName + QStringLiteral("_title"));
    setRole(heading, Role::sectionTitle);
    column->addWidget(heading);
    // Made without a parent because the card already has its column as layout; addLayout then
    // takes ownership of the grid.
    auto* grid = new ArticleFormGrid(fieldWidth, nullptr);
    column->addLayout(grid);
    return grid;
}

QWidget* articleSectionCard(
    const QString& title, const QString& objectName, int fieldWidth, QWidget* parent, ArticleFormGrid*& grid)
{
    auto* card = new QFrame(parent);
    grid = shapeSectionCard(card, title, objectName, fieldWidth);
    return card;
}

QWidget* fieldColumn(QWidget* parent, QVBoxLayout*& column)
{
    auto* holder = new QWidget(parent);
    column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    return holder;
}

QWidget* gridField(const QString& caption, QWidget* control, QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QWidget* holder = fieldColumn(parent, column);
    auto* label = new QLabel(caption, holder);
    AppTheme::applyTextStyle(label, TextStyle::subtitle);
    column->addWidget(label);
    // The holder takes over the control, so deleting the field deletes the control too.
    control->setParent(holder);
    column->addWidget(control);
    return holder;
}

} // namespace zantiro

/*
 * Draws the side menu's rows and handles their keys and clicks: leaves, groups that open and
 * close, and the group buttons of the narrow rail. A row gets its item and selection when it is
 * built; a group's open state changes later, through setOpen(), which redraws the arrow and emits
 * a signal. A rail group instead opens a pop-up and hands the picked page key to its callback.
 * Helpers shared by the rows give the fill, the ring's shape, the indent and the label's font, and
 * positions are counted from the leading edge so that right to left can mirror them.
 */
#include "features/home/presentation/sidebar_rows.h"

#include "common/widgets/kit/color_bar.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/bounded_text.h"
#include "core/ui/delayed_tool_tip.h"
#include "core/ui/focus_ring.h"
#include "features/home/presentation/home_sidebar_content.h"
#include "features/home/presentation/sidebar_icons.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace zantiro {

namespace {

constexpr int kRowHeight = 44;
constexpr int kIconSize = 21;
// The icon column: the label starts past it and a gap.
constexpr int kIconColumn = 24;
constexpr int kIconGap = 10;
constexpr int kRadius = 12;
// Left free above and below the painted shape: a 44 px row shows a shape 40 px tall.
constexpr int kMargin = 2;

QColor selectionFill()
{
    QColor fill = AppTheme::colors().primary;
    fill.setAlphaF(0.10);
    return fill;
}

void paintSelection(QPainter& painter, const QRect& rowRect)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rowRect.adjusted(0, kMargin, 0, -kMargin)), kRadius, kRadius);
    painter.fillPath(path, selectionFill());
}

// 4 px from the row's leading edge, centred.
void placeActiveIndicator(QWidget* row)
{
    auto* bar
        = row->findChild<QWidget*>(QStringLiteral("sidebarRailActiveIndicator"), Qt::FindDirectChildrenOnly);
    // Rows without a bar call this too, at each resize, so finding none is normal.
    if (!bar)
        return;
    // In a 56 by 44 px row the 20 px bar starts at y = 12, with x = 4 left to right and x = 48
    // right to left.
    const QRect leading(4, (row->height() - bar->height()) / 2, bar->width(), bar->height());
    bar->setGeometry(QStyle::visualRect(row->layoutDirection(), row->rect(), leading));
}

// The bar that marks the chosen destination in the rail.
QWidget* makeActiveIndicator(QWidget* row)
{
    auto* bar = new ColorBar(AppTheme::colors().primary, AppTheme::sizes().railIndicatorRadius, row);
    bar->setObjectName(QStringLiteral("sidebarRailActiveIndicator"));
    // A press on the bar reaches the row below it.
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar->setFixedSize(4, 20);
    // This finds the bar by its name and reads its size, so both are set first.
    placeActiveIndicator(row);
    return bar;
}

QPixmap iconPixmap(const std::optional<QString>& key, const QColor& color, int size, const QWidget* widget)
{
    // The widget's pixel ratio is passed on, so the icon stays sharp on a dense screen.
    return MaterialIcons::icon(sidebarIconName(key), color)
        .pixmap(QSize(size, size), widget->devicePixelRatioF());
}

// No modifier held but the keypad's own flag.
bool plainKey(const QKeyEvent& key)
{
    // Keys of the numeric pad arrive with KeypadModifier set. With that flag masked out the pad's
    // Enter counts as plain, while Ctrl+Enter does not.
    return (key.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)).toInt() == 0;
}

bool isEnter(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && plainKey(key);
}

// The arrow that goes into a row in the reading direction.
int forwardArrow(const QWidget& widget)
{
    return widget.layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right;
}

int backwardArrow(const QWidget& widget)
{
    return widget.layoutDirection() == Qt::RightToLeft ? Qt::Key_Right : Qt::Key_Left;
}

// A row's rounded shape, where its selection and its focus ring are drawn.
QRectF rowShape(const QRect& rowRect) { return QRectF(rowRect.adjusted(0, kMargin, 0, -kMargin)); }

} // namespace

SidebarLeafRow::SidebarLeafRow(
    const AppMenuItem& item, bool selected, int depth, bool rail, Scheduler& tipDelays, QWidget* parent)
    : QAbstractButton(parent)
    , m_iconName(sidebarIconName(item.icon))
    , m_selected(selected)
    , m_depth(depth)
    , m_rail(rail)
{
    setObjectName(QStringLiteral("sidebar-item-") + item.code);
    setText(boundedText(item.label));
    setAccessibleName(text());
    // An item without a page has nothing to open, so its row is disabled, which also keeps it from
    // taking clicks and keys.
    setEnabled(item.pageKey.has_value());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The rail paints the icon alone, so the label is given as a tool tip.
    if (rail) {
        setToolTip(text());
        DelayedToolTip::install(this, tipDelays);
    }
    if (rail && selected)
        makeActiveIndicator(this);
}

QSize SidebarLeafRow::sizeHint() const { return QSize(m_rail ? 56 : 200, kRowHeight); }

void SidebarLeafRow::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // The bar is in no layout, so it has to be placed again at each new size.
    placeActiveIndicator(this);
}

void SidebarLeafRow::paintEvent(QPaintEvent*)
{
    const AppColors& c = AppTheme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected)
        paintSelection(painter, rect());

    // Disabled is tested first, so a disabled row keeps the disabled colour even when it is
    // selected; the label below follows the same order.
    const QColor iconColor = !isEnabled() ? c.disabled : m_selected ? c.primary : c.menuMuted;
    const int iconX = m_rail ? 16 : sidebarRowIndent(m_depth);
    // Laid out from the leading edge, mirrored right to left.
    const auto visual
        = [this](const QRect& leading) { return QStyle::visualRect(layoutDirection(), rect(), leading); };
    MaterialIcons::icon(m_iconName, iconColor)
        .paint(&painter, visual(QRect(iconX, (height() - kIconSize) / 2, kIconSize, kIconSize)));
    if (hasFocus())
        paintFocusRing(painter, rowShape(rect()), kRadius);
    if (m_rail)
        return;

    // At depth 0 the icon starts at 14 and the label at 14 + 24 + 10 = 48, which leaves 142 px of
    // a 200 px row after the 10 px at the end. The qMax below keeps a very narrow row from giving
    // a negative width.
    const int textX = iconX + kIconColumn + kIconGap;
    const QRect textRect = visual(QRect(textX, 0, qMax(0, width() - textX - 10), height()));
    painter.setFont(sidebarLabelFont(font(), m_selected));
    painter.setPen(!isEnabled() ? c.disabled : m_selected ? c.primary : c.menuText);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), Qt::AlignVCenter | Qt::AlignLeft);
    const QFontMetrics metrics(painter.font());
    // A label too long for the row takes a second line ("Commandes fournisseurs" beside a deep
    // indent): the text is never cut where it can be shown whole.
    painter.drawText(
        textRect, int(align), sidebarLabelLines(metrics, text(), textRect.width()).join(QLatin1Char('\n')));
}

void SidebarLeafRow::keyPressEvent(QKeyEvent* event)
{
    // Plain Enter clicks the row from here; other keys, Space among them, go on to the base class.
    if (isEnter(*event)) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

SidebarGroupTitle::SidebarGroupTitle(const QString& label, bool highlighted, bool opensPage, QWidget* parent)
    : QAbstractButton(parent)
    , m_highlighted(highlighted)
{
    setText(boundedText(label));
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A title with a page takes the left click itself, so the click opens the page and does not
    // reach the header, which would toggle the group.
    if (opensPage) {
        setCursor(Qt::PointingHandCursor);
    } else {
        // A click on the title of a plain group goes to the row, which opens or closes it; so do
        // the keys, on the row's heading.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
}

void SidebarGroupTitle::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(*event)) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

QSize SidebarGroupTitle::sizeHint() const { return QSize(120, kRowHeight); }

// A minimum width of zero lets the layout squeeze the title, which then elides its text, before
// the arrow is pushed out of the row.
QSize SidebarGroupTitle::minimumSizeHint() const { return QSize(0, kRowHeight); }

void SidebarGroupTitle::paintEvent(QPaintEvent*)
{
    const AppColors& c = AppTheme::colors();
    QPainter painter(this);
    painter.setFont(sidebarLabelFont(font(), m_highlighted));
    painter.setPen(m_highlighted ? c.primary : c.menuText);
    painter.drawText(rect(), QStyle::visualAlignment(layoutDirection(), Qt::AlignVCenter | Qt::AlignLeft),
        QFontMetrics(painter.font()).elidedText(text(), Qt::ElideRight, width()));
    if (hasFocus())
        paintFocusRing(painter, rowShape(rect()), kRadius);
}

SidebarGroupRow::SidebarGroupRow(
    const AppMenuItem& item, bool containsSelected, int depth, bool open, QWidget* parent)
    : QWidget(parent)
    , m_depth(depth)
    , m_containsSelected(containsSelected)
    , m_open(open)
{
    setObjectName(QStringLiteral("sidebar-group-") + item.code);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("sidebar-group-header-") + item.code);
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setFocusPolicy(Qt::StrongFocus);
    m_header->setAccessibleName(boundedText(item.label));
    // The header is a plain QWidget, so its clicks, keys and focus ring are all handled in
    // eventFilter() of this row.
    m_header->installEventFilter(this);
    auto* row = new QHBoxLayout(m_header);
    row->setSpacing(kIconGap);
    // Kept because refreshArrow() draws the icon anew each time the group opens or closes.
    m_iconKey = item.icon;
    m_icon = new QLabel(m_header);
    // Icon and arrow let the mouse through, so a click on either one toggles the group like a
    // click on the header.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon->setFixedWidth(kIconColumn);
    m_icon->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    row->addWidget(m_icon);
    m_title = new SidebarGroupTitle(item.label, containsSelected, item.pageKey.has_value(), m_header);
    if (item.pageKey)
        m_title->setObjectName(QStringLiteral("sidebar-parent-destination-") + item.code);
    row->addWidget(m_title, 1);
    m_arrow = new QLabel(m_header);
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_arrow);
    column->addWidget(m_header);
    // These come last because they use what was built above: placeIndent() the header's layout,
    // refreshArrow() the icon and arrow labels.
    placeIndent();
    refreshArrow();
}

void SidebarGroupRow::placeIndent()
{
    // Layout margins are not mirrored: the indent goes on the leading side by hand.
    const int leading = sidebarRowIndent(m_depth);
    const int trailing = 8;
    if (layoutDirection() == Qt::RightToLeft)
        m_header->layout()->setContentsMargins(trailing, 0, leading, 0);
    else
        m_header->layout()->setContentsMargins(leading, 0, trailing, 0);
}

// The signal is sent last, when state and arrow already agree, and only for a real change: opening
// an open group emits nothing.
void SidebarGroupRow::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    refreshArrow();
    Q_EMIT openChanged(open);
}

// Sees the header's events before the header does. Returning true ends an event here; a change of
// direction, focus or paint is acted on and then passed on.
bool SidebarGroupRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header && event->type() == QEvent::LayoutDirectionChange)
        placeIndent();
    if (watched == m_header && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_header->update();
    // Painting on the header is allowed here because it is in its own paint event. The event then
    // goes on to QWidget, whose paintEvent() draws nothing over the ring.
    if (watched == m_header && event->type() == QEvent::Paint && m_header->hasFocus()) {
        QPainter painter(m_header);
        paintFocusRing(painter, rowShape(m_header->rect()), kRadius);
    }
    if (watched == m_header && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = plainKey(*key);
        // Enter and Space toggle, while each arrow below asks for one fixed state, so pressing an
        // arrow again changes nothing. Right to left, the left arrow opens and the right one
        // closes.
        if (plain && (isEnter(*key) || key->key() == Qt::Key_Space)) {
            setOpen(!m_open);
            return true;
        }
        if (plain && key->key() == forwardArrow(*m_header)) {
            setOpen(true);
            return true;
        }
        if (plain && key->key() == backwardArrow(*m_header)) {
            setOpen(false);
            return true;
        }
    }
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The release must come from the left button and fall inside the header, so moving off
        // before letting go cancels the click, as on a real button.
        if (mouse->button() == Qt::LeftButton && m_header->rect().contains(mouse->position().toPoint())) {
            setOpen(!m_open);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SidebarGroupRow::refreshArrow()
{
    // The pixmaps carry their colours, so a change of state means drawing both the arrow and the
    // icon again.
    const AppColors& c = AppTheme::colors();
    const QColor arrowColor = m_open ? c.primary : c.menuMuted;
    m_arrow->setPixmap(MaterialIcons::icon(
        m_open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), arrowColor)
                           .pixmap(QSize(20, 20), devicePixelRatioF()));
    // Without the selection inside, the icon follows the arrow's colour.
    m_icon->setPixmap(iconPixmap(m_iconKey, m_containsSelected ? c.primary : arrowColor, kIconSize, this));
}

SidebarRailGroupButton::SidebarRailGroupButton(const AppMenuItem& item, bool containsSelected,
    std::function<void(const QString&)> onSelect, Scheduler& tipDelays, QWidget* parent)
    : QAbstractButton(parent)
    , m_item(item)
    , m_containsSelected(containsSelected)
    , m_onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("sidebar-rail-group-") + item.code);
    setToolTip(boundedText(item.label));
    DelayedToolTip::install(this, tipDelays);
    // Read back from the tool tip, so it has to follow setToolTip() and gets the same bounded
    // text.
    setAccessibleName(toolTip());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (containsSelected)
        makeActiveIndicator(this);
    connect(this, &QAbstractButton::clicked, this, &SidebarRailGroupButton::showPopup);
}

QSize SidebarRailGroupButton::sizeHint() const { return QSize(56, kRowHeight); }

void SidebarRailGroupButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    placeActiveIndicator(this);
}

QMenu* SidebarRailGroupButton::popupMenu() const
{
    // Null when no pop-up is there; it deletes itself on closing, so callers should not keep the
    // pointer.
    return findChild<QMenu*>(QStringLiteral("sidebarRailMenu"));
}

void SidebarRailGroupButton::paintEvent(QPaintEvent*)
{
    const AppColors& c = AppTheme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_containsSelected)
        paintSelection(painter, rect());
    const QRect iconRect((width() - kIconSize) / 2, (height() - kIconSize) / 2, kIconSize, kIconSize);
    MaterialIcons::icon(sidebarIconName(m_item.icon), m_containsSelected ? c.primary : c.menuMuted)
        .paint(&painter, iconRect);
    if (hasFocus())
        paintFocusRing(painter, rowShape(rect()), kRadius);
}

void SidebarRailGroupButton::keyPressEvent(QKeyEvent* event)
{
    // The arrow that points toward the pop-up opens it as Enter does. click() emits clicked, which
    // the constructor connects to showPopup().
    if (isEnter(*event) || (plainKey(*event) && event->key() == forwardArrow(*this))) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SidebarRailGroupButton::showPopup()
{
    // A pop-up that is still there is handed to the event loop for deletion, so opening again does
    // not pile up menus.
    if (QMenu* open = popupMenu())
        open->deleteLater();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("sidebarRailMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The list holds the group itself, not its children. A group with a page of its own therefore
    // gets an entry above them, and one without a page gets a heading.
    buildPopupItems(*menu, { m_item });
    // A picked entry calls back with its page key; a dismissed pop-up calls nothing.
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        if (m_onSelect)
            m_onSelect(action->data().toString());
    });
    // Beside the rail, 8 px past the row's trailing edge, level with its top.
    if (layoutDirection() == Qt::RightToLeft)
        menu->popup(mapToGlobal(QPoint(-8 - menu->sizeHint().width(), 0)));
    else
        menu->popup(mapToGlobal(QPoint(width() + 8, 0)));
}

namespace {

// Adds the entries of the items at this depth; false once the menu holds all it may.
bool addPopupItems(QMenu& menu, const QList<AppMenuItem>& items, int depth)
{
    const AppColors& c = AppTheme::colors();
    for (const AppMenuItem& item : items) {
        // An item adds at most one action of its own, so one test per item keeps the whole menu,
        // headings included, within the limit.
        if (menu.actions().size() >= kMaxPopupEntries)
            return false;
        if (item.pageKey) {
            QAction* entry = menu.addAction(
                MaterialIcons::icon(sidebarIconName(item.icon), c.menuMuted), boundedText(item.label));
            // The page key travels in the action's data, where showPopup() reads it when the entry
            // is picked.
            entry->setData(*item.pageKey);
        }
        // Depth starts at 0, so at most kMaxDepth levels are added, which also bounds the
        // recursion. The test stands before the heading, so a group whose children are left out
        // gets no heading over nothing.
        if (item.children.isEmpty() || depth + 1 >= HomeSidebarContent::kMaxDepth)
            continue;
        if (!item.pageKey) {
            QAction* header = menu.addAction(boundedText(item.label));
            QFont bold = header->font();
            bold.setBold(true);
            header->setFont(bold);
            // A disabled action cannot be picked, so a heading, which carries no page key, never
            // reaches the callback.
            header->setEnabled(false);
        }
        // A full menu is reported up through each level, so the filling stops there instead of
        // going on with the siblings.
        if (!addPopupItems(menu, item.children, depth + 1))
            return false;
    }
    return true;
}

} // namespace

void buildPopupItems(QMenu& menu, const QList<AppMenuItem>& items)
{
    // Its rows as tall as the rail's: the theme's rule for the rail's menu ("sidebarRailMenu").
    addPopupItems(menu, items, 0);
}

// The pixel size replaces whatever size the base had, and the weight alone marks a strong label.
// Bold text is wider, so a label may need a second line only when selected; it has to be measured
// with the font it is painted in.
QFont sidebarLabelFont(const QFont& base, bool strong)
{
    QFont font = base;
    font.setPixelSize(13);
    font.setWeight(strong ? QFont::Bold : QFont::Medium);
    return font;
}

// Depth 0 gives 14 and each level adds 14 more, up to kMaxDepth, so a deeper item cannot push its
// label further out of the row.
int sidebarRowIndent(int depth) { return 14 + 14 * qMin(depth, HomeSidebarContent::kMaxDepth); }

// Gives one or two lines that fit the width, or a single elided one. Cuts are tried from the last
// blank backward and stay above 0: a leading blank makes no empty first line, and cut - 1 never
// becomes -1, which lastIndexOf() would take as the end of the text.
QStringList sidebarLabelLines(const QFontMetrics& metrics, const QString& text, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return { text };
    // The longest first line that ends at a blank, the rest on the second.
    for (qsizetype cut = text.lastIndexOf(QLatin1Char(' ')); cut > 0;
         cut = text.lastIndexOf(QLatin1Char(' '), cut - 1)) {
        // With letters of equal width and room for 22, "Commandes fournisseurs internes" is cut at
        // 22 into "Commandes fournisseurs" and "internes". With room for 15 that cut is too long;
        // the next, at 9, leaves "fournisseurs internes", 21 letters, so the text is elided.
        const QString first = text.left(cut);
        if (metrics.horizontalAdvance(first) > width)
            continue;
        const QString second = text.mid(cut + 1);
        if (metrics.horizontalAdvance(second) <= width)
            return { first, second };
        // An earlier cut would only make the second line longer, so the search ends at the first
        // cut whose first line fits.
        break;
    }
    // Reached when no two lines can hold the text, for example when it is one long word without a
    // blank.
    return { metrics.elidedText(text, Qt::ElideRight, width) };
}

} // namespace zantiro

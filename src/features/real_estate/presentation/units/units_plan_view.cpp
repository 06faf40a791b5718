/*
 * Shows a set of units as a plan: a card of blocks next to a card with the floors, the zoom and
 * the drawing of one floor, plus a page that shows one floor full screen. Picking a block or floor
 * goes through choose(), which tells the host, derives the block, floor and units to show, and
 * rebuilds both cards. Zoom and selection skip that path and are pushed into the drawing in place.
 * The view keeps both values so that the next rebuild can hand them to the new drawing.
 */
#include "features/real_estate/presentation/units/units_plan_view.h"

#include "common/widgets/choice_chip.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/tap_area.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/real_estate/presentation/units/units_browse_logic.h"
#include "features/real_estate/presentation/units/units_view_parts.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace zantiro {

namespace {

// The two glyphs the bundled set lacks, drawn in the colour asked.
enum class Glyph { fullScreen, editPin };

// The pixmap has 48 pixels a side at a ratio of 2, so the painter works in a 24 by 24 space and
// the coordinates below must stay within it.
QIcon glyphIcon(Glyph glyph, const QColor& color)
{
    QPixmap pixmap(48, 48);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
    if (glyph == Glyph::fullScreen) {
        // Four corners pointing out.
        p.drawPolyline(QPolygonF { { 4, 9 }, { 4, 4 }, { 9, 4 } });
        p.drawPolyline(QPolygonF { { 15, 4 }, { 20, 4 }, { 20, 9 } });
        p.drawPolyline(QPolygonF { { 20, 15 }, { 20, 20 }, { 15, 20 } });
        p.drawPolyline(QPolygonF { { 9, 20 }, { 4, 20 }, { 4, 15 } });
    } else {
        // A map pin with a pencil across its lower right.
        QPainterPath pin;
        pin.moveTo(10, 21);
        pin.cubicTo(5, 15, 3.5, 12, 3.5, 9);
        // Starts at the left of the circle, (3.5, 9), just where the curve before ended, and runs
        // clockwise over the top to (16.5, 9); a negative sweep is clockwise in Qt. The path then
        // stops at (15, 13.5), left open for the pencil.
        pin.arcTo(QRectF(3.5, 2.5, 13, 13), 180, -180);
        pin.cubicTo(16.5, 10.5, 16, 12, 15, 13.5);
        p.drawPath(pin);
        p.drawEllipse(QPointF(10, 9), 2.2, 2.2);
        p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(14, 21), QPointF(21, 14));
    }
    // The painter has to let go of the pixmap before the icon takes its copy.
    p.end();
    return QIcon(pixmap);
}

QLabel* planMutedLabel(const QString& text, QWidget* parent, const char* objectName = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (objectName)
        label->setObjectName(QString::fromLatin1(objectName));
    setRole(label, Role::muted);
    return label;
}

} // namespace

// --- The plan view ------------------------------------------------------------------------------

UnitsPlanView::UnitsPlanView(QList<RealEstateUnitListItem> units, Place place, double zoom,
    std::optional<qint64> selectedId, Hooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_units(std::move(units))
    , m_place(std::move(place))
    , m_zoom(zoom)
    , m_selected(selectedId)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("units_plan"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Without units there is no row, card or drawing, which is why arrange(), setZoom() and
    // setSelectedId() test their pointers before use.
    if (m_units.isEmpty()) {
        QLabel* empty = planMutedLabel(QStringLiteral("Aucune unité à afficher."), this, "units_plan_empty");
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(120);
        column->addWidget(empty);
        return;
    }
    m_row = new QBoxLayout(QBoxLayout::TopToBottom);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(12);
    column->addLayout(m_row);
    // In this order: build() reads the block, floor and unit lists that derive() fills.
    derive();
    build();
}

// Turns the place asked for into one that exists. m_place stays as asked, while m_block and
// m_floor hold what is shown. The block has to be settled first, since the floors listed are those
// of that block.
void UnitsPlanView::derive()
{
    m_blocks.clear();
    for (const PlanBlock& block : planBlocks(m_units))
        m_blocks.append(block.label);
    // A block that is not asked for, or that has no units in this list, gives way to the first
    // one.
    m_block = m_place.block && m_blocks.contains(*m_place.block) ? *m_place.block : m_blocks.value(0);
    m_floors = planFloors(m_units, m_block);
    // The same for the floor: asking for floor 3 in a block that has 0, 1 and 2 shows the first
    // floor listed.
    m_floor = m_place.floor && m_floors.contains(*m_place.floor) ? *m_place.floor : m_floors.value(0);
    m_floorUnits = planFloorUnits(m_units, m_block, m_floor);
}

// Replaces both cards with new ones made from the derived state. focusAfter names the widget to
// focus afterwards, as "name" or "name:key"; left empty, the focus is not set here.
void UnitsPlanView::build(const QString& focusAfter)
{
    // The page keeps its scroll: the new cards come in before the old ones go, and the value is
    // put back once laid out.
    QScrollArea* scroll = nullptr;
    // The nearest scroll area above this view, if it already sits in one. The floor chips have
    // their own, but it lies below and is not met on the way up.
    for (QWidget* up = parentWidget(); up && !scroll; up = up->parentWidget())
        scroll = qobject_cast<QScrollArea*>(up);
    const int scrolled = scroll ? scroll->verticalScrollBar()->value() : 0;
    // Taken before the members are overwritten, as nothing else points to the old cards later on.
    const QList<QWidget*> old { m_blocksCard, m_planCard };
    m_blocksCard = buildBlocksCard();
    m_planCard = buildPlanCard();
    m_row->addWidget(m_blocksCard);
    m_row->addWidget(m_planCard, 1);
    // The fixed width belongs to the blocks card, not to the row, so each new card needs it set
    // again. In the constructor the width is not final yet; resizeEvent() corrects the choice.
    arrange(width() >= kSideBySideFrom);
    // Shown now, not at the next turn of the loop: the focus below needs them on screen.
    m_blocksCard->show();
    m_planCard->show();
    // From the last block into the floors.
    const QList<TapArea*> tiles = m_blocksCard->findChildren<TapArea*>();
    const QList<ChoiceChip*> chips = m_planCard->findChildren<ChoiceChip*>();
    if (!tiles.isEmpty() && !chips.isEmpty())
        QWidget::setTabOrder(tiles.last(), chips.first());
    if (!focusAfter.isEmpty()) {
        const QString name = focusAfter.section(QLatin1Char(':'), 0, 0);
        // Takes all that follows the first colon, so a block label with a colon in it stays whole:
        // "plan_block:A:1" gives the key "A:1".
        const QString key = focusAfter.section(QLatin1Char(':'), 1);
        // Only the new cards are searched, since the old ones still hold widgets of the same
        // names. Without a key the first widget of that name gets the focus.
        for (QWidget* w :
            m_blocksCard->findChildren<QWidget*>(name) + m_planCard->findChildren<QWidget*>(name))
            if (key.isEmpty() || w->property("key").toString() == key) {
                w->setFocus(Qt::OtherFocusReason);
                break;
            }
    }
    // The focus has moved on before the old cards go, so their going scrolls nothing.
    for (QWidget* card : old)
        if (card) {
            // Hidden and detached at once but deleted later, because a rebuild is often started by
            // a click on a button or tile inside the very card being replaced. Deleting it here
            // would destroy the sender in the middle of its own signal.
            card->hide();
            card->setParent(nullptr);
            card->deleteLater();
        }
    // Waits for the event loop, since the scroll bar cuts a value to its range and the range is
    // right only after the layout. With the scroll area as context, the call is dropped if that
    // area is gone by then.
    if (scroll && scrolled > 0)
        QTimer::singleShot(
            0, scroll, [scroll, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
}

// Puts the blocks card beside the plan card or above it. The choice is stored even when there is
// no row, so that resizeEvent() has something to compare with.
void UnitsPlanView::arrange(bool beside)
{
    m_beside = beside;
    if (!m_row)
        return;
    m_row->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (m_blocksCard) {
        if (beside) {
            m_blocksCard->setFixedWidth(kBlocksWidth);
        } else {
            // setFixedWidth() had set both the minimum and the maximum, so both are released; with
            // one left, the stacked card could not follow the view's width.
            m_blocksCard->setMinimumWidth(0);
            m_blocksCard->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
}

void UnitsPlanView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool beside = width() >= kSideBySideFrom;
    // Acts only when the width crosses the threshold, not on each resize.
    if (beside != m_beside)
        arrange(beside);
}

// Marks a unit without a rebuild and without calling the selected hook, so the host can set the
// selection from outside and get no echo.
void UnitsPlanView::setSelectedId(std::optional<qint64> id)
{
    m_selected = id;
    if (m_picture)
        m_picture->setSelectedId(id);
}

// The one way to another block or floor. The hook hears the place as asked, before derive()
// resolves it, so after a change of block its floor is empty. The view must survive the hook, as
// it is rebuilt right after.
void UnitsPlanView::choose(Place place, const QString& focusAfter)
{
    m_place = std::move(place);
    if (m_hooks.placed)
        m_hooks.placed(m_place);
    derive();
    build(focusAfter);
}

// Moves to a neighbouring block and wraps round at both ends; a lone block has nowhere to go.
void UnitsPlanView::stepBlock(int direction)
{
    const qsizetype count = m_blocks.size();
    if (count < 2)
        return;
    const qsizetype at = m_blocks.indexOf(m_block);
    // Adding count keeps the remainder from going negative: with three blocks, back from index 0
    // gives (0 - 1 + 3) % 3 = 2, and forward from 2 gives 6 % 3 = 0.
    const QString next = m_blocks.at((at + direction + count) % count);
    // The focus returns to the same arrow in the new card, so the keyboard can step again at once.
    choose({ next, std::nullopt },
        direction > 0 ? QStringLiteral("plan_next_block") : QStringLiteral("plan_previous_block"));
}

// Stores the zoom, updates the drawing and the figure in the toolbar, then tells the host. The
// value is taken as given: the zoom buttons get theirs from planZoomStep().
void UnitsPlanView::setZoom(double zoom)
{
    m_zoom = zoom;
    if (m_picture)
        m_picture->setZoom(zoom);
    if (m_zoomText)
        m_zoomText->setText(planZoomText(zoom));
    if (m_hooks.zoomed)
        m_hooks.zoomed(zoom);
}

// Builds one tile per block. It asks planBlocks() again because m_blocks keeps just the labels,
// while the tiles also show unit counts, top floors and sold shares.
QWidget* UnitsPlanView::buildBlocksCard()
{
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("plan_blocks"));
    setRole(card, Role::panel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    auto* title = new QLabel(QStringLiteral("Blocs"), card);
    setRole(title, Role::sectionTitle);
    column->addWidget(title);
    // Turns null once the view is destroyed, so a handler that runs late finds that out instead of
    // using a dead pointer.
    QPointer<UnitsPlanView> self = this;
    QWidget* previous = nullptr;
    for (const PlanBlock& block : planBlocks(m_units)) {
        auto* tile = new TapArea(
            [self, label = block.label] {
                // No floor is passed, so derive() picks the first one of the new block instead of
                // carrying over the old number.
                if (self)
                    self->choose({ label, std::nullopt }, QStringLiteral("plan_block:") + label);
            },
            card);
        tile->setObjectName(QStringLiteral("plan_block"));
        // The tiles share one object name; this property is what build() matches to find the right
        // one again.
        tile->setProperty("key", block.label);
        tile->setProperty("focused", block.label == m_block);
        tile->setFocusPolicy(Qt::StrongFocus);
        // The block shown is a picked tile; the others are rows that show the focus by their edge.
        setRole(tile, block.label == m_block ? Role::selectedTile : Role::listRow);
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(10, 8, 10, 8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new QLabel(QStringLiteral("Bloc ") + block.label, tile);
        name->setObjectName(QStringLiteral("plan_block_name"));
        setRole(name, Role::strong);
        texts->addWidget(name);
        // Twelve units with 4 as the top floor read "12 unités · R+4".
        QLabel* summary
            = planMutedLabel(QStringLiteral("%1 unités · R+%2").arg(block.units).arg(block.topFloor), tile,
                "plan_block_summary");
        setRole(summary, Role::caption);
        texts->addWidget(summary);
        row->addLayout(texts, 1);
        auto* share = new QLabel(QStringLiteral("%1%").arg(block.soldPercent), tile);
        share->setObjectName(QStringLiteral("plan_block_sold"));
        setRole(share, Role::strong);
        row->addWidget(share);
        column->addWidget(tile);
        if (previous)
            QWidget::setTabOrder(previous, tile);
        previous = tile;
    }
    // Takes up the spare height, so the tiles stay together at the top when the plan card beside
    // them is taller.
    column->addStretch(1);
    return card;
}

// Builds the floor chips and zoom buttons, the heading, a note if some units have no place, the
// drawing and the legend. It also points m_zoomText and m_picture at the new widgets, so from here
// on setZoom() and setSelectedId() no longer reach the old card.
QWidget* UnitsPlanView::buildPlanCard()
{
    const AppColors& colors = AppTheme::colors();
    QPointer<UnitsPlanView> self = this;
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("plan_card"));
    setRole(card, Role::panel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    // The widgets in the order Tab should visit them, chained at the end.
    QList<QWidget*> order;

    // Floors and zoom.
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(planMutedLabel(QStringLiteral("Étage"), card));
    auto* chips = new QScrollArea(card);
    chips->setObjectName(QStringLiteral("plan_floors"));
    chips->setFrameShape(QFrame::NoFrame);
    chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chips->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chips->setWidgetResizable(true);
    setRole(chips, Role::plainScroll);
    auto* chipsInner = new QWidget(chips);
    auto* chipsRow = new QHBoxLayout(chipsInner);
    chipsRow->setContentsMargins(0, 0, 0, 0);
    chipsRow->setSpacing(6);
    auto* group = new QButtonGroup(chipsInner);
    // A click on the chip of the floor already shown cannot uncheck it and leave none checked.
    group->setExclusive(true);
    int chipHeight = 0;
    for (const qint64 floor : std::as_const(m_floors)) {
        auto* chip = new ChoiceChip(unitFloorLabel(floor), chipsInner);
        chip->setObjectName(QStringLiteral("plan_floor_chip"));
        chip->setProperty("key", QString::number(floor));
        chip->setChecked(floor == m_floor);
        chip->setFocusPolicy(Qt::StrongFocus);
        group->addButton(chip);
        // The floor is fixed per chip, while the block is read from the view at the time of the
        // click.
        connect(chip, &QPushButton::clicked, this, [self, floor] {
            if (self)
                self->choose({ self->m_block, floor }, QStringLiteral("plan_floor_chip:%1").arg(floor));
        });
        chipsRow->addWidget(chip);
        chipHeight = std::max(chipHeight, chip->sizeHint().height());
        order << chip;
    }
    chipsRow->addStretch(1);
    chips->setWidget(chipsInner);
    // Room for the tallest chip and the horizontal bar, kept even while the bar is hidden, so that
    // it never covers the chips: chips of 30 and a bar of 14 give 46.
    chips->setFixedHeight(chipHeight + chips->horizontalScrollBar()->sizeHint().height() + 2);
    top->addWidget(chips, 1);

    QToolButton* zoomOut = iconToolButton(MaterialIcons::icon(QStringLiteral("remove"), colors.primary),
        QStringLiteral("Zoom arrière"), QStringLiteral("plan_zoom_out"), card);
    connect(zoomOut, &QToolButton::clicked, this, [self] {
        if (self)
            self->setZoom(planZoomStep(self->m_zoom, -1));
    });
    m_zoomText = new QToolButton(card);
    m_zoomText->setObjectName(QStringLiteral("plan_zoom_level"));
    m_zoomText->setAutoRaise(true);
    m_zoomText->setText(planZoomText(m_zoom));
    m_zoomText->setToolTip(QStringLiteral("Revenir à 100%"));
    // Sized for three digits, so the buttons around it do not shift when the figure gains or loses
    // one.
    m_zoomText->setMinimumWidth(
        QFontMetrics(m_zoomText->font()).horizontalAdvance(QStringLiteral("200%")) + 16);
    connect(m_zoomText, &QToolButton::clicked, this, [self] {
        if (self)
            self->setZoom(1.0);
    });
    QToolButton* zoomIn = iconToolButton(MaterialIcons::icon(QStringLiteral("add"), colors.primary),
        QStringLiteral("Zoom avant"), QStringLiteral("plan_zoom_in"), card);
    connect(zoomIn, &QToolButton::clicked, this, [self] {
        if (self)
            self->setZoom(planZoomStep(self->m_zoom, +1));
    });
    QToolButton* full = iconToolButton(glyphIcon(Glyph::fullScreen, colors.primary),
        QStringLiteral("Plein écran"), QStringLiteral("plan_fullscreen"), card);
    // The hook is optional. It gets the block and floor really shown, with the units of that floor
    // alone.
    connect(full, &QToolButton::clicked, this, [self] {
        if (self && self->m_hooks.fullScreen)
            self->m_hooks.fullScreen(self->m_block, self->m_floor, self->m_floorUnits);
    });
    // StrongFocus lets a click as well as Tab put the focus on these buttons.
    for (QToolButton* button : { zoomOut, m_zoomText, zoomIn, full }) {
        button->setFocusPolicy(Qt::StrongFocus);
        top->addWidget(button);
        order << button;
    }
    column->addLayout(top);

    // The heading and the editor.
    auto* headingRow = new QHBoxLayout;
    auto* heading = new ElidedLabel(unitsPlanHeading(m_block, m_floor), card);
    heading->setObjectName(QStringLiteral("plan_heading"));
    heading->setTextStyle(16, QFont::Bold);
    heading->setToolTip(heading->text());
    headingRow->addWidget(heading, 1);
    auto* edit
        = new QPushButton(glyphIcon(Glyph::editPin, colors.primary), QStringLiteral("Éditer le plan"), card);
    edit->setObjectName(QStringLiteral("plan_edit"));
    edit->setProperty("variant", QStringLiteral("text"));
    connect(edit, &QPushButton::clicked, this, [self] {
        if (self && self->m_hooks.editPlan)
            self->m_hooks.editPlan(self->m_block, self->m_floor, self->m_floorUnits);
    });
    headingRow->addWidget(edit);
    order << edit;
    column->addLayout(headingRow);

    // The same condition makes the drawing fall back to its blueprint, so the note explains why
    // the stored places are not used. A floor without units gets no note.
    if (!m_floorUnits.isEmpty() && !planFullyPositioned(m_floorUnits)) {
        auto* info = new QWidget(card);
        info->setObjectName(QStringLiteral("plan_unpositioned"));
        auto* infoRow = new QHBoxLayout(info);
        infoRow->setContentsMargins(0, 0, 0, 0);
        auto* icon = new QLabel(info);
        icon->setPixmap(AppIcons::icon(AppIcon::info, unitsMuted()).pixmap(18, 18));
        icon->setAlignment(Qt::AlignTop);
        infoRow->addWidget(icon);
        QLabel* text = planMutedLabel(QStringLiteral("Certaines unités ne sont pas positionnées sur le plan. "
                                                     "Ouvrez l'éditeur pour les placer."),
            info);
        text->setWordWrap(true);
        infoRow->addWidget(text, 1);
        column->addWidget(info);
    }

    // The drawing between the previous and the next block, left to right like the drawing itself.
    auto* pictureBox = new QWidget(card);
    // Fixed here, or a right-to-left interface would swap the two arrows while the drawing stayed
    // as it is.
    pictureBox->setLayoutDirection(Qt::LeftToRight);
    auto* pictureRow = new QHBoxLayout(pictureBox);
    pictureRow->setContentsMargins(0, 0, 0, 0);
    pictureRow->setSpacing(4);
    // With a single block the arrows stay in place but disabled, so the drawing keeps its width.
    const bool several = m_blocks.size() >= 2;
    QToolButton* previous = iconToolButton(AppIcon::chevronLeft, QStringLiteral("Bloc précédent"),
        QStringLiteral("plan_previous_block"), card, 24);
    previous->setEnabled(several);
    previous->setFocusPolicy(Qt::StrongFocus);
    connect(previous, &QToolButton::clicked, this, [self] {
        if (self)
            self->stepBlock(-1);
    });
    QToolButton* next = iconToolButton(
        AppIcon::chevronRight, QStringLiteral("Bloc suivant"), QStringLiteral("plan_next_block"), card, 24);
    next->setEnabled(several);
    next->setFocusPolicy(Qt::StrongFocus);
    connect(next, &QToolButton::clicked, this, [self] {
        if (self)
            self->stepBlock(+1);
    });
    m_picture = new UnitsFloorPicture(
        m_floorUnits, UnitsFloorPicture::Fit::card,
        [self](const RealEstateUnitListItem& unit) {
            if (!self)
                return;
            // The unit is marked before the host hears of it. The hook comes last, and nothing of
            // the view is used after it.
            self->setSelectedId(unit.id);
            if (self->m_hooks.selected)
                self->m_hooks.selected(unit);
        },
        card);
    // A new drawing starts at a zoom of 1.0 with nothing selected, so both are handed over after
    // each rebuild.
    m_picture->setZoom(m_zoom);
    m_picture->setSelectedId(m_selected);
    pictureRow->addWidget(previous, 0, Qt::AlignVCenter);
    pictureRow->addWidget(m_picture, 1);
    pictureRow->addWidget(next, 0, Qt::AlignVCenter);
    column->addWidget(pictureBox);
    // The drawing goes between the arrows as on screen, though it was created after both.
    order << previous << m_picture << next;

    column->addWidget(buildUnitsPlanLegend(card));
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    return card;
}

// --- Full screen --------------------------------------------------------------------------------

UnitsPlanFullScreenPage::UnitsPlanFullScreenPage(const QString& block, qint64 floor,
    QList<RealEstateUnitListItem> units, std::optional<qint64> selectedId,
    std::function<void(const RealEstateUnitListItem&)> onSelect, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("units_plan_fullscreen"));
    // A plain child widget paints no background of its own, and what lies beneath would show
    // through.
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    auto* bar = new QHBoxLayout;
    m_title = new ElidedLabel(unitsPlanHeading(block, floor), this);
    m_title->setObjectName(QStringLiteral("plan_fullscreen_title"));
    m_title->setTextStyle(18, QFont::Bold);
    bar->addWidget(m_title, 1);
    QToolButton* close = iconToolButton(
        AppIcon::close, QStringLiteral("Fermer"), QStringLiteral("plan_fullscreen_close"), this);
    close->setFocusPolicy(Qt::StrongFocus);
    connect(close, &QToolButton::clicked, this, &UnitsPlanFullScreenPage::leave);
    bar->addWidget(close);
    column->addLayout(bar);
    QPointer<UnitsPlanFullScreenPage> self = this;
    m_picture = new UnitsFloorPicture(
        std::move(units), UnitsFloorPicture::Fit::fill,
        [self, onSelect = std::move(onSelect)](const RealEstateUnitListItem& unit) {
            if (!self)
                return;
            // The page marks the unit in its own drawing; onSelect, which may be empty, lets the
            // opener do the same in its view.
            self->m_picture->setSelectedId(unit.id);
            if (onSelect)
                onSelect(unit);
        },
        this);
    m_picture->setSelectedId(selectedId);
    column->addWidget(m_picture, 1);
    column->addWidget(buildUnitsPlanLegend(this));
    // The close button was created first, so without this Tab would reach it before the drawing.
    QWidget::setTabOrder(m_picture, close);
    // The drawing takes the keys at once: the arrows walk its units.
    QTimer::singleShot(0, m_picture, [picture = m_picture] { picture->setFocus(Qt::OtherFocusReason); });
}

QString UnitsPlanFullScreenPage::title() const { return m_title->text(); }

// Pops only while this page is the current one, so a second click or an Escape that comes late
// cannot close the page beneath. Outside a navigator it does nothing.
void UnitsPlanFullScreenPage::leave()
{
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->currentPage() == this)
        navigator->pop();
}

// A key the focused child leaves unhandled is passed up to this page, so Escape also works from
// the drawing or the button if they ignore it. Other keys go on to the base class.
void UnitsPlanFullScreenPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zantiro

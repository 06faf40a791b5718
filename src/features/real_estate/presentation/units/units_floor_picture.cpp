/*
 * Draws one floor's units and lets the user pick one by mouse or keyboard. When all units have
 * position figures it is a canvas with each unit at its percentages, otherwise a blueprint of one
 * or two rows beside a band of stairs. The geometry is computed on demand in unzoomed widget
 * coordinates, from the frame to the stairs and then each unit. Painting applies the zoom to it
 * and hit testing undoes the same zoom, so a click lands on what is seen. The file also builds the
 * colour legend and the heading of a floor.
 */
#include "features/real_estate/presentation/units/units_floor_picture.h"

#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/color_bar.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/units/units_browse_logic.h"
#include "features/real_estate/presentation/units/units_view_parts.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zantiro {

namespace {

// These sizes are in unzoomed pixels. sizeHint and the rectangle methods must use the same ones,
// or the rows would no longer fit the height the widget asks for.
constexpr double kPad = 12;
constexpr double kSlotGap = 8;
constexpr double kRowHeight = 96;
constexpr double kEmptyHeight = 96;

// A stairway seen from the side, centred on the point.
void drawStairs(QPainter& p, QPointF centre, const QColor& color)
{
    p.save();
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const double s = 5;
    // Starts at the bottom left, 10 left of and 10 below the centre. Four steps of 5 up and 5
    // right end 10 right of and 10 above it, so the drawing is centred.
    const QPointF o = centre - QPointF(2 * s, -2 * s);
    QPolygonF steps { o };
    for (int i = 0; i < 4; ++i) {
        steps << QPointF(o.x() + i * s, o.y() - (i + 1) * s)
              << QPointF(o.x() + (i + 1) * s, o.y() - (i + 1) * s);
    }
    p.drawPolyline(steps);
    p.restore();
}

} // namespace

// m_canvas is computed from the member m_units, since the parameter has been moved from by then.
// Members are initialised in the order of their declaration, so m_units has to be declared before
// m_canvas.
UnitsFloorPicture::UnitsFloorPicture(QList<RealEstateUnitListItem> units, Fit fit,
    std::function<void(const RealEstateUnitListItem&)> onTap, QWidget* parent)
    : QWidget(parent)
    , m_units(std::move(units))
    , m_fit(fit)
    , m_onTap(std::move(onTap))
    , m_canvas(planFullyPositioned(m_units))
{
    setObjectName(QStringLiteral("plan_picture"));
    // A drawing of a place, not a text: Arabic keeps it unmirrored, each unit where it stands on
    // the ground and where the plan's editor put it (positions count from the left).
    setLayoutDirection(Qt::LeftToRight);
    // An empty floor takes no focus, as the keys would have nothing to move over.
    setFocusPolicy(m_units.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // In the card the canvas's height follows its width; the blueprint has its own.
    QSizePolicy policy(QSizePolicy::Expanding,
        fit == Fit::fill ? QSizePolicy::Expanding : (m_canvas ? QSizePolicy::Preferred : QSizePolicy::Fixed));
    policy.setHeightForWidth(fit == Fit::card && m_canvas);
    setSizePolicy(policy);
    if (fit == Fit::card && !m_canvas)
        setFixedHeight(sizeHint().height());
}

void UnitsFloorPicture::setZoom(double zoom)
{
    // The zoom changes neither the size hint nor the base rectangles, so a repaint is enough and
    // the layout is left alone.
    m_zoom = zoom;
    update();
}

void UnitsFloorPicture::setSelectedId(std::optional<qint64> id)
{
    m_selected = id;
    update();
}

int UnitsFloorPicture::heightForWidth(int width) const
{
    // Keeps the canvas at 16:9: a width of 640 gives 360, the same as its size hint.
    if (m_canvas)
        return int(std::lround(width * 9.0 / 16.0));
    return sizeHint().height();
}

QSize UnitsFloorPicture::sizeHint() const
{
    if (m_canvas)
        return { 640, 360 };
    if (m_units.isEmpty())
        return { 480, int(kEmptyHeight) };
    // False for a single unit, which fills the upper row alone: the height is then 24 + 96 plus
    // the stairs band. From two units on, a second row adds another 96.
    const bool lower = m_units.size() > planUpperRowCount(int(m_units.size()));
    return { 640, int(2 * kPad + kRowHeight + kStairsBand + (lower ? kRowHeight : 0)) };
}

QSize UnitsFloorPicture::minimumSizeHint() const
{
    if (m_fit == Fit::fill)
        return { 320, 180 };
    return { 240, m_canvas ? 135 : sizeHint().height() };
}

QRectF UnitsFloorPicture::frame() const
{
    // The half pixel inset keeps the one pixel border inside the widget and on whole pixels.
    const QRectF all = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!m_canvas || m_fit == Fit::card)
        return all;
    // The largest 16:9 area that fits, centred. In a space of 1000 by 450 the width is min(1000,
    // 800) = 800 and the height 450, with 100 left free on each side. Percentage positions thus
    // keep their proportions whatever the window's shape.
    const double w = std::min(all.width(), all.height() * 16.0 / 9.0);
    const double h = w * 9.0 / 16.0;
    return { all.left() + (all.width() - w) / 2, all.top() + (all.height() - h) / 2, w, h };
}

QRectF UnitsFloorPicture::stairsRect() const
{
    if (m_canvas || m_units.isEmpty())
        return {};
    const QRectF f = frame();
    const int n = int(m_units.size());
    const bool lower = n > planUpperRowCount(n);
    // The card has fixed rows. When filling, the rows share what the padding and the band leave,
    // so 400 makes two rows of 200, and none goes below 24 even in a very low window.
    const double rowHeight = m_fit == Fit::card
        ? kRowHeight
        : std::max(24.0, (f.height() - 2 * kPad - kStairsBand) / (lower ? 2 : 1));
    return { f.left() + kPad, f.top() + kPad + rowHeight, f.width() - 2 * kPad, double(kStairsBand) };
}

QRectF UnitsFloorPicture::baseRect(int index) const
{
    const QRectF f = frame();
    const RealEstateUnitListItem& u = m_units.at(index);
    // m_canvas guarantees that the four optionals hold a value, so they are read without a test.
    // They are percentages of the frame: an X of 25 in a frame 640 wide is 160 from its left edge.
    if (m_canvas)
        return { f.left() + *u.positionX / 100 * f.width(), f.top() + *u.positionY / 100 * f.height(),
            *u.positionWidth / 100 * f.width(), *u.positionHeight / 100 * f.height() };
    const int n = int(m_units.size());
    const int upper = planUpperRowCount(n);
    const bool inUpper = index < upper;
    const int count = inUpper ? upper : n - upper;
    const int slot = inUpper ? index : index - upper;
    const QRectF stairs = stairsRect();
    // Taken back from the stairs band, so the row height is decided in one place only and both
    // rows get the same.
    const double rowHeight = stairs.top() - f.top() - kPad;
    // Each row shares the full width among its own units. With 5 units in a frame 640 wide, the
    // upper row has 3 of (640 - 24 - 16) / 3 = 200 and the lower row 2 of (640 - 24 - 8) / 2 =
    // 304.
    const double width = (f.width() - 2 * kPad - (count - 1) * kSlotGap) / count;
    const double top = inUpper ? f.top() + kPad : stairs.bottom();
    return { f.left() + kPad + slot * (width + kSlotGap), top, width, rowHeight };
}

QTransform UnitsFloorPicture::zoomTransform() const
{
    const QPointF c = QRectF(rect()).center();
    QTransform t;
    // QTransform applies these to a point in reverse order: the centre goes to the origin, the
    // scale follows, then the centre goes back. The middle of the widget therefore stays put at
    // any zoom.
    t.translate(c.x(), c.y());
    t.scale(m_zoom, m_zoom);
    t.translate(-c.x(), -c.y());
    return t;
}

QRectF UnitsFloorPicture::unitRect(int index) const { return zoomTransform().mapRect(baseRect(index)); }

int UnitsFloorPicture::unitAt(QPointF point) const
{
    bool invertible = false;
    // Brings the point back to unzoomed coordinates. At zoom 2 with the centre at x = 200, a click
    // at 300 is tested at 250. A zoom of 0 has no inverse, and the result is then dropped for -1.
    const QPointF at = zoomTransform().inverted(&invertible).map(point);
    if (!invertible)
        return -1;
    // The last drawn is on top.
    for (int i = int(m_units.size()) - 1; i >= 0; --i)
        if (baseRect(i).contains(at))
            return i;
    return -1;
}

void UnitsFloorPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setLayoutDirection(Qt::LeftToRight);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Set before the zoom transform, so the clip stays the widget's own rectangle and an enlarged
    // drawing is cut at its edges.
    p.setClipRect(rect());
    const AppColors& colors = AppTheme::colors();
    p.setTransform(zoomTransform());
    const QRectF f = frame();
    p.setPen(QPen(colors.divider, 1));
    p.setBrush(colors.surface);
    p.drawRoundedRect(f, 10, 10);

    if (m_units.isEmpty()) {
        p.setPen(unitsMuted());
        p.drawText(f, Qt::AlignCenter, QStringLiteral("Aucune unité à cet étage."));
        return;
    }
    if (!m_canvas) {
        const QRectF stairs = stairsRect();
        p.setPen(Qt::NoPen);
        p.setBrush(colors.background);
        // The rows touch the band's rectangle, so 6 pixels are taken off above and below to leave
        // a visible gap.
        p.drawRoundedRect(stairs.adjusted(0, 6, 0, -6), 6, 6);
        drawStairs(p, stairs.center(), unitsMuted());
    }

    QFont bold = font();
    bold.setPixelSize(13);
    bold.setBold(true);
    QFont small = font();
    small.setPixelSize(11);
    QFont status = small;
    status.setBold(true);
    const QFontMetricsF boldMetrics(bold);
    const QFontMetricsF smallMetrics(small);
    for (int i = 0; i < m_units.size(); ++i) {
        const RealEstateUnitListItem& unit = m_units.at(i);
        const QRectF r = baseRect(i);
        const QColor color = unitStatusColor(unit.status);
        const bool chosen = m_selected && *m_selected == unit.id;
        p.setBrush(unitsWithAlpha(color, 0.18));
        p.setPen(chosen ? QPen(colors.primary, 2.5) : QPen(color, 1.5));
        p.drawRoundedRect(r, 6, 6);
        // The keyboard position is separate from the selection. Its dashed outline lies 3 pixels
        // outside the unit, so both can be seen on the same one.
        if (hasFocus() && i == m_keyed) {
            p.setPen(QPen(colors.primaryDark, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(-3, -3, 3, 3), 8, 8);
        }
        p.save();
        const QRectF inner = r.adjusted(6, 4, -6, -4);
        // Intersecting keeps the widget's clip and also cuts the text at the unit's edges. The
        // restore() at the end of the loop lifts it before the next unit is drawn.
        p.setClipRect(inner, Qt::IntersectClip);
        double y = inner.top();
        p.setFont(bold);
        p.setPen(colors.textPrimary);
        const QString reference = boldMetrics.elidedText(unitReference(unit), Qt::ElideRight, inner.width());
        p.drawText(QRectF(inner.left(), y, inner.width(), boldMetrics.height()), Qt::AlignLeft | Qt::AlignTop,
            reference);
        y += boldMetrics.height() + 1;
        p.setFont(small);
        // y moves on only when a surface is drawn, so the status takes its place when there is
        // none.
        if (unit.surfaceArea) {
            p.setPen(colors.textSecondary);
            p.drawText(QRectF(inner.left(), y, inner.width(), smallMetrics.height()),
                Qt::AlignLeft | Qt::AlignTop,
                smallMetrics.elidedText(unitSurfaceText(unit.surfaceArea), Qt::ElideRight, inner.width()));
            y += smallMetrics.height() + 1;
        }
        // Only the blueprint writes the status in words; on the canvas the colour alone tells it.
        if (!m_canvas) {
            p.setFont(status);
            p.setPen(color.darker(115));
            p.drawText(QRectF(inner.left(), y, inner.width(), smallMetrics.height()),
                Qt::AlignLeft | Qt::AlignTop,
                smallMetrics.elidedText(unitStatusText(unit.status), Qt::ElideRight, inner.width()));
        }
        p.restore();
    }
}

void UnitsFloorPicture::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A button released outside the widget picks nothing, so dragging out cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    const int index = unitAt(event->position());
    if (index < 0)
        return;
    // The arrow keys then carry on from the clicked unit.
    m_keyed = index;
    update();
    if (m_onTap)
        m_onTap(m_units.at(index));
}

void UnitsFloorPicture::keyPressEvent(QKeyEvent* event)
{
    // Combinations with modifiers go to the base class, so shortcuts still reach the parents. The
    // keypad flag is let through because the keypad's Enter carries it.
    if (m_units.isEmpty() || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int last = int(m_units.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Moves in list order and stops at both ends instead of wrapping round.
        m_keyed = std::min(m_keyed + 1, last);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        m_keyed = std::max(m_keyed - 1, 0);
        break;
    case Qt::Key_Home:
        m_keyed = 0;
        break;
    case Qt::Key_End:
        m_keyed = last;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_onTap)
            m_onTap(m_units.at(std::clamp(m_keyed, 0, last)));
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    update();
}

// Focus gained by a mouse press leaves m_keyed alone, since the release sets it to the unit under
// the pointer.
void UnitsFloorPicture::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The arrows start from the selected unit when it is on this floor.
    for (int i = 0; m_selected && i < m_units.size(); ++i)
        if (m_units.at(i).id == *m_selected && event->reason() != Qt::MouseFocusReason)
            m_keyed = i;
    update();
}

void UnitsFloorPicture::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

QWidget* buildUnitsPlanLegend(QWidget* parent)
{
    auto* legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("plan_legend"));
    auto* flow = new FlowLayout(legend, 16);
    flow->setContentsMargins(0, 0, 0, 0);
    // The legend has its own wording, but its colours come from unitStatusColor, as in the
    // drawing, so the two cannot drift apart.
    const std::pair<const char*, QString> entries[] = {
        { "AVAILABLE", QStringLiteral("Disponible") },
        { "RESERVED", QStringLiteral("Réservée") },
        { "SOLD", QStringLiteral("Vendue") },
        { "DELIVERED", QStringLiteral("Livrée") },
        { "CANCELED", QStringLiteral("Indisponible") },
    };
    for (const auto& [status, label] : entries) {
        auto* entry = new QWidget(legend);
        entry->setObjectName(QStringLiteral("plan_legend_entry"));
        entry->setProperty("label", label);
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto* square = new ColorBar(unitStatusColor(QString::fromLatin1(status)), 3, entry);
        square->setFixedSize(12, 12);
        row->addWidget(square);
        auto* text = new QLabel(label, entry);
        setRole(text, Role::caption);
        row->addWidget(text);
        flow->addWidget(entry);
    }
    return legend;
}

QString unitsPlanHeading(const QString& block, qint64 floor)
{
    // Block "A" on floor 2 gives "Bloc A - 2ème étage".
    return QStringLiteral("Bloc ") + block + QStringLiteral(" - ") + unitFloorLabel(floor)
        + QStringLiteral(" étage");
}

} // namespace zantiro

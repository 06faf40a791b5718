/*
 * Shows a status as a pill whose colours come either from a theme tone or from a colour the page
 * chose. The kPageColour property tells the two apart: while it is set, paintEvent() draws the
 * pill itself under the label's text. setTone() clears it, so a badge made with a page colour can
 * move to the theme's, but there is no way back.
 */
#include "common/widgets/kit/status_badge.h"

#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"

#include <QPainter>

namespace zantiro {

namespace {

// The theme gives a badge in a page's colour the badge's shape alone; it paints its colours.
constexpr const char* kPageColour = "pageColour";

} // namespace

StatusBadge::StatusBadge(const QString& label, Tone tone, QWidget* parent, Edge edge)
    : QLabel(label, parent)
    , m_color(AppTheme::toneColor(tone))
{
    setObjectName(QStringLiteral("status_badge"));
    setRole(this, Role::badge);
    // Qualified because the member setTone would hide the theme's function here.
    zantiro::setTone(this, tone);
    setBordered(this, edge == Edge::bordered);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

StatusBadge::StatusBadge(const QString& label, const QColor& color, QWidget* parent, Edge edge)
    : QLabel(label, parent)
    , m_color(color)
{
    setObjectName(QStringLiteral("status_badge"));
    setProperty(kPageColour, true);
    setBordered(this, edge == Edge::bordered);
    setInk(this, color);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void StatusBadge::setTone(Tone tone)
{
    m_color = AppTheme::toneColor(tone);
    if (property(kPageColour).toBool()) {
        // Back to the theme's colours; setRole polishes it again.
        setProperty(kPageColour, QVariant());
        setPalette(QPalette());
    }
    // Comes after the property is cleared, so that the polish sees the badge without it.
    setRole(this, Role::badge);
    zantiro::setTone(this, tone);
}

void StatusBadge::paintEvent(QPaintEvent* event)
{
    if (property(kPageColour).toBool()) {
        QPainter painter(this);
        const bool bordered = property("edge").toString() == QStringLiteral("bordered");
        // Painted before the base class draws, so that the text lands on top.
        kit::paintTintedPill(
            painter, rect(), m_color, 0.12, bordered ? 0.5 : 0.0, AppTheme::sizes().badgeRadius);
    }
    QLabel::paintEvent(event);
}

} // namespace zantiro

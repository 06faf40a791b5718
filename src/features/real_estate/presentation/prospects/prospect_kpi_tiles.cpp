/*
 * Builds the clickable figures above a prospect list and lays them out in lines. A tile takes its
 * icon, label, colour and action once, in the constructor; later changes come through setValueText
 * and setSelected, and the latter repaints through restyle. Selecting a tile alters its look
 * without running its action, so the caller keeps the two in step. The row computes positions
 * itself, from its width and its tiles' size hints, and fixes its own height to match.
 */
#include "features/real_estate/presentation/prospects/prospect_kpi_tiles.h"

#include "common/widgets/kit/accent_edge.h"
#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>

#include <algorithm>

namespace zantiro {

ProspectKpiTile::ProspectKpiTile(const QString& iconName, const QColor& color, const QString& label,
    const QString& explanation, std::function<void()> onTap, QWidget* parent)
    : TapArea(onTap, parent)
    , m_label(label)
    , m_color(color)
    , m_tappable(bool(onTap))
{
    setObjectName(QStringLiteral("prospect_kpi_tile"));
    setToolTip(explanation);
    // A tile without an action stays out of the tab order and keeps the normal cursor.
    setFocusPolicy(m_tappable ? Qt::StrongFocus : Qt::NoFocus);
    if (m_tappable)
        setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(kit::icon(iconName, color).pixmap(22, 22));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(label, this);
    title->setObjectName(QStringLiteral("prospect_kpi_label"));
    setRole(title, Role::caption);
    title->setWordWrap(true);
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("prospect_kpi_value"));
    // The accent the page passed: the key-figure roles write their own ink.
    QFont figure = m_value->font();
    figure.setPixelSize(20);
    figure.setBold(true);
    m_value->setFont(figure);
    setInk(m_value, color);
    texts->addWidget(title);
    texts->addWidget(m_value);
    row->addLayout(texts, 1);
    if (m_tappable) {
        m_filterIcon = new QLabel(this);
        m_filterIcon->setObjectName(QStringLiteral("prospect_kpi_filter_icon"));
        row->addWidget(m_filterIcon, 0, Qt::AlignVCenter);
    }
    // Runs last because restyle draws on m_filterIcon, which is created just above for tappable
    // tiles.
    restyle();
}

QString ProspectKpiTile::valueText() const { return m_value->text(); }
void ProspectKpiTile::setValueText(const QString& value) { m_value->setText(value); }

void ProspectKpiTile::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    restyle();
}

void ProspectKpiTile::restyle()
{
    setRole(this, Role::panel);
    // While its filter is on, the edge takes the accent the page passed.
    AccentEdge::set(this, m_selected ? m_color : QColor());
    if (m_filterIcon) {
        // Unselected, the icon is slate at 40% opacity; selected, it takes the tile's colour in
        // full.
        QColor tint = m_selected ? m_color : AppTheme::colors().slate;
        if (!m_selected)
            tint.setAlphaF(0.4F);
        m_filterIcon->setPixmap(kit::icon(QStringLiteral("tune"), tint).pixmap(16, 16));
    }
}

void ProspectKpiRow::place()
{
    const int perRow = perLine(width());
    const int gap = 12;
    // Integer division: a width of 1000 gives 4 per line and (1000 - 36) / 4 = 241 pixels a tile.
    const int tileWidth = (width() - gap * (perRow - 1)) / perRow;
    int height = 0;
    // The tallest hint sets one height for the whole row, so the lines stay even.
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const int h = m_tiles.at(i)->sizeHint().height();
        height = std::max(height, h);
    }
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const int line = int(i) / perRow;
        const int col = int(i) % perRow;
        // Right to left, column 0 starts at the right edge: at width 1000, x is 759, then 506.
        const int x = layoutDirection() == Qt::RightToLeft ? width() - (col + 1) * tileWidth - col * gap
                                                           : col * (tileWidth + gap);
        m_tiles.at(i)->setGeometry(x, line * (height + gap), tileWidth, height);
    }
    // Rounds up: 5 tiles at 4 per line make (5 + 3) / 4 = 2 lines.
    const int lines = (int(m_tiles.size()) + perRow - 1) / perRow;
    setFixedHeight(lines * height + (lines - 1) * gap);
}

} // namespace zantiro

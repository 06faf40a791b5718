/*
 * Shows the project types as a grid of tiles and reports which one is tapped. The selector builds
 * one tile for each entry of projectTypes and turns its click into the tapped signal; a click
 * alone marks nothing, the mark moves when setSelected is called with a type. The tiles are made
 * once and kept: a resize only moves them to other cells, through place, when tilesPerRow gives
 * another count. Each tile paints itself from its type, its icon name and its selected flag.
 */
#include "features/real_estate/presentation/project_create/program_type_selector.h"

#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTextLayout>

namespace zantiro {

namespace {

constexpr int kTileGap = 10;
constexpr int kPadding = 10;
constexpr int kIconSize = 26;
constexpr int kMaxPerRow = 6;
// A picked tile's text, its tint and a tile's edge and icon at rest.
const QColor& kDarkBlue = AppTheme::colors().primaryDark;
const QColor& kGreyBorder = AppTheme::colors().divider;
const QColor& kGreyIcon = AppTheme::colors().slate;

// Names match exactly, accents included, and a type not in the table gets "more_horiz". The values
// are string literals, so the pointer handed back stays valid.
const char* iconOf(const QString& type)
{
    static const QHash<QString, const char*> icons {
        { QStringLiteral("Résidentiel"), "home_work" },
        { QStringLiteral("Commercial"), "storefront" },
        { QStringLiteral("Mixte"), "apartment" },
        { QStringLiteral("Villas"), "villa" },
        { QStringLiteral("Bureaux"), "business_center" },
        { QStringLiteral("Industriel"), "factory" },
        { QStringLiteral("Lotissement"), "holiday_village" },
        { QStringLiteral("Résidence touristique"), "beach_access" },
        { QStringLiteral("Autre"), "more_horiz" },
    };
    return icons.value(type, "more_horiz");
}

// The text on at most two lines of that width, the second cut with an ellipsis.
QStringList twoLines(const QString& text, const QFont& font, int width)
{
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before the line is read: it decides where this line ends and the
        // next begins.
        line.setLineWidth(width);
        // The second line takes all the text left and elides it. "Résidence touristique", too wide
        // for one line, gives "Résidence" then "touristique", which is cut only if it is too wide
        // itself.
        if (lines.size() == 1) {
            lines.append(QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

} // namespace

ProgramTypeTile::ProgramTypeTile(const QString& type, const QString& icon, QWidget* parent)
    : QAbstractButton(parent)
    , m_type(type)
    , m_icon(icon)
{
    setObjectName(QStringLiteral("programTypeTile"));
    setText(type);
    setAccessibleName(type);
    setFocusPolicy(Qt::StrongFocus);
    // Repaints the tile as the mouse enters and leaves, which the underMouse edge in paintEvent
    // relies on.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // The grid's column decides the width; only the height is taken from sizeHint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ProgramTypeTile::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

// Measured in bold, the font of a selected tile, with room for two lines whatever the label, so
// selecting a tile does not change its height. With a line spacing of 16 that is 10 + 26 + 6 + 32
// + 10 = 84.
QSize ProgramTypeTile::sizeHint() const
{
    QFont bold = font();
    bold.setBold(true);
    const int text = 2 * QFontMetrics(bold).lineSpacing();
    return { 96, kPadding + kIconSize + 6 + text + kPadding };
}

QSize ProgramTypeTile::minimumSizeHint() const { return { 48, sizeHint().height() }; }

void ProgramTypeTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = m_selected ? 1.5 : 1.0;
    // A pen paints half its width on each side of the path, so the frame is inset by that half
    // (0.75 when selected) to keep the edge from being clipped.
    const QRectF frame = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath path;
    path.addRoundedRect(frame, 10, 10);
    QColor tint = project_create::kAccent;
    tint.setAlphaF(0.1F);
    painter.fillPath(path, AppTheme::colors().surface);
    if (m_selected)
        painter.fillPath(path, tint);
    QPen pen(m_selected ? project_create::kAccent : (underMouse() ? kit::kSlateLight : kGreyBorder), border);
    painter.setPen(pen);
    painter.drawPath(path);
    if (hasFocus()) {
        // The keyboard's place, inside the border.
        QPen focus(project_create::kAccent, 1, Qt::DotLine);
        painter.setPen(focus);
        painter.drawRoundedRect(frame.adjusted(3, 3, -3, -3), 8, 8);
    }
    const QRect iconRect((width() - kIconSize) / 2, kPadding, kIconSize, kIconSize);
    kit::icon(m_icon, m_selected ? project_create::kAccent : kGreyIcon).paint(&painter, iconRect);

    QFont label = font();
    label.setBold(m_selected);
    painter.setFont(label);
    painter.setPen(m_selected ? kDarkBlue : kit::kInk);
    const int textWidth = std::max(1, width() - 2 * 6);
    const QFontMetrics metrics(label);
    // bottom() is the last row inside the icon, 10 + 26 - 1 = 35, so the text starts at 41.
    int y = iconRect.bottom() + 6;
    for (const QString& line : twoLines(m_type, label, textWidth)) {
        painter.drawText(
            QRect(6, y, textWidth, metrics.lineSpacing()), Qt::AlignHCenter | Qt::AlignTop, line);
        y += metrics.lineSpacing();
    }
}

ProgramTypeSelector::ProgramTypeSelector(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("programTypeSelector"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(kTileGap);
    m_grid->setVerticalSpacing(kTileGap);
    for (const QString& type : project_create::projectTypes()) {
        auto* tile = new ProgramTypeTile(type, QString::fromLatin1(iconOf(type)), this);
        // The type is captured by value, since the loop variable is gone by the time of a click.
        connect(tile, &QAbstractButton::clicked, this, [this, type] { emit tapped(type); });
        m_tiles.append(tile);
    }
    // A first arrangement; resizeEvent corrects it once the real width is known.
    place(kMaxPerRow);
}

int ProgramTypeSelector::tilesPerRow(int width) { return width < 420 ? 2 : width < 760 ? 3 : kMaxPerRow; }

// At most the tiles of this type stay marked; a type no tile carries clears the mark.
void ProgramTypeSelector::setSelected(const QString& type)
{
    for (ProgramTypeTile* tile : std::as_const(m_tiles))
        tile->setSelected(tile->type() == type);
}

void ProgramTypeSelector::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int perRow = tilesPerRow(event->size().width());
    if (perRow != m_perRow)
        place(perRow);
}

// removeWidget takes a tile out of the grid without deleting it. The stretch is reset on all six
// columns, otherwise those left empty by a smaller count would keep their share of the width.
void ProgramTypeSelector::place(int perRow)
{
    for (ProgramTypeTile* tile : std::as_const(m_tiles))
        m_grid->removeWidget(tile);
    // Equal columns: each tile is (width - (perRow - 1) * 10) / perRow wide.
    for (int c = 0; c < kMaxPerRow; ++c)
        m_grid->setColumnStretch(c, c < perRow ? 1 : 0);
    // Filled row by row: at 3 a row, tile 7 goes to row 2, column 1, both counted from 0.
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        m_grid->addWidget(m_tiles.at(i), int(i / perRow), int(i % perRow));
    m_perRow = perRow;
}

} // namespace zantiro

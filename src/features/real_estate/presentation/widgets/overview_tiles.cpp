/*
 * Builds the cards, figures, ring and activity lines of an overview out of plain labels and a few
 * painted widgets. Each tile lays itself out once in its constructor from the values it is given
 * and has no way to be refilled, so new data needs a new tile. Shared helpers give the labels
 * their type and colour and the icons their tinted disc. What depends on the final size is worked
 * out later: the key figure refits its type on each resize, and the bar and the ring are computed
 * when painted.
 */
#include "features/real_estate/presentation/widgets/overview_tiles.h"

#include "common/dates/day_text.h"
#include "common/widgets/kit/color_bar.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/tap_area.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace zantiro {

using namespace real_estate_ui;

namespace {

// A one-line figure that never cuts: its type gets smaller until it fits the width it is given.
class FittedLabel final : public QLabel {
public:
    FittedLabel(const QString& text, int pixelSize, QWidget* parent)
        : QLabel(text, parent)
        , m_largest(pixelSize)
    {
        // The width policy ignores the text's own width, so a long figure cannot widen its tile;
        // the layout decides the width and the type follows it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        fit(width());
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // A new height alone leads to the same size and height again, so the fixed height set by
        // fit() does not keep triggering resizes.
        QLabel::resizeEvent(event);
        fit(event->size().width());
    }

private:
    // Starts from the largest size on each call, so the type grows back when the tile widens. It
    // steps down one pixel at a time and stops at 10 whatever the room: a 20 px text measuring 120
    // in a room of 100 tries 19, 18 and so on until the advance is 100 or less. A room of 0,
    // before any layout, keeps the largest size.
    void fit(int room)
    {
        QFont f = font();
        int size = m_largest;
        f.setPixelSize(size);
        while (size > 10 && room > 0 && QFontMetrics(f).horizontalAdvance(text()) > room) {
            --size;
            f.setPixelSize(size);
        }
        setFont(f);
        // The height follows the size just chosen, with 2 pixels to spare, because the vertical
        // policy is fixed.
        setFixedHeight(QFontMetrics(f).height() + 2);
    }

    int m_largest;
};

QLabel* plainLabel(const QString& text, QWidget* parent, int pixelSize, const QColor& color, int weight)
{
    auto* label = new QLabel(text, parent);
    // Wrapping is the default here; callers that need a single line turn it off on the label
    // returned.
    label->setWordWrap(true);
    setTextLook(label, pixelSize, QFont::Weight(weight), color);
    return label;
}

// A thin bar on the pale track, filled to its share from the start of the line in the figure's
// colour. Painted: the colour is the figure's own.
class FillBar final : public QWidget {
public:
    FillBar(double share, const QColor& fill, QWidget* parent)
        : QWidget(parent)
        , m_share(share)
        , m_fill(fill)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const qreal radius = height() / 2.0;
        painter.setBrush(kPaleGrey);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        // An empty share leaves the bare track, with no rounded sliver at its start.
        if (m_share <= 0)
            return;
        // Adding 0.5 before the cut to int rounds to the nearest pixel: a width of 101 at 0.5
        // gives 51. The rectangle is laid out left to right and mirrored afterwards, so in a
        // right-to-left layout 30 pixels of 100 start at x = 70.
        const QRect filled(0, 0, int(width() * m_share + 0.5), height());
        painter.setBrush(m_fill);
        painter.drawRoundedRect(
            QRectF(QStyle::visualRect(layoutDirection(), rect(), filled)), radius, radius);
    }

private:
    double m_share;
    QColor m_fill;
};

} // namespace

QWidget* tintedDisc(const QString& icon, const QColor& color, int side, int glyph, QWidget* parent)
{
    auto* disc = new ColorBar(kit::tint(color, 0.12), side / 2, parent);
    disc->setFixedSize(side, side);
    // The layout without margins centres the glyph in the whole disc; `glyph` is the pixmap's side
    // and should stay below `side` for the tint to show around it.
    auto* centre = new QVBoxLayout(disc);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* mark = new QLabel(disc);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(kit::icon(icon, color).pixmap(glyph, glyph));
    centre->addWidget(mark);
    return disc;
}

void styleOverviewCard(QFrame* frame, const QString& objectName)
{
    frame->setObjectName(objectName);
    setRole(frame, Role::panel);
}

QFrame* overviewCard(const QString& objectName, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    styleOverviewCard(frame, objectName);
    return frame;
}

QLabel* overviewTitle(const QString& text, QWidget* parent)
{
    QLabel* label = plainLabel(text, parent, 15, kInk, QFont::Bold);
    label->setObjectName(QStringLiteral("overview_card_title"));
    return label;
}

KpiTile::KpiTile(Params params, QWidget* parent)
    : QFrame(parent)
    , m_params(std::move(params))
{
    // The parameters have been moved into m_params, so the body reads from there and not from
    // `params`.
    setObjectName(QStringLiteral("kpi_tile"));
    setRole(this, Role::panel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    QLabel* label = plainLabel(m_params.label, this, 12, kGrey, QFont::Normal);
    label->setObjectName(QStringLiteral("kpi_label"));
    column->addWidget(label);
    // Without a colour the value and the detail fall back to the ink, while the bar further down
    // falls back to the theme's primary colour.
    const QColor color = m_params.color.value_or(kInk);
    auto* value = new FittedLabel(m_params.value, 20, this);
    value->setObjectName(QStringLiteral("kpi_value"));
    // fit() starts from the label's current font and changes its pixel size alone, so the weight
    // set here survives the later refits.
    QFont bold = value->font();
    bold.setWeight(QFont::ExtraBold);
    value->setFont(bold);
    setInk(value, color);
    column->addWidget(value);
    if (m_params.detail) {
        QLabel* detail = plainLabel(*m_params.detail, this, 12, color, QFont::DemiBold);
        detail->setObjectName(QStringLiteral("kpi_detail"));
        column->addWidget(detail);
    }
    if (m_params.progress) {
        // Clamped the same way as in barFill(), so that the share reported is the share painted:
        // 1.3 gives a full bar and -0.2 an empty one.
        auto* bar = new FillBar(std::clamp(*m_params.progress, 0.0, 1.0),
            m_params.color.value_or(AppTheme::colors().primary), this);
        bar->setObjectName(QStringLiteral("kpi_bar"));
        bar->setFixedHeight(6);
        column->addWidget(bar);
    }
    // Takes the spare height, so the contents stay at the top when the tile is stretched to match
    // a taller neighbour.
    column->addStretch(1);
}

std::optional<double> KpiTile::barFill() const
{
    if (!m_params.progress)
        return std::nullopt;
    return std::clamp(*m_params.progress, 0.0, 1.0);
}

MiniStatCard::MiniStatCard(Params params, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("mini_stat_card"));
    setRole(this, Role::panel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(tintedDisc(params.icon, params.color, 34, 18, this));
    QLabel* title = plainLabel(params.title, this, 14, kInk, QFont::Bold);
    title->setObjectName(QStringLiteral("mini_stat_title"));
    head->addWidget(title, 1);
    column->addLayout(head);
    // The const view keeps the loop from detaching the shared list.
    for (const MiniStatRow& row : std::as_const(params.rows)) {
        auto* line = new QHBoxLayout;
        QLabel* label = plainLabel(row.label, this, 12, kGrey, QFont::Normal);
        label->setObjectName(QStringLiteral("mini_stat_label"));
        QLabel* value = plainLabel(row.value, this, 13, kInk, QFont::Bold);
        value->setObjectName(QStringLiteral("mini_stat_value"));
        // The value stays on one line at its natural width, and the label, which has the stretch,
        // wraps in what is left.
        value->setWordWrap(false);
        value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        line->addWidget(label, 1);
        line->addWidget(value);
        column->addLayout(line);
    }
    // Pushes the link to the bottom edge, which lines the links up on cards of equal height with
    // different numbers of rows.
    column->addStretch(1);
    // Just the callback is moved out of `params`; the link's label is still read below.
    auto* link = new TapArea(std::move(params.onTap), this);
    link->setObjectName(QStringLiteral("mini_stat_link"));
    // The link can be reached by keyboard as well as by pointer. Its text sits in a child label,
    // so the accessible name is set on the area itself.
    link->setFocusPolicy(Qt::StrongFocus);
    link->setCursor(Qt::PointingHandCursor);
    link->setAccessibleName(params.linkLabel);
    auto* linkRow = new QHBoxLayout(link);
    linkRow->setContentsMargins(0, 0, 0, 0);
    linkRow->setSpacing(4);
    const QColor primary = AppTheme::colors().primary;
    QLabel* linkText = plainLabel(params.linkLabel, link, 12, primary, QFont::DemiBold);
    linkText->setObjectName(QStringLiteral("mini_stat_link_text"));
    auto* arrow = new QLabel(link);
    // It points on, where reading goes: left in Arabic.
    const QString onward
        = QGuiApplication::isRightToLeft() ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right");
    arrow->setPixmap(kit::icon(onward, primary).pixmap(16, 16));
    linkRow->addWidget(linkText, 1);
    linkRow->addWidget(arrow);
    column->addWidget(link);
}

ProgressRing::ProgressRing(int percent, QWidget* parent)
    : QWidget(parent)
    , m_percent(std::clamp(percent, 0, 100))
{
    setObjectName(QStringLiteral("progress_ring"));
    setFixedSize(140, 140);
    // Relies on m_percent being clamped already: 130 is announced, written and drawn as 100%.
    setAccessibleName(centreText());
}

void ProgressRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr int kStroke = 12;
    // The pen is centred on the outline, so the ring is inset by half the stroke to keep its outer
    // edge inside the widget: 140 across leaves an ellipse of 128.
    const QRectF ring = QRectF(rect()).adjusted(kStroke / 2.0, kStroke / 2.0, -kStroke / 2.0, -kStroke / 2.0);
    painter.setPen(QPen(kPaleGrey, kStroke));
    painter.drawEllipse(ring);
    QPen filled(kBlue, kStroke);
    filled.setCapStyle(Qt::RoundCap);
    painter.setPen(filled);
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. 90 * 16 starts
    // at the top and the negative span runs clockwise: 25 % gives -1440, a quarter turn. At 0 the
    // arc is skipped, so no round cap shows on the empty track.
    if (m_percent > 0)
        painter.drawArc(ring, 90 * 16, -int(360 * 16 * m_percent / 100.0));
    QFont f = font();
    f.setPixelSize(24);
    f.setWeight(QFont::ExtraBold);
    painter.setFont(f);
    painter.setPen(kInk);
    painter.drawText(rect(), Qt::AlignCenter, centreText());
}

// Codes are matched exactly, case included, and an unknown one still gets an icon. A new code
// needs a branch here and in colorOf(), or it shows with the fallback of one of them.
QString ActivityTile::iconOf(const QString& type)
{
    if (type == u"UNITE")
        return QStringLiteral("domain");
    if (type == u"PAIEMENT")
        return QStringLiteral("payments");
    if (type == u"DOCUMENT")
        return QStringLiteral("description");
    if (type == u"COUT")
        return QStringLiteral("shopping_cart");
    return QStringLiteral("apartment");
}

QColor ActivityTile::colorOf(const QString& type)
{
    if (type == u"UNITE")
        return kBlue;
    if (type == u"PAIEMENT")
        return kGreen;
    if (type == u"DOCUMENT")
        return kViolet;
    if (type == u"COUT")
        return kAmber;
    return kGrey;
}

ActivityTile::ActivityTile(const RealEstateActivity& activity, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activity_tile"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(10);
    const QColor color = colorOf(activity.type);
    QWidget* icon = tintedDisc(iconOf(activity.type), color, 30, 16, this);
    icon->setObjectName(QStringLiteral("activity_icon"));
    // The name and colour are kept as properties because the pixmap drawn from them can no longer
    // tell them.
    icon->setProperty("iconName", iconOf(activity.type));
    icon->setProperty("iconColor", color);
    row->addWidget(icon, 0, Qt::AlignTop);
    QLabel* date = plainLabel(DayText::slashedWithTime(activity.date), this, 12, kGrey, QFont::Normal);
    date->setObjectName(QStringLiteral("activity_date"));
    date->setWordWrap(false);
    // A fixed width makes the descriptions start at the same place from one tile to the next.
    date->setFixedWidth(130);
    row->addWidget(date, 0, Qt::AlignTop);
    QLabel* description = plainLabel(activity.description, this, 13, kInk, QFont::Normal);
    description->setObjectName(QStringLiteral("activity_description"));
    row->addWidget(description, 1, Qt::AlignTop);
    // Without a user no label is added, and the description takes the room.
    if (activity.user) {
        QLabel* user = plainLabel(*activity.user, this, 12, kGrey, QFont::DemiBold);
        user->setObjectName(QStringLiteral("activity_user"));
        user->setWordWrap(false);
        row->addWidget(user, 0, Qt::AlignTop);
    }
}

} // namespace zantiro

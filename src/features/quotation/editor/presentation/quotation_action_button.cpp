/*
 * Builds a push button from a status control, which decides its look, icon, enabled state and
 * whether a progress ring replaces the icon. The constructor settles all of that once; only the
 * ring's position is worked out later, on each show and resize, because it depends on the button's
 * size.
 */
#include "features/quotation/editor/presentation/quotation_action_button.h"

#include "common/widgets/circular_progress_indicator.h"
#include "core/theme/app_theme.h"

#include <QFontMetrics>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>

namespace zantiro {

namespace {

// Size of both the icon and the ring, so the transparent icon keeps exactly the room the ring
// covers.
constexpr int kRing = 16;
QIcon blank()
{
    QPixmap pixmap(kRing, kRing);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

} // namespace

QuotationActionButton::QuotationActionButton(const QuotationStatusControl& control, QWidget* parent)
    : QPushButton(control.label, parent)
    , m_control(control)
{
    using Kind = QuotationStatusControl::Kind;
    const AppColors& colors = AppTheme::colors();
    // The colour for a filled button; the other kinds replace it.
    QColor iconColor = colors.onPrimary;
    switch (control.kind) {
    case Kind::filled:
        break;
    case Kind::outlined:
        setProperty("variant", QStringLiteral("outlined"));
        iconColor = control.danger ? AppTheme::toneColor(Tone::danger) : colors.primary;
        if (control.danger)
            setTone(this, Tone::danger);
        break;
    case Kind::chip:
        // A step already taken reads as a green pill.
        iconColor = AppTheme::toneColor(Tone::success);
        setFlat(true);
        // A chip only shows a state, so neither Tab nor a click gives it the focus.
        setFocusPolicy(Qt::NoFocus);
        setRole(this, Role::chip);
        setTone(this, Tone::success);
        break;
    }
    m_icon = AppIcons::icon(control.icon, iconColor);
    setIconSize(QSize(kRing, kRing));
    setEnabled(control.enabled);
    if (control.ring) {
        setIcon(blank());
        // The button is the ring's parent and deletes it.
        m_ring = new CircularProgressIndicator(this);
        m_ring->setObjectName(QStringLiteral("actionRing"));
        m_ring->setDiameter(kRing);
        m_ring->setStrokeWidth(2);
        m_ring->setColor(colors.primary); // the button is disabled, on grey, while it runs
        m_ring->setFixedSize(kRing, kRing);
        // Clicks on the ring fall through to the button beneath.
        m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    } else {
        setIcon(m_icon);
    }
}

// Asks isHidden, not isVisible, so the answer is right even before the window is shown.
bool QuotationActionButton::isRingShown() const { return m_ring && !m_ring->isHidden(); }

// Where the style draws the icon: centred with the text inside the contents.
void QuotationActionButton::placeRing()
{
    if (!m_ring)
        return;
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // Ring, a gap of 4 and the text. With a text of 40 the group is 60 wide, so contents centred
    // at 60 put the ring at x 30.
    const int groupWidth = kRing + 4 + textWidth;
    const int x = contents.center().x() - groupWidth / 2;
    // Right to left, the position is mirrored: in a button 120 wide, 30 becomes 120 - 30 - 16 =
    // 74.
    m_ring->move(isRightToLeft() ? width() - x - kRing : x, (height() - kRing) / 2);
}

void QuotationActionButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    placeRing();
}

void QuotationActionButton::showEvent(QShowEvent* event)
{
    QPushButton::showEvent(event);
    placeRing();
}

} // namespace zantiro

/*
 * Draws the account button in two shapes and opens its menu. The compact flag and the stored texts
 * decide sizeHint(), and a setter that changes them fixes the widget to the new size and repaints
 * it. A click builds a new QMenu whose entries are widget actions carrying a string value. The row
 * widget triggers its action, the action closes the menu, and the menu's triggered signal picks
 * the callback by that value.
 */
#include "features/home/presentation/responsive_account_menu_button.h"

#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/bounded_text.h"
#include "core/ui/focus_ring.h"
#include "core/util/assets.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QWidgetAction>

namespace zantiro {

namespace {

constexpr int kCircle = 42;
constexpr int kPillMaxWidth = 240;
constexpr int kPillHeight = 42;

// The lambda runs at the first call only, so the picture is decoded once and shared by later
// paints. ensureAssets() has to come before the resource path is read.
const QPixmap& avatar()
{
    static const QPixmap picture = [] {
        ensureAssets();
        return QPixmap(QStringLiteral(":/assets/images/profile.png"));
    }();
    return picture;
}

void drawAvatar(QPainter& painter, const QRect& circle)
{
    QPainterPath clip;
    clip.addEllipse(QRectF(circle));
    // The clip lives between save() and restore(), so what the caller paints next is not cut to
    // the circle.
    painter.save();
    painter.setClipPath(clip);
    painter.drawPixmap(circle, avatar());
    painter.restore();
}

// One entry: the icon, a gap, the label; a danger entry in the error colour. A click triggers the
// entry's action, which closes the menu.
class AccountPopupItem : public QWidget {
public:
    // The object name is read from the action's data, so the data must be set before this row is
    // built.
    AccountPopupItem(QWidgetAction* action, const QString& icon, const QString& label, bool danger)
        : m_action(action)
    {
        const AppColors& c = AppTheme::colors();
        const QColor color = danger ? c.error : c.topBarText;
        setObjectName(QStringLiteral("accountMenuItem-") + action->data().toString());
        setMouseTracking(true);
        // With WA_Hover the row is repainted when the pointer enters or leaves; paintEvent()
        // relies on that, as it draws the tint by underMouse().
        setAttribute(Qt::WA_Hover);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 24, 10);
        row->setSpacing(12);
        auto* glyph = new QLabel(this);
        glyph->setPixmap(MaterialIcons::icon(icon, color).pixmap(QSize(20, 20)));
        row->addWidget(glyph);
        auto* text = new QLabel(label, this);
        text->setObjectName(QStringLiteral("accountMenuItemText"));
        setTone(text, danger ? Tone::danger : Tone::neutral);
        row->addWidget(text, 1);
    }

protected:
    // The row covers the menu's own entry and takes the mouse, so it has to trigger the action
    // itself.
    void mouseReleaseEvent(QMouseEvent*) override { m_action->trigger(); }
    void paintEvent(QPaintEvent*) override
    {
        if (!underMouse())
            return;
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::colors().menuHoverTint);
    }

private:
    // Not owned. The action owns this row as its default widget, so the pointer stays valid as
    // long as the row lives.
    QWidgetAction* m_action;
};

// The action is a child of the menu and goes with it. Its data is set before the row is created,
// because the row's name is built from it.
QWidgetAction* accountPopupItem(
    QMenu* menu, const QString& value, const QString& icon, const QString& label, bool danger)
{
    auto* action = new QWidgetAction(menu);
    action->setData(value);
    action->setText(label);
    action->setDefaultWidget(new AccountPopupItem(action, icon, label, danger));
    // A triggered widget action does not close its menu by itself.
    QObject::connect(action, &QAction::triggered, menu, &QMenu::close);
    return action;
}

} // namespace

ResponsiveAccountMenuButton::ResponsiveAccountMenuButton(Config config, QWidget* parent)
    : QAbstractButton(parent)
    , m_config(std::move(config))
{
    setObjectName(QStringLiteral("accountMenuButton"));
    setToolTip(QStringLiteral("Compte"));
    setAccessibleName(QStringLiteral("Compte"));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &ResponsiveAccountMenuButton::showMenu);
    setFixedSize(sizeHint());
}

void ResponsiveAccountMenuButton::setUser(const QString& username, const QString& companyName)
{
    // Measured at every layout and paint: only a bounded prefix of what the server sent.
    m_config.username = boundedText(username);
    m_config.companyName = boundedText(companyName);
    setFixedSize(sizeHint());
    update();
}

// The same mode again costs neither a new layout nor a repaint, so this can be called at every
// resize of the bar.
void ResponsiveAccountMenuButton::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    setFixedSize(sizeHint());
    update();
}

QSize ResponsiveAccountMenuButton::sizeHint() const
{
    if (m_compact)
        return QSize(kCircle, kCircle);
    // The name is painted bold, so it is measured bold; the regular metrics would come out too
    // narrow for it.
    QFont bold = font();
    bold.setBold(true);
    const int text = qMax(QFontMetrics(bold).horizontalAdvance(m_config.username),
        QFontMetrics(font()).horizontalAdvance(m_config.companyName.trimmed()));
    // From the leading edge: 8 margin, 28 avatar, 8 gap, the text, 8 gap, 16 for the arrow, 10
    // margin, which is 78 px around the text. A text of 100 px gives a pill of 178; from 162 px on
    // the width stays at 240 and the paint elides the text.
    return QSize(qMin(kPillMaxWidth, 8 + 28 + 8 + text + 8 + 16 + 10), kPillHeight);
}

QMenu* ResponsiveAccountMenuButton::popupMenu() const
{
    // Looked up by name among the children, so no stored pointer can dangle once the menu has
    // deleted itself; null when there is none.
    return findChild<QMenu*>(QStringLiteral("accountMenu"));
}

void ResponsiveAccountMenuButton::paintEvent(QPaintEvent*)
{
    const AppColors& c = AppTheme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_compact) {
        // One pixel in on each side keeps the border inside the widget. The 42 px button thus has
        // a 40 px circle, and the avatar, 3 px further in, is 34 px wide.
        const QRect circle = rect().adjusted(1, 1, -1, -1);
        painter.setPen(QPen(c.shellBorder, 1));
        painter.setBrush(c.surface);
        painter.drawEllipse(circle);
        drawAvatar(painter, circle.adjusted(3, 3, -3, -3));
        if (hasFocus())
            paintFocusRing(painter, QRectF(rect()), height() / 2.0);
        return;
    }
    // Half a pixel in, so the 1 px pen covers whole pixels and the border is neither blurred nor
    // cut at the edge.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(c.shellBorder, 1));
    painter.setBrush(c.shellBackground);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    // Laid out from the leading edge, mirrored right to left.
    const auto visual
        = [this](const QRect& leading) { return QStyle::visualRect(layoutDirection(), rect(), leading); };
    const Qt::Alignment leadingText
        = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter);
    drawAvatar(painter, visual(QRect(8, (height() - 28) / 2, 28, 28)));

    const int textX = 8 + 28 + 8;
    // What the avatar side (44 px) and the arrow side (30 px) leave: 166 px in a pill of 240. Both
    // texts are elided to this width.
    const int textWidth = width() - textX - 8 - 16 - 6;
    const QString company = m_config.companyName.trimmed();
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(13);
    painter.setFont(bold);
    painter.setPen(c.topBarText);
    const QFontMetrics boldMetrics(bold);
    // A name alone is centred in the height; with a company it starts 5 px from the top and the
    // company follows right below it.
    const int nameY = company.isEmpty() ? (height() - boldMetrics.height()) / 2 : 5;
    painter.drawText(visual(QRect(textX, nameY, textWidth, boldMetrics.height())), leadingText,
        boldMetrics.elidedText(m_config.username, Qt::ElideRight, textWidth));
    if (!company.isEmpty()) {
        QFont small = font();
        small.setPixelSize(11);
        painter.setFont(small);
        painter.setPen(c.menuMuted);
        const QFontMetrics smallMetrics(small);
        painter.drawText(visual(QRect(textX, nameY + boldMetrics.height(), textWidth, smallMetrics.height())),
            leadingText, smallMetrics.elidedText(company, Qt::ElideRight, textWidth));
    }
    MaterialIcons::icon(QStringLiteral("arrow_drop_down"), c.menuMuted)
        .paint(&painter, visual(QRect(width() - 8 - 18, (height() - 18) / 2, 18, 18)));
    if (hasFocus())
        paintFocusRing(painter, QRectF(rect()), height() / 2.0);
}

void ResponsiveAccountMenuButton::showMenu()
{
    // At most one menu should remain, so an earlier one is dropped. deleteLater() leaves this to
    // the event loop, so a menu still handling an event is not destroyed under it.
    if (QMenu* open = popupMenu())
        open->deleteLater();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("accountMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(accountPopupItem(
        menu, QStringLiteral("profile"), QStringLiteral("person_outline"), m_config.profileLabel, false));
    menu->addSeparator();
    menu->addAction(accountPopupItem(
        menu, QStringLiteral("logout"), QStringLiteral("logout"), m_config.logoutLabel, true));
    // The button is the connection's context: a pick after it has gone reaches nothing.
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        // The values are those given to accountPopupItem() above: a new entry needs a value there
        // and a branch here. An empty callback is skipped, since calling an empty std::function
        // throws.
        const QString value = action->data().toString();
        if (value == QStringLiteral("profile") && m_config.onProfile)
            m_config.onProfile();
        else if (value == QStringLiteral("logout") && m_config.onLogout)
            m_config.onLogout();
    });
    // popup() returns at once; the choice arrives later through the signal connected above, so
    // that connection has to be made first.
    menu->popup(mapToGlobal(QPoint(0, height() + 8)));
}

} // namespace zantiro

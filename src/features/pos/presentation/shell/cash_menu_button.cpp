/*
 * A tool button whose menu follows the cash session. A change of state refreshes the tooltip, the
 * text and icon of the wide form, and the menu's entries; a chosen entry's string is then matched
 * to one of the three callbacks. Choosing an entry does not change the state by itself: the owner
 * must report the new state through setCashOpen.
 */
#include "features/pos/presentation/shell/cash_menu_button.h"

#include "common/widgets/ui_locale.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"

#include <QMenu>

namespace zantiro {

// m_open starts as the opposite of cashOpen so that the setCashOpen call closing the constructor
// gets past its equality check. With cashOpen true, m_open is false, the two differ, and the
// tooltip, face and menu are filled. Started equal, the button would stay blank with an empty
// menu.
CashMenuButton::CashMenuButton(bool cashOpen, bool compact, Actions actions, QWidget* parent)
    : QToolButton(parent)
    , m_open(!cashOpen)
    , m_compact(compact)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("pos-cash-menu"));
    setPopupMode(QToolButton::InstantPopup);
    setMenu(new QMenu(this));
    if (compact) {
        setFixedSize(48, 48);
        setIconSize(QSize(24, 24));
        setIcon(MaterialIcons::icon(QStringLiteral("point_of_sale"), AppTheme::colors().textPrimary));
    } else {
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The theme's drop-down button: room for its arrow beside the text, which it would cover,
        // on the side the direction puts it.
        setRole(this, Role::dropDown);
        followLayoutDirection(this, [this] {
            setProperty("mirrored", isRightToLeft());
            AppTheme::repolish(this);
        });
    }
    setCashOpen(cashOpen);
}

void CashMenuButton::setCashOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    setToolTip(open ? QStringLiteral("Caisse ouverte") : QStringLiteral("Caisse fermée"));
    if (!m_compact) {
        setText(open ? QStringLiteral("Caisse: ouverte") : QStringLiteral("Caisse: fermée"));
        setIcon(open ? AppIcons::icon(AppIcon::check, AppTheme::colors().success)
                     : AppIcons::icon(AppIcon::close, AppTheme::colors().error));
    }
    fill();
}

void CashMenuButton::fill()
{
    QMenu* entries = menu();
    // The old actions belong to the menu, so clearing it deletes them, and their connections go
    // with them.
    entries->clear();
    const auto add = [this, entries](const QString& text, const QString& value, const QString& icon) {
        QAction* action = entries->addAction(MaterialIcons::icon(icon, AppTheme::colors().textPrimary), text);
        action->setData(value);
        connect(action, &QAction::triggered, this, [this, value] { choose(value); });
    };
    if (!m_open) {
        add(QStringLiteral("Ouvrir la caisse"), QStringLiteral("open"), QStringLiteral("lock_open"));
        return;
    }
    add(QStringLiteral("Prévisualiser (attendus)"), QStringLiteral("preview"), QStringLiteral("visibility"));
    add(QStringLiteral("Clôturer la caisse"), QStringLiteral("close"), QStringLiteral("lock"));
}

void CashMenuButton::choose(const QString& value)
{
    // A value other than "open" and "preview" falls to the close action. A callback that was not
    // given is skipped.
    const std::function<void()>& action = value == u"open" ? m_actions.open
        : value == u"preview"                              ? m_actions.preview
                                                           : m_actions.close;
    if (action)
        action();
}

} // namespace zantiro

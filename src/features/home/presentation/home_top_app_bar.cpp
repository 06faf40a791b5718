/*
 * Lays out the shell's top bar and turns clicks into the callbacks given at construction. The
 * constructor creates the buttons and labels once; setState() then rewrites what depends on the
 * shell, namely the menu button's icon and wording, the company name and whether the reload button
 * shows. The bar holds no copy of that state, so the shell has to call setState() again after a
 * change. The account button comes separately, through setAccountButton().
 */
#include "features/home/presentation/home_top_app_bar.h"

#include "common/widgets/kit/icon_tile.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/bounded_text.h"
#include "core/ui/focus_ring.h"
#include "features/dashboard/presentation/public/top_bar_buttons.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace zantiro {

namespace {

// The bar's plain buttons look like its badge buttons, without a count.
QToolButton* iconButton(
    const QString& objectName, const QString& icon, const QString& tooltip, QWidget* parent)
{
    auto* button = new BadgeIconButton(icon, tooltip, parent);
    button->setObjectName(objectName);
    return button;
}

// Hands the company label back through the reference, so that setState() can fill it later. The
// title beside it is fixed.
QWidget* titleBlock(ElidedTextLabel*& company, QWidget* parent)
{
    const AppColors& c = AppTheme::colors();
    auto* block = new QWidget(parent);
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The primary colour at 10 % behind the shop's glyph.
    row->addWidget(new IconTile(QStringLiteral("storefront"), c.primary, 32, 20, 0.10, block));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* title = new ElidedTextLabel(block);
    title->setFullText(QStringLiteral("Zantiro ERP"));
    title->setObjectName(QStringLiteral("shellTitle"));
    texts->addWidget(title);
    company = new ElidedTextLabel(block);
    company->setObjectName(QStringLiteral("shellCompanyName"));
    setRole(company, Role::caption);
    texts->addWidget(company);
    row->addLayout(texts, 1);
    return block;
}

} // namespace

HomeTopAppBar::HomeTopAppBar(ProviderContainer& container, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("homeTopAppBar")); // drawn by the theme's rules for the shell
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(52);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(8, 0, 12, 0);
    m_row->setSpacing(4);

    // The tooltip is left empty because it depends on the mode and is set by setState().
    m_menuButton = iconButton(QStringLiteral("shellMenuButton"), QStringLiteral("menu"), QString(), this);
    connect(m_menuButton, &QToolButton::clicked, this, [this] {
        if (m_actions.onMenu)
            m_actions.onMenu();
    });
    m_row->addWidget(m_menuButton);
    m_row->addSpacing(6);
    // The title block alone has a stretch factor, so it takes the spare width and pushes the
    // buttons after it to the trailing edge.
    m_row->addWidget(titleBlock(m_company, this), 1);

    m_reload = iconButton(QStringLiteral("reloadModulesButton"), QStringLiteral("refresh"),
        QStringLiteral("Recharger les modules"), this);
    connect(m_reload, &QToolButton::clicked, this, [this] {
        if (m_actions.onReload)
            m_actions.onReload();
    });
    m_row->addWidget(m_reload);
    // Taken from m_actions, since the constructor's parameter has already been moved from.
    m_row->addWidget(new FeatureAnnouncementIconButton(container, m_actions.navigate, this));
    m_row->addWidget(
        new NotificationBellButton(container, m_actions.openReminders, this, m_actions.canOpenReminders));
}

// In medium mode the icon stays the same and the wording follows the overlay. In expanded mode
// both follow the sidebar, and in the remaining cases the button offers to open the menu.
void HomeTopAppBar::setState(const HomeTopAppBarState& state)
{
    QString icon = QStringLiteral("menu");
    QString tooltip = QStringLiteral("Ouvrir le menu");
    if (state.mode == AppLayoutMode::medium && state.overlayOpen) {
        tooltip = QStringLiteral("Fermer le menu");
    } else if (state.mode == AppLayoutMode::expanded) {
        // The arrow points to the edge the menu folds towards: the right one, right to left.
        const bool towardsLeft = state.sidebarExpanded == (layoutDirection() == Qt::LeftToRight);
        // Left to right, an expanded sidebar gives the left arrow and a folded one the right
        // arrow. Right to left, both are swapped.
        icon = towardsLeft ? QStringLiteral("keyboard_double_arrow_left")
                           : QStringLiteral("keyboard_double_arrow_right");
        tooltip
            = state.sidebarExpanded ? QStringLiteral("Réduire le menu") : QStringLiteral("Déplier le menu");
    }
    m_menuButton->setIcon(MaterialIcons::icon(icon, AppTheme::colors().topBarText));
    m_menuButton->setToolTip(tooltip);
    // The button shows no text, so the tooltip's words also serve as its name for screen readers.
    m_menuButton->setAccessibleName(tooltip);
    m_company->setFullText(state.companyName);
    // A hidden label takes no height, which leaves the title centred alone when there is no
    // company name.
    m_company->setVisible(!state.companyName.isEmpty());
    m_reload->setVisible(state.canManageSettings);
}

// The bar owns the button and deletes the previous one first, so the caller passes a new button,
// or null to leave the place empty. Deleting a widget also takes it out of the layout.
void HomeTopAppBar::setAccountButton(QWidget* button)
{
    delete m_account;
    m_account = button;
    if (button) {
        button->setParent(this);
        m_row->addWidget(button);
    }
}

} // namespace zantiro

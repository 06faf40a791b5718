/*
 * Draws the controls at the end of a row: a view button and a menu button. The widget keeps its
 * own copies of the order and the rights, and asks receiptOrderMenu for the entries each time the
 * menu opens. A chosen entry goes back to the owner through the callback given at construction, so
 * nothing is carried out here. Refused entries stay in the menu, disabled, with a label that may
 * wrap.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_row_actions.h"

#include "common/widgets/icon_tool_button.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QWidgetAction>

#include <utility>

namespace zantiro {

namespace {

// Beyond it, a refused entry's reason reads on lines of its own rather than widening the menu.
constexpr int kMenuTextWidth = 320;

// An entry of the row menu; a disabled one with a long label (why it is refused) wraps it.
QAction* addEntry(QMenu* menu, const QIcon& icon, const QString& label, bool enabled)
{
    // Only an entry both disabled and too wide gets the wrapped form: a refused label of 320 px
    // stays an ordinary entry, one of 321 px is wrapped, and an enabled one is ordinary at any
    // width.
    if (enabled || menu->fontMetrics().horizontalAdvance(label) <= kMenuTextWidth) {
        QAction* action = menu->addAction(icon, label);
        action->setEnabled(enabled);
        return action;
    }
    auto* entry = new QWidgetAction(menu);
    // The box below does the drawing, but the action still carries its text and icon for code that
    // reads them from the menu.
    entry->setText(label);
    entry->setIcon(icon);
    auto* box = new QWidget(menu);
    box->setMinimumHeight(48);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 6, 20, 6);
    row->setSpacing(12);
    auto* glyph = new QLabel(box);
    // A plain label does not grey its pixmap by itself as a menu entry does, so the disabled look
    // is asked for here.
    glyph->setPixmap(icon.pixmap(20, 20, QIcon::Disabled));
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    auto* text = new QLabel(label, box);
    text->setWordWrap(true);
    text->setFixedWidth(kMenuTextWidth);
    row->addWidget(text, 1);
    // The action takes ownership of the box.
    entry->setDefaultWidget(box);
    entry->setEnabled(false);
    menu->addAction(entry);
    return entry;
}

QString iconOf(ReceiptOrderAction action)
{
    switch (action) {
    case ReceiptOrderAction::pay:
        return QStringLiteral("payments");
    case ReceiptOrderAction::edit:
        return QStringLiteral("edit");
    case ReceiptOrderAction::correct:
        return QStringLiteral("description");
    case ReceiptOrderAction::correctPrices:
        return QStringLiteral("calculate");
    case ReceiptOrderAction::cancel:
        return QStringLiteral("close");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

QString nameOf(ReceiptOrderAction action)
{
    switch (action) {
    case ReceiptOrderAction::pay:
        return QStringLiteral("receipt_order_action_pay");
    case ReceiptOrderAction::edit:
        return QStringLiteral("receipt_order_action_edit");
    case ReceiptOrderAction::correct:
        return QStringLiteral("receipt_order_action_correct");
    case ReceiptOrderAction::correctPrices:
        return QStringLiteral("receipt_order_action_prices");
    case ReceiptOrderAction::cancel:
        return QStringLiteral("receipt_order_action_cancel");
    }
    return {};
}

} // namespace

// Both callbacks are called without a check, so neither may be empty. The view callback lives only
// in its connection; the action callback is a member because each menu needs it.
ReceiptOrderRowActions::ReceiptOrderRowActions(Achat order, ReceiptOrderRights rights,
    std::function<void()> onView, std::function<void(ReceiptOrderAction)> onAction, QWidget* parent)
    : QWidget(parent)
    , m_order(std::move(order))
    , m_rights(rights)
    , m_onAction(std::move(onAction))
{
    setObjectName(QStringLiteral("receipt_order_row_actions"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_view = new QPushButton(AppIcons::icon(AppIcon::visibility), QStringLiteral("Voir"), this);
    m_view->setObjectName(QStringLiteral("receipt_order_row_view"));
    m_view->setProperty("variant", QStringLiteral("outlined"));
    setRole(m_view, Role::denseButton);
    m_view->setFixedHeight(32);
    connect(m_view, &QPushButton::clicked, this, [run = std::move(onView)] { run(); });
    m_actions
        = iconToolButton(MaterialIcons::icon(QStringLiteral("more_vert"), AppTheme::colors().textSecondary),
            QStringLiteral("Actions"), QStringLiteral("receipt_order_row_menu"), this, 21);
    connect(m_actions, &QToolButton::clicked, this, [this] { openMenu(); });
    row->addStretch(1);
    row->addWidget(m_view);
    row->addWidget(m_actions);
}

// Returns at once, with the menu still open: popup() does not wait for a choice. The pointer is
// valid only until the menu closes.
QMenu* ReceiptOrderRowActions::openMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("receipt_order_actions_menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    setRole(menu, Role::rowMenu);
    const AppColors& c = AppTheme::colors();
    for (const ReceiptOrderMenuItem& item : receiptOrderMenu(m_order, m_rights)) {
        // Cancelling is set apart by a line before it, as paying is by a line after it.
        if (item.action == ReceiptOrderAction::cancel)
            menu->addSeparator();
        // The error colour is kept for a cancellation that can be chosen; a refused one looks like
        // the other entries.
        const QColor color
            = item.action == ReceiptOrderAction::cancel && item.enabled ? c.error : c.textSecondary;
        QAction* action
            = addEntry(menu, MaterialIcons::icon(iconOf(item.action), color), item.label, item.enabled);
        action->setObjectName(nameOf(item.action));
        // Copied because the item belongs to the loop's list, which is gone when the entry is
        // triggered.
        const ReceiptOrderAction chosen = item.action;
        connect(action, &QAction::triggered, this, [this, chosen] { m_onAction(chosen); });
        if (item.action == ReceiptOrderAction::pay)
            menu->addSeparator();
    }
    const bool rtl = m_actions->layoutDirection() == Qt::RightToLeft;
    // With a button 32 px wide, x is 32 - 180 = -148, so a menu 180 px wide ends flush with the
    // button's right edge. From right to left the anchor is the menu's right edge, 180 px from the
    // button's left.
    const QPoint anchor
        = rtl ? QPoint(180, m_actions->height()) : QPoint(m_actions->width() - 180, m_actions->height());
    menu->popup(m_actions->mapToGlobal(anchor));
    return menu;
}

} // namespace zantiro

/*
 * Builds the widgets that show supplier payments, either as one grid with a line per payment or as
 * a card for a single payment. Both use the same cell and status helpers, and both call a builder
 * to get the widget with the row's buttons. SupplierPaymentActions holds such buttons: it keeps
 * its own payment and the two rights, works out its menu anew at each opening and hands the chosen
 * action to a callback. Nothing here sorts the list or changes a payment; clicks are only reported
 * through callbacks.
 */
#include "features/purchase/supplier_payment/presentation/supplier_payment_rows.h"

#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <utility>

namespace zantiro {

using SupplierPaymentListRules::RowAction;

namespace {

// With no default case, a compiler can warn when RowAction gains a value; the empty return covers
// a value outside the three.
QString actionIcon(RowAction action)
{
    switch (action) {
    case RowAction::edit:
        return QStringLiteral("edit");
    case RowAction::validate:
        return QStringLiteral("check_circle_outline");
    case RowAction::cancel:
        return QStringLiteral("close");
    }
    return {};
}

// Object names are kept apart from the displayed labels, so a menu entry can be found whatever its
// text.
QString actionName(RowAction action)
{
    switch (action) {
    case RowAction::edit:
        return QStringLiteral("supplier_payment_action_edit");
    case RowAction::validate:
        return QStringLiteral("supplier_payment_action_validate");
    case RowAction::cancel:
        return QStringLiteral("supplier_payment_action_cancel");
    }
    return {};
}

// A cell at the start of its column in either direction, French text in an Arabic window too;
// `logical` AlignRight puts it at the end.
QLabel* cellText(
    const QString& text, QWidget* parent, bool bold = false, Qt::Alignment logical = Qt::AlignLeft)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("supplier_payment_cell"));
    // Lets the user select a code or an amount with the mouse and copy it.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    keepAlignedToLayout(label, logical | Qt::AlignVCenter);
    if (bold) {
        // The label's current font is copied and set back, so only the weight changes and not the
        // family or size.
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// The supplier's name as typed, "-" without one.
QString supplierText(const SupplierPayment& payment)
{
    // The emptiness check comes after shownField, so an absent name and one that it reduces to
    // nothing both give the dash.
    const QString name = shownField(payment.supplierName.value_or(QString()));
    return name.isEmpty() ? QStringLiteral("-") : name;
}

// Amounts read left to right with their digits aligned at the end of the column.
QLabel* amountCell(const QString& text, QWidget* parent)
{
    return cellText(text, parent, false, Qt::AlignRight);
}

// Joins label and value into one text, so a payment without a supplier name reads "Fournisseur :
// -".
QWidget* infoPill(const QString& label, const QString& value, const QColor& color, QWidget* parent)
{
    auto* pill = new StatusBadge(label + QStringLiteral(" : ") + value, color, parent);
    pill->setObjectName(QStringLiteral("supplier_payment_pill"));
    return pill;
}

QFrame* gridDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    setRole(line, Role::divider);
    return line;
}

} // namespace

// Viewing has its own button, while the other actions wait in the menu. Both callbacks must be
// callable, since they are run without a check for an empty std::function. onAction is kept as a
// member because each menu opened later needs it; onView lives only in the button's connection.
SupplierPaymentActions::SupplierPaymentActions(SupplierPayment payment, bool canCreate, bool canCancel,
    std::function<void()> onView, std::function<void(RowAction)> onAction, QWidget* parent)
    : QWidget(parent)
    , m_payment(std::move(payment))
    , m_canCreate(canCreate)
    , m_canCancel(canCancel)
    , m_onAction(std::move(onAction))
{
    setObjectName(QStringLiteral("supplier_payment_actions"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_view = new QPushButton(AppIcons::icon(AppIcon::visibility), QStringLiteral("Voir"), this);
    m_view->setObjectName(QStringLiteral("supplier_payment_view"));
    m_view->setProperty("variant", QStringLiteral("outlined"));
    setRole(m_view, Role::denseButton);
    m_view->setFixedHeight(32);
    connect(m_view, &QPushButton::clicked, this, [run = std::move(onView)] { run(); });
    m_actions
        = iconToolButton(MaterialIcons::icon(QStringLiteral("more_horiz"), AppTheme::colors().textSecondary),
            QStringLiteral("Actions"), QStringLiteral("supplier_payment_menu"), this, 21);
    connect(m_actions, &QToolButton::clicked, this, [this] { openMenu(); });
    row->addStretch(1);
    row->addWidget(m_view);
    row->addWidget(m_actions);
}

// Opens a new menu and returns it without waiting for a choice, since popup, unlike exec, does not
// block. The entries come from menuOf with the stored payment and rights.
QMenu* SupplierPaymentActions::openMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("supplier_payment_actions_menu"));
    // The menu deletes itself once closed, so repeated openings do not pile up; the returned
    // pointer must not be kept beyond that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const AppColors& c = AppTheme::colors();
    for (const SupplierPaymentListRules::MenuEntry& entry :
        SupplierPaymentListRules::menuOf(m_payment, m_canCreate, m_canCancel)) {
        if (entry.action == RowAction::cancel)
            menu->addSeparator();
        // The disabled colour is tested first, so a cancel entry that cannot be used is not drawn
        // in the error colour.
        const QColor color
            = !entry.enabled ? c.disabled : (entry.action == RowAction::cancel ? c.error : c.textSecondary);
        QAction* action = menu->addAction(MaterialIcons::icon(actionIcon(entry.action), color), entry.label);
        action->setObjectName(actionName(entry.action));
        action->setEnabled(entry.enabled);
        // Copied by value because the click comes after the loop has ended, when entry no longer
        // exists.
        const RowAction chosen = entry.action;
        connect(action, &QAction::triggered, this, [this, chosen] { m_onAction(chosen); });
    }
    // The anchor assumes a menu 180 pixels wide. Left to right, under a button 32 pixels wide, it
    // starts at 32 - 180 = -148, so such a menu ends level with the button's right edge.
    const bool rtl = m_actions->layoutDirection() == Qt::RightToLeft;
    const QPoint anchor
        = rtl ? QPoint(180, m_actions->height()) : QPoint(m_actions->width() - 180, m_actions->height());
    menu->popup(m_actions->mapToGlobal(anchor));
    return menu;
}

QWidget* supplierPaymentStatusChip(const SupplierPayment& payment, QWidget* parent)
{
    const QString code = payment.statusCode();
    const AppColors& c = AppTheme::colors();
    // A default QColor is invalid, and it stays so when the code is none of the three below; that
    // is what selects the plain dash.
    QColor color;
    if (code == SupplierPaymentCodes::kValidated)
        color = c.success;
    else if (code == SupplierPaymentCodes::kCanceled)
        color = c.error;
    else if (code == SupplierPaymentCodes::kDraft)
        color = c.warning;
    // The cast gives both branches a common type, as ?: cannot join two unrelated widget pointers.
    QWidget* chip = color.isValid() ? static_cast<QWidget*>(
                        new StatusBadge(SupplierPaymentCodes::statusLabel(payment.status), color, parent))
                                    : new QLabel(QStringLiteral("-"), parent);
    chip->setObjectName(QStringLiteral("supplier_payment_status_pill"));
    // The holder fills the cell in place of the chip, and its trailing stretch keeps the chip at
    // its natural width.
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    chip->setParent(holder);
    row->addWidget(chip);
    row->addStretch(1);
    return holder;
}

// Lays out the payments in the order given; sortAscending only chooses the arrow and its text, so
// the caller must pass a list already in that order. An empty list leaves the header and its
// divider.
QWidget* supplierPaymentTable(const QList<SupplierPayment>& payments, bool sortAscending,
    std::function<void()> onSort, const SupplierPaymentActionsBuilder& actions, QWidget* parent)
{
    using namespace SupplierPaymentListRules;
    const AppColors& c = AppTheme::colors();
    auto* table = new QWidget(parent);
    table->setObjectName(QStringLiteral("supplier_payment_table"));
    auto* grid = new QGridLayout(table);
    // Tight enough for eight columns in the 850 pixels the table starts at.
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);

    const QStringList headers { QStringLiteral("Date"), QStringLiteral("Code"), QStringLiteral("Fournisseur"),
        QStringLiteral("Montant"), QStringLiteral("Affecté"), QStringLiteral("Avance"),
        QStringLiteral("Statut"), QStringLiteral("Actions") };
    for (int column = 0; column < headers.size(); ++column) {
        auto* holder = new QWidget(table);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        QLabel* title = cellText(headers.at(column), holder, true);
        title->setObjectName(QStringLiteral("supplier_payment_header"));
        setRole(title, Role::muted);
        // Montant, Affecté and Avance are columns 3 to 5. Their stretch goes before the title,
        // which puts it at the end, over the figures; the other columns get it after.
        const bool amount = column >= 3 && column <= 5;
        if (amount)
            row->addStretch(1);
        row->addWidget(title);
        if (column == 0) {
            // The arrow shows the present order, while the text tells what a click asks for:
            // ascending shows the upward arrow and offers newest first.
            QToolButton* sort
                = iconToolButton(MaterialIcons::icon(sortAscending ? QStringLiteral("arrow_upward")
                                                                   : QStringLiteral("arrow_downward"),
                                     c.primary),
                    sortAscending ? QStringLiteral("Trier du plus récent au plus ancien")
                                  : QStringLiteral("Trier du plus ancien au plus récent"),
                    QStringLiteral("supplier_payment_sort"), holder, 16);
            QObject::connect(sort, &QToolButton::clicked, sort, onSort);
            row->addWidget(sort);
        }
        if (!amount)
            row->addStretch(1);
        grid->addWidget(holder, 0, column);
    }
    grid->addWidget(gridDivider(table), 1, 0, 1, int(headers.size()));

    // Rows 0 and 1 hold the header and its divider, and each payment then takes two rows. The
    // third payment sits in row 2 + 2 * 2 = 6, with its divider in row 7.
    int line = 2;
    for (const SupplierPayment& payment : payments) {
        grid->addWidget(cellText(formatDate(payment.paymentDate), table), line, 0);
        grid->addWidget(cellText(payment.code.value_or(QStringLiteral("-")), table, true), line, 1);
        QLabel* supplier = cellText(supplierText(payment), table);
        supplier->setWordWrap(true);
        grid->addWidget(supplier, line, 2);
        grid->addWidget(amountCell(dinars(payment.amount), table), line, 3);
        grid->addWidget(amountCell(dinars(payment.allocatedAmount), table), line, 4);
        grid->addWidget(amountCell(advanceText(payment), table), line, 5);
        grid->addWidget(supplierPaymentStatusChip(payment, table), line, 6);
        // The builder runs once per payment with the table as parent, and must return a widget,
        // which goes straight into the grid.
        grid->addWidget(actions(payment, table), line, 7);
        grid->addWidget(gridDivider(table), line + 1, 0, 1, int(headers.size()));
        line += 2;
    }
    // Spare width goes to the supplier, the one column whose text may wrap.
    grid->setColumnStretch(2, 1);
    // After the loop, line is the first unused row; giving it the spare height keeps the payments
    // packed at the top.
    grid->setRowStretch(line, 1);
    return table;
}

// Shows one payment where the grid would need its full width: code and status on top, the figures
// as pills, the buttons at the bottom.
QWidget* supplierPaymentCard(
    const SupplierPayment& payment, const SupplierPaymentActionsBuilder& actions, QWidget* parent)
{
    using namespace SupplierPaymentListRules;
    const AppColors& c = AppTheme::colors();
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("supplier_payment_card"));
    setRole(card, Role::card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    auto* first = new QHBoxLayout;
    auto* icon = new QLabel(card);
    icon->setPixmap(MaterialIcons::icon(QStringLiteral("payments"), c.primary).pixmap(QSize(20, 20)));
    first->addWidget(icon);
    // The stretch gives the code the free width, which pushes the status chip to the far end.
    first->addWidget(cellText(payment.code.value_or(QStringLiteral("-")), card, true), 1);
    first->addWidget(supplierPaymentStatusChip(payment, card));
    column->addLayout(first);

    auto* pills = new QWidget(card);
    auto* flow = new FlowLayout(pills, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    const QColor neutral = c.menuText;
    flow->addWidget(infoPill(QStringLiteral("Fournisseur"), supplierText(payment), neutral, pills));
    flow->addWidget(infoPill(QStringLiteral("Date"), formatDate(payment.paymentDate), neutral, pills));
    flow->addWidget(infoPill(QStringLiteral("Montant"), dinars(payment.amount), neutral, pills));
    flow->addWidget(infoPill(QStringLiteral("Affecté"), dinars(payment.allocatedAmount), neutral, pills));
    // The pill appears only for an advance above zero, so a fully allocated payment shows four
    // pills. It takes the warning colour to stand out from the neutral ones.
    if (payment.advance() > 0) {
        QWidget* advance = infoPill(QStringLiteral("Avance"), dinars(payment.advance()), c.warning, pills);
        advance->setObjectName(QStringLiteral("supplier_payment_advance_pill"));
        flow->addWidget(advance);
    }
    column->addWidget(pills);
    auto* end = new QHBoxLayout;
    // The stretch comes first, so the buttons sit at the end of the card.
    end->addStretch(1);
    end->addWidget(actions(payment, card));
    column->addLayout(end);
    return card;
}

} // namespace zantiro

/*
 * Builds the schedule's lines in two forms, a scrolling grid and a stack of cards, out of the same
 * labels, status chip and formatting functions. Both are filled once from the list they receive
 * and follow no later change, so new lines need a new widget. A press on an actions button calls
 * the caller's OpenActions with the line and the button itself. When that function is empty,
 * neither form makes a button. Every widget has a Qt parent, so deleting the returned one deletes
 * all it holds.
 */
#include "features/purchase/purchase_payment_reminder/presentation/reminder_lines_view.h"

#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/generic_list/surface_card.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/util/joined_fields.h"
#include "features/purchase/purchase_payment_reminder/presentation/reminder_format.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace zantiro::reminder {

namespace {

using Line = PurchasePaymentReminderLine;

// Serves both as the column's minimum width and as the fixed width of each supplier label. The two
// must stay equal for the names to fill their column exactly.
constexpr int kSupplierWidth = 180;

// One grid column: its heading in UTF-8, its minimum width in pixels and its stretch. A stretch of
// 0, as for the supplier and the actions, keeps the column from growing while others can.
struct Column {
    const char* title;
    int width;
    int stretch;
};

// The table's columns with their base widths (together 1000 with the gaps) and how they share
// what a wider table adds.
constexpr std::array<Column, 8> kColumns { {
    { "Échéance", 96, 1 },
    { "Type", 70, 1 },
    { "Référence", 110, 2 },
    { "Banque", 110, 2 },
    { "Fournisseur", kSupplierWidth, 0 },
    { "Montant", 110, 1 },
    { "Statut", 190, 1 },
    { "Actions", 64, 0 },
} };

// Makes one cell or card label. Callers give only the horizontal side; vertical centring is added
// here, so the texts of a row line up with its chip and button.
QLabel* text(const QString& value, QWidget* parent, Qt::Alignment logical = Qt::AlignLeft)
{
    auto* label = new QLabel(value, parent);
    keepAlignedToLayout(label, logical | Qt::AlignVCenter);
    return label;
}

QWidget* statusChip(const QString& dueStatus, QWidget* parent)
{
    auto* chip = new StatusBadge(
        dueStatusLabel(dueStatus), dueStatusTone(dueStatus), parent, StatusBadge::Edge::bordered);
    chip->setObjectName(QStringLiteral("reminder_due_status"));
    chip->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed); // never cut
    return chip;
}

// None where the user may do nothing with an instrument.
QToolButton* tableActions(const Line& line, const OpenActions& open, QWidget* parent)
{
    // A null result is expected by linesTable(), which then leaves the cell of the actions column
    // empty.
    if (!open)
        return nullptr;
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("reminder_actions_%1").arg(line.id));
    button->setIcon(MaterialIcons::icon(QStringLiteral("more_horiz"), AppTheme::colors().textSecondary));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setToolTip(QStringLiteral("Actions"));
    button->setAccessibleName(QStringLiteral("Actions"));
    button->setEnabled(!line.isFinalized());
    // The line and the function are captured by copy, because the click comes long after the list
    // given to linesTable() may have gone. The button is also the connection's context, so the
    // captured pointer cannot be used once the button is deleted.
    QObject::connect(button, &QToolButton::clicked, button, [line, open, button] { open(line, button); });
    return button;
}

} // namespace

// Builds the heading row, then a divider and a row of cells for each line, all in one grid so that
// the columns stay aligned. An empty list leaves the headings alone.
QWidget* linesTable(const QList<Line>& lines, const OpenActions& open, QWidget* parent)
{
    auto* card = new SurfaceCard(parent);
    card->setObjectName(QStringLiteral("reminder_table"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(1, 1, 1, 1);
    auto* scroll = new QScrollArea(card);
    scroll->setObjectName(QStringLiteral("reminder_table_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's size but does not go below its own minimum width; on a
    // narrower page the horizontal bar appears instead.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    cardColumn->addWidget(scroll);

    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("reminder_table_body"));
    body->setAutoFillBackground(false);
    body->setMinimumWidth(kTableMinimumWidth);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(16, 8, 16, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    for (int c = 0; c < int(kColumns.size()); ++c) {
        const Column& column = kColumns.at(std::size_t(c));
        // Column 5 is "Montant", whose figures are set to the right below. The cells are placed by
        // literal column numbers, so reordering kColumns means changing this test and those
        // numbers as well.
        const Qt::Alignment side = c == 5 ? Qt::AlignRight : Qt::AlignLeft;
        QLabel* heading = text(QString::fromUtf8(column.title), body, side);
        QFont bold = heading->font();
        bold.setWeight(QFont::DemiBold);
        heading->setFont(bold);
        grid->addWidget(heading, 0, c);
        grid->setColumnMinimumWidth(c, column.width);
        grid->setColumnStretch(c, column.stretch);
    }
    // Row 0 holds the headings and each line then takes two rows: the first has its divider in row
    // 1 and its cells in row 2, the second has them in rows 3 and 4.
    int row = 1;
    for (const Line& line : lines) {
        grid->addWidget(kit::divider(body), row++, 0, 1, int(kColumns.size()));
        grid->addWidget(text(dateText(line.dueDate), body), row, 0);
        grid->addWidget(text(paymentTypeLabel(line.paymentType), body), row, 1);
        grid->addWidget(text(line.numberInstrument.value_or(QStringLiteral("-")), body), row, 2);
        grid->addWidget(text(line.bank.value_or(QStringLiteral("-")), body), row, 3);
        auto* supplier = new ElidedLabel(shownField(line.supplierName), body);
        supplier->setObjectName(QStringLiteral("reminder_supplier"));
        supplier->setFixedWidth(kSupplierWidth);
        // The label is held to a fixed width, so the tooltip gives the name in full.
        supplier->setToolTip(line.supplierName);
        grid->addWidget(supplier, row, 4);
        QLabel* amount = text(amountText(line.amount), body, Qt::AlignRight);
        amount->setObjectName(QStringLiteral("reminder_amount"));
        grid->addWidget(amount, row, 5);
        // An explicit alignment keeps the chip at its own size; without one the grid would stretch
        // it over the whole cell.
        grid->addWidget(statusChip(line.dueStatus, body), row, 6, Qt::AlignLeading | Qt::AlignVCenter);
        if (QToolButton* actions = tableActions(line, open, body))
            grid->addWidget(actions, row, 7, Qt::AlignCenter);
        ++row;
    }
    // The unused row after the last line takes the spare height and keeps the lines together at
    // the top. With two lines that is row 5.
    grid->setRowStretch(row, 1);
    // The scroll area takes ownership of the body. The layout has to be set on the body before
    // this call, or Qt would not show it.
    scroll->setWidget(body);
    return card;
}

// Stacks one card per line. Unlike linesTable() it brings no scroll area, so its height grows with
// the number of lines.
QWidget* linesCards(const QList<Line>& lines, const OpenActions& open, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("reminder_cards"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const Line& line : lines) {
        auto* card = new SurfaceCard(holder);
        card->setObjectName(QStringLiteral("reminder_card_%1").arg(line.id));
        auto* inner = new QVBoxLayout(card);
        inner->setContentsMargins(14, 12, 14, 10);
        inner->setSpacing(4);

        auto* top = new QWidget(card);
        auto* flow = new FlowLayout(top, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        QLabel* title = text(instrumentTitle(line), top);
        title->setObjectName(QStringLiteral("reminder_card_title"));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        flow->addWidget(title);
        flow->addWidget(statusChip(line.dueStatus, top));
        inner->addWidget(top);

        QLabel* supplier = text(line.supplierName, card);
        supplier->setObjectName(QStringLiteral("reminder_card_supplier"));
        // A card has room to wrap a long supplier name over several rows, so it is neither
        // shortened nor given a tooltip as in the table.
        supplier->setWordWrap(true);
        QFont semi = supplier->font();
        semi.setWeight(QFont::DemiBold);
        supplier->setFont(semi);
        inner->addWidget(supplier);
        inner->addWidget(text(QStringLiteral("Échéance : ") + dateText(line.dueDate), card));
        inner->addWidget(text(QStringLiteral("Banque : ") + line.bank.value_or(QStringLiteral("-")), card));
        QLabel* amount = text(QStringLiteral("Montant : ") + amountText(line.amount), card);
        amount->setObjectName(QStringLiteral("reminder_card_amount"));
        inner->addWidget(amount);

        if (open) {
            auto* actions = new QPushButton(
                MaterialIcons::icon(QStringLiteral("more_horiz"), AppTheme::colors().primary),
                QStringLiteral("Actions"), card);
            // The same object name as the table's button, "reminder_actions_42" for id 42, so a
            // lookup by name works in either form.
            actions->setObjectName(QStringLiteral("reminder_actions_%1").arg(line.id));
            actions->setProperty("variant", QStringLiteral("text"));
            actions->setEnabled(!line.isFinalized());
            // Copies for the same reason as in tableActions(): the loop's line and the caller's
            // list do not last until the click.
            QObject::connect(
                actions, &QPushButton::clicked, actions, [line, open, actions] { open(line, actions); });
            inner->addWidget(actions, 0, Qt::AlignTrailing);
        }
        column->addWidget(card);
    }
    return holder;
}

} // namespace zantiro::reminder

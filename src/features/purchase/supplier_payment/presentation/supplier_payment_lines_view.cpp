/*
 * Draws payment lines as a column of tiles, or a placeholder when there are none. Each show()
 * throws the old widgets away and builds new ones from what it is given; the view keeps no copy of
 * the lines. Its buttons change nothing here: they emit a signal, and the owner is expected to
 * alter its lines and call show() again. texts() reads the labels back from the widgets now in the
 * column.
 */
#include "features/purchase/supplier_payment/presentation/supplier_payment_lines_view.h"

#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/icon_tool_button.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_parts.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace zantiro {

SupplierPaymentLinesView::SupplierPaymentLinesView(QWidget* parent)
    : QWidget(parent)
{
    m_tiles = new QVBoxLayout(this);
    m_tiles->setContentsMargins(0, 0, 0, 0);
}

// This name hides QWidget::show(), so making the view itself visible takes setVisible(true) or the
// qualified call.
void SupplierPaymentLinesView::show(const Shown& shown)
{
    // takeAt() hands over the layout item but not its widget, so each is disposed of apart. The
    // widget goes by deleteLater() because show() may be running from a click on that very tile's
    // button; hide() removes it from sight at once.
    while (QLayoutItem* item = m_tiles->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (shown.lines.isEmpty()) {
        auto* empty = new QWidget(this);
        empty->setObjectName(QStringLiteral("supplier_payment_lines_empty"));
        auto* column = new QVBoxLayout(empty);
        column->setContentsMargins(0, 0, 0, 0);
        // The next step is offered for an editable payment of one order; read-only or untargeted
        // payments get the plain sentence.
        if (shown.targetsOrder && !shown.readOnly) {
            column->addWidget(payment_parts::iconRow(AppIcon::info, AppTheme::colors().primary,
                QStringLiteral(
                    "Aucun mode de paiement pour l'instant. Le BE et le montant restent conservés."),
                empty));
            // Nothing left to pay, or a negative amount, shows no chip.
            if (shown.due > 0)
                column->addWidget(payment_parts::infoChip(
                                      QStringLiteral("Montant à régler"), shown.due, Tone::warning, empty),
                    0, Qt::AlignLeft);
            auto* choose = new QPushButton(
                AppIcons::icon(AppIcon::add), QStringLiteral("Choisir un mode de paiement"), empty);
            choose->setObjectName(QStringLiteral("supplier_payment_choose_line"));
            connect(choose, &QPushButton::clicked, this, &SupplierPaymentLinesView::chooseRequested);
            column->addWidget(choose, 0, Qt::AlignLeft);
        } else {
            column->addWidget(payment_parts::wrapped(QStringLiteral("Aucun mode de paiement saisi."), empty));
        }
        m_tiles->addWidget(empty);
        return;
    }
    for (int i = 0; i < shown.lines.size(); ++i) {
        const SupplierPaymentLineRequestModel& line = shown.lines.at(i);
        auto* tile = new QFrame(this);
        tile->setObjectName(QStringLiteral("supplier_payment_line_tile"));
        setRole(tile, Role::panel);
        auto* row = new QHBoxLayout(tile);
        auto* chipsHost = new QWidget(tile);
        auto* chips = new FlowLayout(chipsHost, 6);
        chips->setContentsMargins(0, 0, 0, 0);
        chips->addWidget(payment_parts::miniChip(payment_parts::typeLabel(line.paymentType), chipsHost));
        chips->addWidget(payment_parts::miniChip(payment_parts::dinars(line.amount), chipsHost));
        // An unset type counts as not cash, and the case of the letters does not matter: "cash"
        // passes as well.
        if (line.paymentType.value_or(QString()).toUpper() == u"CASH") {
            if (line.givenAmount)
                chips->addWidget(payment_parts::miniChip(
                    QStringLiteral("Reçu ") + payment_parts::amount3(*line.givenAmount), chipsHost));
            if (line.renderedAmount)
                chips->addWidget(payment_parts::miniChip(
                    QStringLiteral("Rendu ") + payment_parts::amount3(*line.renderedAmount), chipsHost));
        }
        // Bank, number and due date go by their presence, not by the type, so a line of any type
        // shows those it carries.
        if (!line.bank.value_or(QString()).isEmpty())
            chips->addWidget(payment_parts::miniChip(*line.bank, chipsHost));
        if (!line.numberInstrument.value_or(QString()).isEmpty())
            chips->addWidget(payment_parts::miniChip(*line.numberInstrument, chipsHost));
        // The first ten characters are the day of a yyyy-MM-ddTHH:mm text; the time is cut off.
        if (line.dueDate)
            chips->addWidget(payment_parts::miniChip(line.dueDate->left(10), chipsHost));
        row->addWidget(chipsHost, 1);
        if (!shown.readOnly) {
            QToolButton* remove = iconToolButton(AppIcon::close, QStringLiteral("Supprimer"),
                QStringLiteral("supplier_payment_line_remove"), tile);
            // The index is the line's place in this show(). Of three lines, once the first is
            // removed the second becomes 0, so the tiles must be rebuilt before the next click.
            connect(remove, &QToolButton::clicked, this, [this, i] { emit removeRequested(i); });
            row->addWidget(remove, 0, Qt::AlignTop);
        }
        m_tiles->addWidget(tile);
    }
}

// Goes through the layout, not the children, so tiles waiting for deletion are left out. Without
// lines the list still has one entry, made from the placeholder.
QStringList SupplierPaymentLinesView::texts() const
{
    QStringList texts;
    for (int i = 0; i < m_tiles->count(); ++i) {
        const QWidget* tile = m_tiles->itemAt(i)->widget();
        if (!tile)
            continue;
        QStringList parts;
        for (const QLabel* label : tile->findChildren<QLabel*>())
            parts << label->text();
        texts << parts.join(QStringLiteral(" | "));
    }
    return texts;
}

} // namespace zantiro

/*
 * Builds two list dialogs, one that ticks several units and one that takes a single reservation.
 * Each dialog keeps its own copy of the entries and adds one row per entry in the same order, so a
 * row number is also an index into that copy. Results are read back through that index, so the
 * rows must not be sorted, removed or inserted once the constructor has run. The tick dialog works
 * its answer out when asked, while the reservation dialog stores its choice just before it
 * accepts.
 */
#include "features/real_estate/presentation/contracts/contract_form_dialogs.h"

#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/contracts/contract_rules.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace zantiro {

// The initialiser list moves candidates into m_candidates, so the body has to read the member.
// "Ajouter" accepts even when nothing is ticked; ticked() is then empty.
AddUnitsDialog::AddUnitsDialog(QList<RealEstateUnit> candidates, const QString& currency, QWidget* parent)
    : QDialog(parent)
    , m_candidates(std::move(candidates))
    , m_list(new QListWidget(this))
    , m_add(new QPushButton(QStringLiteral("Ajouter"), this))
{
    setObjectName(QStringLiteral("add_units_dialog"));
    setWindowTitle(QStringLiteral("Ajouter des unités"));
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Ajouter des unités"), this);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    m_list->setObjectName(QStringLiteral("add_units_list"));
    setRole(m_list, Role::itemList);
    m_list->setMinimumWidth(420);
    // A unit without a sale price is still offered, with "Prix non défini" on its second line.
    for (const RealEstateUnit& unit : std::as_const(m_candidates)) {
        auto* item = new QListWidgetItem(unit.displayLabel() + QLatin1Char('\n')
                + (unit.salePrice ? contractMoney(*unit.salePrice, currency)
                                  : QStringLiteral("Prix non défini")),
            m_list);
        // Leaving out ItemIsSelectable means a row cannot be highlighted, so the check box is the
        // one mark of choice. The box is drawn only once a check state has been set, hence the
        // explicit Unchecked.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    column->addWidget(m_list, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("add_units_cancel"));
    m_add->setObjectName(QStringLiteral("add_units_add"));
    buttons->addButton(m_add, QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    m_list->setFocus();
}

// Reads the check boxes afresh on each call, whether the dialog was accepted or cancelled, so the
// caller must look at the dialog's outcome first. With rows 0 and 2 ticked out of three, it
// returns candidates 0 and 2.
QList<RealEstateUnit> AddUnitsDialog::ticked() const
{
    QList<RealEstateUnit> out;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            out.append(m_candidates.at(i));
    return out;
}

ReservationPickerDialog::ReservationPickerDialog(
    QList<RealEstateReservation> reservations, const QString& currency, QWidget* parent)
    : QDialog(parent)
    , m_reservations(std::move(reservations))
    , m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("reservation_picker_dialog"));
    setWindowTitle(QStringLiteral("Importer depuis une réservation confirmée"));
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Importer depuis une réservation confirmée"), this);
    setRole(title, Role::dialogTitle);
    title->setWordWrap(true);
    column->addWidget(title);
    m_list->setObjectName(QStringLiteral("reservation_list"));
    setRole(m_list, Role::itemList);
    m_list->setMinimumWidth(420);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // A tile's lines wrap at the list's width rather than run past it: scrolled sideways, a line
    // lost its end, and right to left its start.
    m_list->setWordWrap(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const RealEstateReservation& r : std::as_const(m_reservations)) {
        QString subtitle = QStringLiteral("Acompte : ") + contractMoney(r.depositAmount, currency);
        if (const std::optional<QString> mode = r.depositPaymentModeLabel())
            subtitle += QStringLiteral(" (") + *mode + QLatin1Char(')');
        // A reservation with no linked client can still be chosen; the tile only says so.
        if (!r.clientId)
            subtitle += QStringLiteral("  ·  pas de client lié");
        new QListWidgetItem(
            r.unitDisplayLabel() + QStringLiteral(" — ") + r.contactLabel() + QLatin1Char('\n') + subtitle,
            m_list);
    }
    // Tall enough for a few tiles whole; more scroll inside the list.
    const int shown = std::min(int(m_reservations.size()), 5);
    // sizeHintForRow gives -1 for an empty list, so 40 is the floor and one row the least. With 8
    // reservations, a 52 pixel row and a frame of 1, the minimum is 2 + 5 * 52 = 262; with none it
    // is 2 + 40 = 42.
    m_list->setMinimumHeight(
        2 * m_list->frameWidth() + std::max(1, shown) * std::max(m_list->sizeHintForRow(0), 40));
    column->addWidget(m_list, 1);
    // One gesture can emit both itemClicked and itemActivated, for example a double click. The
    // test on m_chosen lets the first one through and makes the second do nothing, so accept()
    // runs once.
    const auto take = [this](QListWidgetItem* item) {
        if (!item || m_chosen)
            return;
        // Stored before accept(), whose signals may lead a listener straight to chosen().
        m_chosen = m_reservations.at(m_list->row(item));
        accept();
    };
    // Enter takes the highlighted tile (activated), a click the one clicked.
    connect(m_list, &QListWidget::itemActivated, this, take);
    connect(m_list, &QListWidget::itemClicked, this, take);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setText(QStringLiteral("Annuler"));
    // Enter belongs to the list: the refusal is never the dialog's default.
    cancel->setAutoDefault(false);
    // Cancelling leaves m_chosen unset, which is how chosen() tells a refusal from a choice.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    // The keyboard starts on the first tile, plainly highlighted: Down moves, Enter takes.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_list->setFocus();
}

} // namespace zantiro

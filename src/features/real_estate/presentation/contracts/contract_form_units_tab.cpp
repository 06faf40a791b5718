/*
 * Keeps the units chosen for a contract and draws them as a grid with an editable price per unit,
 * or as a message when there are none. Three collections move together: the units in order, a
 * price field per unit id, and a total label per unit id. The price fields outlive a redraw, while
 * the grid and its total labels are rebuilt whenever a unit is added or removed. Rebuilt totals
 * start blank, so the owner has to call showTotals after a successful append or remove. Clicks and
 * price edits leave as signals, and the owner decides what to do with them.
 */
#include "features/real_estate/presentation/contracts/contract_form_units_tab.h"

#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/contracts/contract_form_parts.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>

namespace zantiro {

ContractFormUnitsTab::ContractFormUnitsTab(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    m_addUnit = new QPushButton(
        kit::icon(QStringLiteral("add"), AppTheme::colors().primary), QStringLiteral("Ajouter une unité"));
    m_addUnit->setObjectName(QStringLiteral("contract_form_add_unit"));
    m_addUnit->setProperty("variant", QStringLiteral("outlined"));
    connect(m_addUnit, &QPushButton::clicked, this, &ContractFormUnitsTab::addAsked);
    QFrame* card = contract_form::sectionCard(QStringLiteral("contract_form_units_card"),
        QStringLiteral("apartment"), QStringLiteral("Unités immobilières"), m_addUnit);
    m_unitsBox = contract_form::cardColumn(card);
    column->addWidget(card);
    column->addStretch(1);
    // Last, because it draws into m_unitsBox; with no unit yet it puts up the empty message.
    showUnits();
}

QString ContractFormUnitsTab::totalOf(qint64 unitId) const
{
    // An id without a row gives a null pointer from the hash, hence an empty text.
    QLabel* total = m_rowTotals.value(unitId);
    return total ? total->text() : QString();
}

bool ContractFormUnitsTab::append(const QList<RealEstateUnit>& units)
{
    bool added = false;
    for (const RealEstateUnit& unit : units) {
        // A unit without an id is skipped because the id keys both its price field and its total.
        // As m_units grows inside the loop, a unit given twice in the same list is also caught the
        // second time.
        if (!unit.id || m_units.contains(unit))
            continue;
        m_units.append(unit);
        QLineEdit* price = contract_form::amountField(
            QStringLiteral("contract_form_price"), contract_form::initialPrice(unit));
        price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Connected once the field has its initial price, so filling it does not emit changed.
        // Later setText calls do emit it, as typing does.
        connect(price, &QLineEdit::textChanged, this, &ContractFormUnitsTab::changed);
        m_prices.insert(*unit.id, price);
        added = true;
    }
    // One redraw for the whole batch, after the loop: showUnits needs a price field for each unit
    // in m_units.
    if (added)
        showUnits();
    return added;
}

bool ContractFormUnitsTab::remove(qint64 unitId)
{
    // An unset id never equals unitId, so the search cannot stop on a unit without one.
    const auto at = std::find_if(
        m_units.begin(), m_units.end(), [unitId](const RealEstateUnit& unit) { return unit.id == unitId; });
    if (at == m_units.end())
        return false;
    m_units.erase(at);
    // Taken out of the hash before the redraw, so the field is not moved into the new grid. It
    // goes with deleteLater because its own signals may still be running.
    if (QLineEdit* price = m_prices.take(unitId))
        price->deleteLater();
    showUnits();
    return true;
}

void ContractFormUnitsTab::showTotals(const std::function<QString(double)>& money)
{
    for (const RealEstateUnit& unit : std::as_const(m_units)) {
        const qint64 id = unit.id.value_or(0);
        // The price field is read without a null check: append stores the unit and its field
        // together, and remove drops both before redrawing.
        if (QLabel* total = m_rowTotals.value(id))
            total->setText(money(parseAmount(m_prices.value(id)->text())));
    }
}

void ContractFormUnitsTab::showUnits()
{
    // Hidden at once but deleted later. A remove button inside this content may be what led here,
    // and its click handler must be able to finish. The delay also leaves time to move the
    // surviving price fields into the new grid before their old parent is destroyed.
    if (m_unitsContent) {
        m_unitsBox->removeWidget(m_unitsContent);
        m_unitsContent->hide();
        m_unitsContent->deleteLater();
        m_unitsContent = nullptr;
    }
    // The labels die with the old content, so their pointers must not stay in the hash.
    m_rowTotals.clear();
    if (m_units.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("Aucune unité ajoutée. Cliquez sur \"Ajouter une unité\"."));
        empty->setObjectName(QStringLiteral("contract_form_units_empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        empty->setMargin(24);
        setRole(empty, Role::muted);
        m_unitsContent = empty;
        m_unitsBox->addWidget(empty);
        return;
    }
    auto* table = new QWidget;
    auto* grid = new QGridLayout(table);
    grid->setHorizontalSpacing(16);
    const QStringList titles { QStringLiteral("Type"), QStringLiteral("Référence"),
        QStringLiteral("Désignation"), QStringLiteral("Surface"), QStringLiteral("Prix unitaire"),
        QStringLiteral("Total"), QString() };
    for (int c = 0; c < titles.size(); ++c) {
        auto* title = new QLabel(titles.at(c), table);
        setRole(title, Role::emphasis);
        setInk(title, AppTheme::colors().slate);
        grid->addWidget(title, 0, c);
    }
    // Row 0 holds the titles, so the first unit goes to row 1.
    int row = 1;
    for (const RealEstateUnit& unit : std::as_const(m_units)) {
        const qint64 id = unit.id.value_or(0);
        grid->addWidget(new QLabel(unit.typeLabel(), table), row, 0);
        const QString number = unit.unitNumber.value_or(QString());
        grid->addWidget(new QLabel(number.isEmpty() ? QStringLiteral("-") : number, table), row, 1);
        grid->addWidget(new QLabel(unit.displayLabel(), table), row, 2);
        grid->addWidget(
            new QLabel(unit.surfaceArea ? contract_form::surfaceText(*unit.surfaceArea) : QStringLiteral("-"),
                table),
            row, 3);
        QLineEdit* price = m_prices.value(id);
        price->setFixedWidth(130);
        // Moves the field out of the old table, which is waiting to be deleted and would take it
        // along; the typed text is kept.
        price->setParent(table);
        grid->addWidget(price, row, 4);
        auto* total = new QLabel(table);
        total->setObjectName(QStringLiteral("contract_form_unit_total"));
        m_rowTotals.insert(id, total);
        grid->addWidget(total, row, 5);
        auto* remove = new QToolButton(table);
        remove->setObjectName(QStringLiteral("contract_form_remove_unit"));
        remove->setIcon(kit::icon(QStringLiteral("delete"), AppTheme::colors().alertRed));
        remove->setToolTip(QStringLiteral("Retirer l'unité"));
        remove->setAccessibleName(QStringLiteral("Retirer l'unité"));
        // The id is captured by value, since a position in the list would shift after a removal.
        connect(remove, &QToolButton::clicked, this, [this, id] { emit removeAsked(id); });
        grid->addWidget(remove, row, 6);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("contract_form_units_table"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(table);
    // With the vertical bar switched off, the area itself must be tall enough for the rows: a
    // table hinting 200 pixels gets at least 220.
    scroll->setMinimumHeight(table->sizeHint().height() + 20);
    m_unitsContent = scroll;
    m_unitsBox->addWidget(scroll);
}

} // namespace zantiro

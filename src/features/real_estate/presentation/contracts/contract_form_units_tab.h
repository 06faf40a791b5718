#pragma once

#include "features/real_estate/domain/real_estate_unit.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace zantiro {

// The new contract's units: one row a unit with its agreed price, typed here, and its total; a
// unit is added once.
class ContractFormUnitsTab : public QWidget {
    Q_OBJECT

public:
    explicit ContractFormUnitsTab(QWidget* parent = nullptr);

    QPushButton* addUnitButton() const { return m_addUnit; }
    const QList<RealEstateUnit>& units() const { return m_units; }
    // The price field of a selected unit; null for another one.
    QLineEdit* priceField(qint64 unitId) const { return m_prices.value(unitId); }
    QString totalOf(qint64 unitId) const;

    // False when every unit was already there (or has no id).
    bool append(const QList<RealEstateUnit>& units);
    // False when the unit is not there.
    bool remove(qint64 unitId);
    void showTotals(const std::function<QString(double)>& money);

signals:
    // A price was typed.
    void changed();
    void addAsked();
    void removeAsked(qint64 unitId);

private:
    void showUnits();

    QList<RealEstateUnit> m_units;
    QHash<qint64, QLineEdit*> m_prices; // one field per selected unit
    QHash<qint64, QLabel*> m_rowTotals;
    QPushButton* m_addUnit = nullptr;
    QVBoxLayout* m_unitsBox = nullptr;
    QWidget* m_unitsContent = nullptr;
};

} // namespace zantiro

#pragma once

#include "common/money/parse_amount.h"
#include "common/widgets/generic_edit/generic_edit_page.h"
#include "core/network/write_intent.h"
#include "core/state/provider_base.h"
#include "features/real_estate/domain/real_estate_unit.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;

namespace zantiro {

class CustomFormTextFieldForm;
class ProviderContainer;

// A unit of a project, new or edited. The form checks nothing: whatever the server refuses is
// said by the edit page, and what was typed stays. The plan position and the sale date are not
// the form's: an edit sends back the position the unit was read with.
class RealEstateUnitFormPage : public QWidget {
    Q_OBJECT

public:
    RealEstateUnitFormPage(ProviderContainer& container, qint64 projectId, std::optional<RealEstateUnit> unit,
        QWidget* parent = nullptr);
    ~RealEstateUnitFormPage() override;

    GenericEditPage<RealEstateUnit>* editPage() const { return m_edit; }
    // "block", "floor", "unitNumber", "surfaceArea", "totalSurfaceArea", "salePrice", "roomCount",
    // "orientation", "photoUrl".
    CustomFormTextFieldForm* field(const QString& key) const { return m_fields.value(key); }
    QComboBox* typeCombo() const { return m_typeCombo; }
    QComboBox* parentCombo() const { return m_parentCombo; }
    QString unitType() const { return m_type; }
    std::optional<qint64> parentUnitId() const { return m_parentUnitId; }

    // The value map as the unit to send.
    RealEstateUnit toUnit(const QVariantMap& values) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    using SetFieldValue = GenericEditPage<RealEstateUnit>::SetFieldValue;

    QList<QWidget*> buildFields(QWidget* context, const SetFieldValue& set);
    CustomFormTextFieldForm* addField(const QString& key, const QString& label, const QString& text,
        const SetFieldValue& set, QWidget* parent, std::optional<AmountRule> amount = std::nullopt);
    void fillParentChoices();
    QCoro::Task<> save(RealEstateUnit unit, IdempotencyKey key);

    ProviderContainer& m_container;
    qint64 m_projectId;
    std::optional<RealEstateUnit> m_unit;
    // The stored unit's: the edited one's, or the one this form's creation made.
    std::optional<qint64> m_id;
    QString m_type;
    std::optional<qint64> m_parentUnitId;
    bool m_focusedOnce = false;
    QHash<QString, CustomFormTextFieldForm*> m_fields;
    QComboBox* m_typeCombo = nullptr;
    QComboBox* m_parentCombo = nullptr;
    GenericEditPage<RealEstateUnit>* m_edit = nullptr;
    ProviderSubscription m_unitsSubscription;
};

} // namespace zantiro

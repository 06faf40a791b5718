#pragma once

#include "core/state/provider_base.h"
#include "features/reference_catalog/data/reference_models.h"

#include <QStringList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace zantiro {

class ProviderContainer;
class ReferencePriceController;

// The reference prices of an approved product, one card each, with the way to add one.
class ReferencePriceSection final : public QWidget {
    Q_OBJECT

public:
    ReferencePriceSection(ProviderContainer& container, qint64 productId, QWidget* parent = nullptr);

    QPushButton* addButton() const { return m_add; }
    ReferencePriceController* controller() const { return m_controller; }
    void openAddDialog();

    // The short texts of a card: purchase and sale when given, the basis and the country.
    static QStringList facts(const ReferenceProductPriceModel& price);

private:
    void render();

    ProviderContainer& m_container;
    qint64 m_productId;
    ReferencePriceController* m_controller = nullptr;
    ProviderSubscription m_state;
    QPushButton* m_add = nullptr;
    QVBoxLayout* m_content = nullptr;
};

} // namespace zantiro

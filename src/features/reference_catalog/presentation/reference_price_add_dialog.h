#pragma once

#include "core/state/provider_base.h"
#include "features/reference_catalog/data/reference_models.h"
#include "features/reference_catalog/public/reference_enums.h"

#include <QCoroTask>

#include <QDateTime>
#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zantiro {

class BusyButton;
class Clock;
class DayField;
class ProviderContainer;
class ReferencePriceController;

// "Ajouter un prix de référence" for one product: a purchase and/or a sale price, the tax basis,
// the currency, an optional country and the day it applies from. Accepted once the price was added
// (and the list read again); a refused addition keeps the dialog and its values, with the reason.
// Opened while a price of the product is unconfirmed, it shows that price; another one asked then
// is sent only once that one is settled, and after asking when it is stored.
class ReferencePriceAddDialog final : public QDialog {
    Q_OBJECT

public:
    ReferencePriceAddDialog(ProviderContainer& container, qint64 productId, QWidget* parent = nullptr);

    QLineEdit* purchaseField() const { return m_purchase; }
    QLineEdit* saleField() const { return m_sale; }
    QLineEdit* currencyField() const { return m_currency; }
    QLineEdit* countryField() const { return m_country; }
    DayField* dateField() const { return m_dateField; }
    QPushButton* basisButton(PriceBasis basis) const;
    BusyButton* addButton() const { return m_add; }
    QPushButton* cancelButton() const { return m_cancel; }
    // Empty while there is no error; hidden then.
    QString errorText() const;
    bool showsFutureNote() const;
    QDateTime chosen() const { return m_chosen; }
    bool isBusy() const { return m_busy; }

    void submit();
    // As a pick in the calendar: that day at midnight.
    void setDay(const QDate& day);

private:
    QCoro::Task<> send(ReferenceProductPriceCreateRequestModel request);
    void showUnconfirmed(const ReferenceProductPriceCreateRequestModel& price);
    void showBusy();
    void showError(const QString& text);

    Clock* m_clock;
    ReferencePriceController* m_controller = nullptr;
    ProviderSubscription m_holder;
    QLineEdit* m_purchase = nullptr;
    QLineEdit* m_sale = nullptr;
    QButtonGroup* m_basis = nullptr;
    QLineEdit* m_currency = nullptr;
    QLineEdit* m_country = nullptr;
    DayField* m_dateField = nullptr;
    QLabel* m_future = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_cancel = nullptr;
    BusyButton* m_add = nullptr;
    QDateTime m_chosen;
    bool m_busy = false;
};

} // namespace zantiro

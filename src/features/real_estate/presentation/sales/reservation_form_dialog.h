#pragma once

#include "features/clients/public/client.h"
#include "features/real_estate/domain/real_estate_prospect.h"
#include "features/real_estate/domain/real_estate_sale.h"
#include "features/real_estate/domain/real_estate_unit.h"

#include <QDateTime>
#include <QDialog>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace zantiro {

class ProviderContainer;
template <class T> class SearchablePicker;

// The form of a reservation: a prospect (fixed, or one of the project's), an existing client or a
// free name, the deposit and its mode, the expiry and notes. Accepted with the reservation to send;
// a failed check says why and keeps everything entered.
class ReservationFormDialog final : public QDialog {
    Q_OBJECT

public:
    ReservationFormDialog(ProviderContainer& container, RealEstateUnit unit,
        std::optional<RealEstateProspect> initialProspect, QWidget* parent = nullptr);
    ~ReservationFormDialog() override;

    const std::optional<RealEstateReservation>& reservation() const { return m_result; }

    // The fields, for the keyboard and the tests.
    SearchablePicker<RealEstateProspect>* prospectPicker() const { return m_prospects; }
    SearchablePicker<Client>* clientPicker() const { return m_clients; }
    QLineEdit* clientNameField() const { return m_clientName; }
    QLineEdit* phoneField() const { return m_phone; }
    QLineEdit* depositField() const { return m_deposit; }
    QComboBox* modeBox() const { return m_mode; }
    QLineEdit* referenceField() const { return m_reference; }
    QLineEdit* bankField() const { return m_bank; }
    QLabel* referenceLabel() const { return m_referenceLabel; }
    QPushButton* dueDateButton() const { return m_dueButton; }
    QPushButton* expiryButton() const { return m_expiryButton; }
    QPlainTextEdit* notesField() const { return m_notes; }
    QPushButton* reserveButton() const { return m_reserve; }
    QDateTime expirationDate() const { return m_expiration; }
    std::optional<QDate> depositDueDate() const { return m_dueDate; }
    void setDepositDueDate(std::optional<QDate> day);
    void setExpirationDay(QDate day);
    void selectClient(std::optional<Client> client);

    // What the form held when a reservation was sent, to show it again over an unconfirmed one.
    struct Typed {
        RealEstateReservation sent;
        std::optional<RealEstateProspect> prospect;
        std::optional<Client> client;
        QString deposit;
        int mode = -1;
        QString reference, bank;
    };
    Typed typed() const;
    void restore(const Typed& typed);

    void submit();
    void pickDepositDueDate();
    void pickExpiration();
    void openQuickClientDialog();

private:
    QString selectedMode() const;
    void showMode();

    ProviderContainer& m_container;
    RealEstateUnit m_unit;
    std::optional<RealEstateProspect> m_initialProspect;
    std::shared_ptr<std::optional<QList<RealEstateProspect>>> m_projectProspects;
    QDateTime m_now;
    QDateTime m_expiration;
    std::optional<QDate> m_dueDate;
    SearchablePicker<RealEstateProspect>* m_prospects = nullptr;
    SearchablePicker<Client>* m_clients = nullptr;
    QLineEdit* m_clientName;
    QLineEdit* m_phone;
    QLineEdit* m_deposit;
    QComboBox* m_mode;
    QWidget* m_checkBox;
    QLabel* m_referenceLabel;
    QLineEdit* m_reference;
    QLineEdit* m_bank;
    QPushButton* m_dueButton;
    QPushButton* m_expiryButton;
    QPlainTextEdit* m_notes;
    QPushButton* m_reserve;
    std::optional<RealEstateReservation> m_result;
};

} // namespace zantiro

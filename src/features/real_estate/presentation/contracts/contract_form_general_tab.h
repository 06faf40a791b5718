#pragma once

#include "features/clients/public/client.h"

#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zantiro {

class ClientRepository;
template <class T> class SearchablePicker;

// The new contract's first tab: the buyer (picked, created, or imported with a reservation), the
// contract's date, agent and currency, and the payment mode, frequency and VAT rate.
class ContractFormGeneralTab : public QWidget {
    Q_OBJECT

public:
    explicit ContractFormGeneralTab(std::shared_ptr<ClientRepository> clients, QWidget* parent = nullptr);

    SearchablePicker<Client>* clientPicker() const { return m_clientPicker; }
    QPushButton* newClientButton() const { return m_newClient; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* dateButton() const { return m_dateButton; }
    QLineEdit* salesAgentField() const { return m_agent; }
    QComboBox* currencyBox() const { return m_currency; }
    QComboBox* modeBox() const { return m_paymentMode; }
    QComboBox* frequencyBox() const { return m_frequency; }
    QLineEdit* vatField() const { return m_vat; }
    QString vatLine() const;

    void showBuyerContact(const std::optional<Client>& buyer);
    void showDate(const QString& day);
    void showVatLine(const QString& text);

signals:
    // The currency, mode, frequency or rate changed.
    void changed();
    void buyerPicked();
    void importAsked();
    void newClientAsked();
    void dateAsked();

private:
    SearchablePicker<Client>* m_clientPicker = nullptr;
    QPushButton* m_newClient = nullptr;
    QPushButton* m_import = nullptr;
    QLabel* m_buyerContact = nullptr;
    QPushButton* m_dateButton = nullptr;
    QLineEdit* m_agent = nullptr;
    QComboBox* m_currency = nullptr;
    QComboBox* m_paymentMode = nullptr;
    QComboBox* m_frequency = nullptr;
    QLineEdit* m_vat = nullptr;
    QLabel* m_vatLine = nullptr;
};

} // namespace zantiro

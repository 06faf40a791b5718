#pragma once

#include "core/network/write_intent.h"
#include "core/network/write_once.h"
#include "features/clients/public/client.h"

#include <QCoroTask>
#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

namespace zantiro {

class ProviderContainer;

// Creates a private customer from four fields without leaving the form that needs one. It is
// accepted with the customer the server returned (created()); cancelled or dismissed, it gives
// nothing and creates nothing. After a lost answer the customer the server holds is taken; not
// found, the next press retries under the same key, in this dialog or in the next one opened.
class QuickClientDialog : public QDialog {
    Q_OBJECT

public:
    explicit QuickClientDialog(ProviderContainer& container, QWidget* parent = nullptr);

    const std::optional<Client>& created() const { return m_created; }
    bool isBusy() const { return m_busy; }

    // The customer sent: names trimmed (either may be empty), a blank phone or e-mail absent.
    static Client clientFrom(
        const QString& firstName, const QString& lastName, const QString& phone, const QString& email);

private:
    // One press of "Créer et sélectionner" whose outcome is unknown, in the user's unconfirmed
    // writes: what it sent, and the customer it made when only the update after it is unknown.
    struct Unconfirmed {
        Client sent;
        std::optional<Client> made;
    };

    QCoro::Task<> create();
    QCoro::Task<WriteResult<Client>> write(WriteIntent intent, Client client);
    static bool sameTyped(const Client& a, const Client& b);
    // The stored customer with the dialog's fields as typed.
    static Client typedOver(Client stored, const Client& typed);
    void setBusy(bool busy);

    ProviderContainer& m_container;
    QLineEdit* m_firstName;
    QLineEdit* m_lastName;
    QLineEdit* m_phone;
    QLineEdit* m_email;
    QPushButton* m_cancel;
    QPushButton* m_create;
    bool m_busy = false;
    std::optional<Client> m_created;
    // The customer the creation made, once it is known and the update of what was typed since
    // still to be confirmed.
    std::optional<Client> m_made;
};

} // namespace zantiro

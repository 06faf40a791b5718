#pragma once

#include "core/network/write_intent.h"
#include "core/state/provider_container.h"
#include "features/pos/registers/domain/cash_register.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <memory>

QT_BEGIN_NAMESPACE
class QPushButton;
class QVBoxLayout;
QT_END_NAMESPACE

namespace zantiro {

class CashRegistersController;

// "Caisses": the company's registers, each with its switch, its one-time pairing code and its code to
// copy, and the creation of a new register.
class CashRegistersAdminPage : public QWidget {
    Q_OBJECT

public:
    explicit CashRegistersAdminPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~CashRegistersAdminPage() override;

    // "Expire le: " and the expiry in local time, milliseconds included.
    static QString expiryText(const QDateTime& expiresAt);

private:
    void load();
    void redraw();
    QWidget* buildBody();
    QWidget* buildCard(const CashRegister& cashRegister);
    void toggle(const CashRegister& cashRegister, bool active);
    void showPairingDialog(qint64 id);
    void openCreateDialog();
    // One press of "Créer" under the dialog's intent: what the server holds once it is known; a
    // creation first sent with other fields, settled in its place, is shown, and a second register
    // is made only when the user asks for it.
    void submitCreate(
        QPointer<QDialog> dialog, QString code, QString name, std::shared_ptr<WriteIntent> intent);
    void created(QPointer<QDialog> dialog);
    void showError(const std::exception_ptr& error);

    CashRegistersController* m_controller;
    QVBoxLayout* m_bodyLayout;
    QWidget* m_body = nullptr;
    QPushButton* m_add;
    std::unique_ptr<ProviderSubscription> m_subscription;
};

} // namespace zantiro

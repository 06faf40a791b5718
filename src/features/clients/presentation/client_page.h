#pragma once

#include "common/widgets/generic_list/generic_list_page.h"
#include "core/state/provider_base.h"
#include "features/clients/public/client.h"

#include <QCoroTask>
#include <QSet>
#include <QWidget>

class QToolButton;

namespace zantiro {

class ClientController;
class ProviderContainer;

// The customers: a server-searched list with each one's outstanding credit, counter customers
// hidden unless asked, and the customer's file, form and deletion. Counter customers are never
// edited or deleted from here.
class ClientPage : public QWidget {
    Q_OBJECT

public:
    explicit ClientPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~ClientPage() override;

    GenericListPage<Client>* list() const { return m_list; }

    // "Fiche client": the customer's file; its closing reloads the list.
    void openHistory(const Client& client);
    void openEdit(const Client& client);
    void openNew();
    // Behind "Confirmation"; a refusal is shown and the list stays. One intent per customer, kept
    // while its outcome is unknown; a press while it is in flight does nothing.
    void deleteClient(const Client& client);

    // "Comptoir" for a counter customer, "Société" for a company, else "Particulier".
    static QString typeLabel(const Client& client);

private:
    GenericListPage<Client>::Params params();
    QWidget* rowActions(QWidget* parent, const Client& client);
    void toggleWalkIn();
    void showWalkInState(bool shown);
    // The controller's own page first, then the list's first page.
    void reloadList();
    void bumpReloadTrigger();
    std::function<void()> reloadWhileShown();
    QCoro::Task<> deleteNow(qint64 id);

    ProviderContainer& m_container;
    ClientController* m_controller = nullptr;
    GenericListPage<Client>* m_list = nullptr;
    QToolButton* m_walkInToggle = nullptr;
    ProviderSubscription m_reloadSubscription;
    ProviderSubscription m_walkInSubscription;
    QSet<qint64> m_deleting;
};

} // namespace zantiro

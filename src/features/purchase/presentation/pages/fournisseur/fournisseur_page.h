#pragma once

#include "common/widgets/generic_list/controller_list_stack.h"
#include "common/widgets/generic_list/generic_list_page.h"
#include "core/state/provider_base.h"
#include "features/app_context/public/current_user.h"
#include "features/purchase/presentation/pages/fournisseur/supplier_filters.h"
#include "features/purchase/public/fournisseur.h"

#include <QPointer>
#include <QWidget>

namespace zantiro {

class AppErrorState;
class AppLocalizations;
class FournisseurController;
class ProviderContainer;

// The suppliers: a server-searched list shown once the controller's own page has arrived, with
// each supplier's remaining due, its balance and ledger, and, for users allowed to manage
// suppliers, creation and editing. The status choice keeps, of each page answered, the suppliers
// of that status.
class FournisseurPage : public QWidget {
    Q_OBJECT

public:
    explicit FournisseurPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~FournisseurPage() override;

    // Null while the controller's page is loading or failed.
    GenericListPage<Fournisseur>* list() const { return m_list; }
    AppErrorState* errorView() const { return m_stack->errorView(); }
    SupplierStatus status() const { return m_status; }
    bool canManage() const { return m_user.hasPermission(QStringLiteral("SUPPLIER_MANAGE")); }

    void setStatus(SupplierStatus status);
    void openCreate();
    void openEdit(const Fournisseur& fournisseur);
    void openLedger(const Fournisseur& fournisseur);
    void openBalanceDialog(const Fournisseur& fournisseur);
    // The controller's own page, then the list's first page.
    void reload();

private:
    void showControllerState();
    void buildList();
    GenericListPage<Fournisseur>::Params params(const AppLocalizations& texts);
    QWidget* rowActions(QWidget* parent, const Fournisseur& fournisseur);
    void openActionsMenu(QWidget* button, const Fournisseur& fournisseur);
    void rebuildParams();
    int reloadKey();

    ProviderContainer& m_container;
    QPointer<FournisseurController> m_controller;
    CurrentUser m_user;
    SupplierStatus m_status;
    int m_localReload = 0;
    ControllerListStack* m_stack = nullptr;
    GenericListPage<Fournisseur>* m_list = nullptr;
    ProviderSubscription m_controllerSubscription;
    ProviderSubscription m_triggerSubscription;
    ProviderSubscription m_userSubscription;
};

} // namespace zantiro

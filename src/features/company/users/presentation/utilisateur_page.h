#pragma once

#include "common/widgets/generic_list/generic_list_page.h"
#include "core/state/provider_base.h"
#include "features/app_context/public/current_user.h"
#include "features/company/users/domain/utilisateur.h"

#include <QPointer>
#include <QWidget>

namespace zantiro {

class ProviderContainer;
class UtilisateurController;

// The company's accounts: the list with roles and status; with "USER_CREATE" an account can be
// added, with "USER_ACCESS_MANAGE" each one blocked, reactivated or given other rights. After
// each change the list reloads and, when the change touched the signed-in user, that user's menu
// and rights are read again.
class UtilisateurPage : public QWidget {
    Q_OBJECT

public:
    explicit UtilisateurPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~UtilisateurPage() override;

    GenericListPage<Utilisateur>* list() const { return m_list; }

    void openCreateDialog();
    // Asks first.
    void blockAccess(const Utilisateur& user);
    void reactivateAccess(const Utilisateur& user);
    void editRoles(const Utilisateur& user);

private:
    GenericListPage<Utilisateur>::Params params();
    QWidget* rowActions(QWidget* parent, const Utilisateur& user);
    void updateStatus(const Utilisateur& user, const QString& status, const QString& message);
    // The list reloads, the signed-in user's context too when it is theirs, then the message.
    void changed(const QString& username, const QString& message);

    ProviderContainer& m_container;
    QPointer<UtilisateurController> m_controller;
    CurrentUser m_user;
    GenericListPage<Utilisateur>* m_list = nullptr;
    ProviderSubscription m_userSubscription;
    ProviderSubscription m_triggerSubscription;
};

} // namespace zantiro

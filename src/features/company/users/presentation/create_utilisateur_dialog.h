#pragma once

#include "core/state/provider_base.h"
#include "features/company/users/domain/access_profile.h"
#include "features/company/users/domain/utilisateur.h"

#include <QDialog>
#include <QList>

#include <optional>

class QAction;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;

namespace zantiro {

class BusyButton;
class CustomFormTextFieldForm;
class ProviderContainer;
class RoleRadioList;
class RoleRightsSummary;

// Creates one account: identifier, e-mail, phone, initial password and one role among those the
// signed-in user may hand out, with what that role lets the user do. The fields are checked on
// submit only; a refused creation keeps everything typed. Closes accepted once the server made
// the account (created() holds it).
class CreateUtilisateurDialog : public QDialog {
    Q_OBJECT

public:
    explicit CreateUtilisateurDialog(ProviderContainer& container, QWidget* parent = nullptr);
    ~CreateUtilisateurDialog() override;

    std::optional<Utilisateur> created() const { return m_created; }
    // Set when the account found was made by an earlier press, without the changes typed since.
    QString notice() const { return m_notice; }
    QString selectedRole() const;
    bool isSubmitting() const { return m_submitting; }

    CustomFormTextFieldForm* usernameField() const { return m_username; }
    CustomFormTextFieldForm* emailField() const { return m_email; }
    CustomFormTextFieldForm* phoneField() const { return m_phone; }
    CustomFormTextFieldForm* passwordField() const { return m_password; }
    QAction* passwordToggle() const { return m_toggle; }
    RoleRadioList* roleList() const { return m_roles; }
    // The text shown in place of the roles (a failed load); empty otherwise.
    QString rolesMessage() const;
    QPushButton* cancelButton() const { return m_cancel; }
    BusyButton* submitButton() const { return m_submit; }

    void submit();
    // "Annuler", Escape and the window's close button: held while the creation runs.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildFields(QWidget* form);
    void fitHeight();
    void showRoles();
    void orderTabs();
    void setSubmitting(bool submitting);
    void togglePassword();

    ProviderContainer& m_container;
    std::optional<Utilisateur> m_created;
    QString m_notice;
    QList<AssignableRole> m_assignable;
    bool m_preselected = false;
    bool m_submitting = false;
    ProviderSubscription m_rolesSubscription;

    QScrollArea* m_scroll = nullptr;
    int m_fittedHeight = -1;
    QWidget* m_form = nullptr;
    CustomFormTextFieldForm* m_username = nullptr;
    CustomFormTextFieldForm* m_email = nullptr;
    CustomFormTextFieldForm* m_phone = nullptr;
    CustomFormTextFieldForm* m_password = nullptr;
    QAction* m_toggle = nullptr;
    QStackedLayout* m_roleViews = nullptr;
    QWidget* m_rolesLoading = nullptr;
    QLabel* m_rolesError = nullptr;
    RoleRadioList* m_roles = nullptr;
    RoleRightsSummary* m_summary = nullptr;
    QPushButton* m_cancel = nullptr;
    BusyButton* m_submit = nullptr;
};

} // namespace zantiro

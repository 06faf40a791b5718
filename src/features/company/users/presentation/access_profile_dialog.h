#pragma once

#include "core/async/widget_task.h"
#include "core/state/provider_base.h"
#include "features/company/users/domain/access_profile.h"
#include "features/company/users/domain/utilisateur.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace zantiro {

class BusyButton;
class ProviderContainer;
class RoleRadioList;

// Opens the access dialog of `user` over the window of `page`, window-modal. onClosed(true) when
// the profile was saved, or reset while the dialog was open (the server holds something new);
// onClosed(false) when it was left unchanged. Nothing runs once `page` is gone.
void showAccessProfileDialog(QWidget* page, ProviderContainer& container, const Utilisateur& user,
    std::function<void(bool changed)> onClosed);

// One user's role and permissions: a role choice puts back that role's defaults, each box adds or
// takes one permission, "Enregistrer" sends the role and every ticked code, the reset asks the
// server for the role's defaults and stays open. Saving and resetting hold each other and the
// way out.
class AccessProfileDialog : public QDialog {
    Q_OBJECT

public:
    AccessProfileDialog(ProviderContainer& container, Utilisateur user, QWidget* parent = nullptr);
    ~AccessProfileDialog() override;

    bool changed() const { return m_changed; }
    // The working set, in the order the codes were added.
    QStringList enabledPermissions() const { return m_working; }
    QString selectedRole() const { return m_selectedRole; }
    bool isCustomised() const;
    // The text shown in place of the body (a failed load); empty otherwise.
    QString messageText() const;

    RoleRadioList* roleList() const { return m_roles; }
    QCheckBox* permissionBox(const QString& code) const { return m_boxes.value(code); }
    QLabel* customisedLine() const { return m_customised; }
    QPushButton* retryButton() const { return m_retry; }
    QPushButton* cancelButton() const { return m_cancel; }
    BusyButton* saveButton() const { return m_save; }
    BusyButton* resetButton() const { return m_reset; }

    void save();
    void reset();
    // "Annuler", Escape and the window's close button: held while saving or resetting.
    void reject() override;

private:
    void load();
    void showState();
    void buildBody(const QList<AssignableRole>& roles);
    QWidget* moduleSection(const AccessModule& module, QWidget* parent);
    void takeProfile(const AccessProfile& profile);
    void onRoleChanged(const QString& code);
    void onPermissionToggled(const QString& code, bool on);
    QStringList baselineFor(const QString& code) const;
    void refreshChecks();
    void refreshControls();

    ProviderContainer& m_container;
    Utilisateur m_user;
    std::optional<AccessProfile> m_profile;
    std::exception_ptr m_loadError;
    QList<AssignableRole> m_assignable;
    QString m_selectedRole;
    QStringList m_working;
    bool m_saving = false;
    bool m_resetting = false;
    bool m_changed = false;
    LatestAnswer m_load;
    ProviderSubscription m_rolesSubscription;

    QStackedLayout* m_views = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_messageView = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_retry = nullptr;
    QWidget* m_body = nullptr;
    RoleRadioList* m_roles = nullptr;
    QLabel* m_customised = nullptr;
    QWidget* m_customisedRow = nullptr;
    QVBoxLayout* m_modules = nullptr;
    QHash<QString, QCheckBox*> m_boxes;
    BusyButton* m_reset = nullptr;
    QPushButton* m_cancel = nullptr;
    BusyButton* m_save = nullptr;
};

} // namespace zantiro

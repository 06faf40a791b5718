/*
 * Makes the user choose a client and holds the choice for the caller to read once the dialog has
 * closed. The picker loads clients through the client controller and keeps the current selection.
 * create() checks that selection, copies it to m_chosen and accepts, while cancelling rejects and
 * leaves m_chosen empty, so a value there means the dialog was accepted.
 */
#include "features/manufacturing/presentation/manufacturing_delivery_client_dialog.h"

#include "common/widgets/picker/picker_keys.h"
#include "common/widgets/snackbar_util.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/clients/public/client_controller.h"
#include "features/clients/public/client_picks.h"
#include "features/clients/public/providers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace zantiro {

ManufacturingDeliveryClientDialog::ManufacturingDeliveryClientDialog(
    ProviderContainer& container, Scheduler& scheduler, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("mfgDeliveryClientDialog"));
    setWindowTitle(QStringLiteral("Créer bon de livraison"));
    setFixedWidth(520);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Créer bon de livraison"), this);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    auto* caption = new QLabel(QStringLiteral("Client"), this);
    caption->setProperty("themeRole", QStringLiteral("fieldLabel"));
    column->addWidget(caption);

    SearchablePicker<Client>::Params params;
    // The container is captured by reference and must outlive the picker. The controller is looked
    // up again on each load, not kept.
    params.load = [&container](QString query) {
        return ClientPicks::firstPageMatching(container.notifier(clientControllerProvider), std::move(query));
    };
    params.label = &ClientPicks::label;
    // A client without an id gets the key 0, so several of them would share it; create() turns
    // them down anyway.
    params.idOf = [](const Client& client) { return QVariant::fromValue(client.id.value_or(0)); };
    params.options = { .placeholder = QStringLiteral("Choisir un client"),
        .searchHint = QStringLiteral("Rechercher un client"),
        .maxPopupHeight = 360,
        .scheduler = &scheduler };
    m_picker = new SearchablePicker<Client>(std::move(params), this);
    m_picker->setObjectName(QStringLiteral("mfgDeliveryClientPicker"));
    new PickerKeys(m_picker, PickerKeys::Typing::opensPopup);
    // Takes the picker's tool buttons out of the Tab chain, so Tab goes from its field straight on
    // to the dialog's buttons.
    for (QToolButton* arrow : m_picker->findChildren<QToolButton*>())
        arrow->setFocusPolicy(Qt::NoFocus);
    caption->setBuddy(m_picker->display());
    column->addWidget(m_picker);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("mfgDeliveryClientCancel"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_create = new QPushButton(
        AppIcons::icon(AppIcon::delivery, AppTheme::colors().onPrimary), QStringLiteral("Créer BL"), this);
    m_create->setObjectName(QStringLiteral("mfgDeliveryClientCreate"));
    // As the default button it answers Enter when the focused widget leaves that key to the
    // dialog.
    m_create->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_create);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_create, &QPushButton::clicked, this, &ManufacturingDeliveryClientDialog::create);
    // Moves the focus on after a pick, so the keyboard can confirm without tabbing.
    connect(m_picker, &SearchablePickerBase::picked, m_create, [this] { m_create->setFocus(); });
    // Typing starts at the client.
    m_picker->display()->setFocus(Qt::OtherFocusReason);
}

void ManufacturingDeliveryClientDialog::create()
{
    // This refers to the picker's own selection, so it is copied into m_chosen before the dialog
    // closes. Both tests come before that copy, hence a stored client has an id; on a refusal the
    // dialog stays open with the picker as it was.
    const std::optional<Client>& selected = m_picker->selected();
    if (!selected || !selected->id) {
        SnackbarUtil::showError(this, QStringLiteral("Client obligatoire."));
        return;
    }
    m_chosen = selected;
    accept();
}

} // namespace zantiro

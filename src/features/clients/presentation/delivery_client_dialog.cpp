/*
 * Asks the user for a client and keeps the choice for the caller. The constructor sets up one
 * picker in one of two ways, filtering a loaded list or sending each query to the load, and wires
 * the buttons. create() then checks the selection, stores it in m_chosen and accepts; the cancel
 * button rejects without touching m_chosen.
 */
#include "features/clients/presentation/public/delivery_client_dialog.h"

#include "common/widgets/picker/picker_keys.h"
#include "common/widgets/snackbar_util.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/clients/public/client_controller.h"
#include "features/clients/public/providers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace zantiro {

// The load callbacks keep the container by reference and the picker gets the scheduler's address,
// so both must outlive the dialog.
DeliveryClientDialog::DeliveryClientDialog(
    ProviderContainer& container, Scheduler& scheduler, Options options, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("deliveryClientDialog"));
    setWindowTitle(options.title);
    setFixedWidth(520);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* title = new QLabel(options.title, this);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    auto* caption = new QLabel(QStringLiteral("Client"), this);
    setRole(caption, Role::fieldLabel);
    column->addWidget(caption);

    SearchablePicker<Client>::Params params;
    if (options.filterLoaded) {
        // Loaded once per opening; what is typed filters that list.
        params.load = [&container](QString) {
            return ClientPicks::firstPageMatching(container.notifier(clientControllerProvider), QString());
        };
    } else {
        params.load = [&container](QString query) {
            return ClientPicks::firstPageMatching(
                container.notifier(clientControllerProvider), std::move(query));
        };
    }
    params.label = options.label;
    // A client without an id gets the key 0; create() later turns such a choice away.
    params.idOf = [](const Client& client) { return QVariant::fromValue(client.id.value_or(0)); };
    params.options = { .placeholder = QStringLiteral("Choisir un client"),
        .searchHint = QStringLiteral("Rechercher un client"),
        .maxPopupHeight = 360,
        .scheduler = &scheduler };
    // Set after the whole options struct is assigned, or that assignment would wipe them. The load
    // above ignores the typed text, so without filterLocally typing would narrow nothing.
    if (options.filterLoaded) {
        params.options.debounce = kFilterDelay;
        params.options.filterLocally = true;
    }
    m_picker = new SearchablePicker<Client>(std::move(params), this);
    m_picker->setObjectName(QStringLiteral("deliveryClientPicker"));
    if (options.start)
        m_picker->setSelected(std::move(options.start));
    if (options.typingOpensList) {
        new PickerKeys(m_picker, PickerKeys::Typing::opensPopup);
        // Typing opens the list here, so the arrow buttons give up the focus and Tab passes over
        // them.
        for (QToolButton* arrow : m_picker->findChildren<QToolButton*>())
            arrow->setFocusPolicy(Qt::NoFocus);
    }
    caption->setBuddy(m_picker->display());
    column->addWidget(m_picker);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("deliveryClientCancel"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_create = new QPushButton(
        AppIcons::icon(AppIcon::delivery, AppTheme::colors().onPrimary), QStringLiteral("Créer BL"), this);
    m_create->setObjectName(QStringLiteral("deliveryClientCreate"));
    m_create->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_create);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_create, &QPushButton::clicked, this, &DeliveryClientDialog::create);
    // Moves on to the create button after a pick, so the next key press can confirm.
    connect(m_picker, &SearchablePickerBase::picked, m_create, [this] { m_create->setFocus(); });
    // Typing starts at the client.
    m_picker->display()->setFocus(Qt::OtherFocusReason);
}

void DeliveryClientDialog::create()
{
    const std::optional<Client>& selected = m_picker->selected();
    // No selection and a selection without an id both stop here with the dialog still open.
    if (!selected || !selected->id) {
        SnackbarUtil::showError(this, QStringLiteral("Client obligatoire."));
        return;
    }
    // Stored before accept(), whose signals may lead the caller to read the choice at once.
    m_chosen = selected;
    accept();
}

} // namespace zantiro

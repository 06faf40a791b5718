/*
 * Asks which client a delivery note is for and hands the answer back through chosen(). The
 * constructor lays out a picker preset with the caller's client, plus a cancel and a confirm
 * button. The picker holds the current selection; create() checks it, copies it into m_chosen and
 * accepts the dialog. Cancelling rejects the dialog without touching m_chosen, so a caller reads
 * an empty optional then.
 */
#include "features/quotation/editor/presentation/quotation_delivery_client_dialog.h"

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
#include <QLineEdit>
#include <QPushButton>

namespace zantiro {

// Missing parts count as empty text, and trimming drops the joining space when one name is absent.
// "Ali", no last name and company "Sofa" give "Ali (Sofa)"; with no names and no company the label
// is empty.
QString QuotationDeliveryClientDialog::clientLabel(const Client& client)
{
    const QString names = QString(
        client.firstName.value_or(QString()) + QLatin1Char(' ') + client.lastName.value_or(QString()))
                              .trimmed();
    const QString company = client.companyName.value_or(QString());
    if (names.isEmpty())
        return company;
    if (company.isEmpty())
        return names;
    return names + QStringLiteral(" (") + company + QLatin1Char(')');
}

QuotationDeliveryClientDialog::QuotationDeliveryClientDialog(
    ProviderContainer& container, Scheduler& scheduler, std::optional<Client> start, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("quotationDeliveryClientDialog"));
    setWindowTitle(QStringLiteral("Client du bon de livraison"));
    setFixedWidth(520);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Client du bon de livraison"), this);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    auto* caption = new QLabel(QStringLiteral("Client"), this);
    caption->setProperty("themeRole", QStringLiteral("fieldLabel"));
    column->addWidget(caption);

    SearchablePicker<Client>::Params params;
    // Loaded once per opening; what is typed filters that list.
    params.load = [&container](QString) {
        // The picker's search text is ignored and an empty query is sent, because the filtering
        // happens locally on the loaded list.
        return ClientPicks::firstPageMatching(container.notifier(clientControllerProvider), QString());
    };
    params.label = &QuotationDeliveryClientDialog::clientLabel;
    // Clients without an id all share the key 0; create() refuses them if one is picked.
    params.idOf = [](const Client& client) { return QVariant::fromValue(client.id.value_or(0)); };
    params.options = { .placeholder = QStringLiteral("Choisir un client"),
        .searchHint = QStringLiteral("Rechercher un client"),
        .debounce = kFilterDelay,
        .maxPopupHeight = 360,
        .scheduler = &scheduler,
        .filterLocally = true };
    m_picker = new SearchablePicker<Client>(std::move(params), this);
    m_picker->setObjectName(QStringLiteral("deliveryClientPicker"));
    // An empty start leaves the picker without a selection, and create() then asks for one.
    m_picker->setSelected(std::move(start));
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
    // As the default button, it answers Enter in the dialog.
    m_create->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_create);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_create, &QPushButton::clicked, this, &QuotationDeliveryClientDialog::create);
    // Moving the focus to the confirm button lets the keyboard go straight from picking to
    // confirming.
    connect(m_picker, &SearchablePickerBase::picked, m_create, [this] { m_create->setFocus(); });
}

void QuotationDeliveryClientDialog::create()
{
    // The id is checked as well as the selection, since the starting client comes from the caller
    // and may have none. On refusal the dialog stays open and m_chosen stays empty.
    const std::optional<Client>& selected = m_picker->selected();
    if (!selected || !selected->id) {
        SnackbarUtil::showError(this, QStringLiteral("Client obligatoire."));
        return;
    }
    // Stored before accept(), so chosen() is already filled when the dialog reports that it has
    // closed.
    m_chosen = selected;
    accept();
}

} // namespace zantiro

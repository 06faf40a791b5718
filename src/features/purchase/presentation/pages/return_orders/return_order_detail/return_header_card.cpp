/*
 * Builds the header form of a return and arranges it for the width it gets. The constructor
 * creates the fields and both pickers once, wraps them in labelled boxes and keeps these in
 * m_boxes, in an order that setState and layOut index by number. A pick in either picker goes out
 * as partiesChanged, so the owner can work out again what is allowed and answer through setState.
 * A resize just moves the boxes to other rows, so text, selections and connections survive it.
 */
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_header_card.h"

#include "common/widgets/labelled_field.h"
#include "common/widgets/picker/picker_keys.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/depots/public/depot_controller.h"
#include "features/depots/public/providers.h"
#include "features/purchase/presentation/pages/return_orders/return_supplier_picker.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>

namespace zantiro {

namespace {

QLineEdit* textField(const char* name, const QString& label, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1StringView(name));
    field->setAccessibleName(label);
    return field;
}

} // namespace

ReturnHeaderCard::ReturnHeaderCard(ProviderContainer& container, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("returnHeaderCard"));
    m_number = textField("return-order-detail-number-field", QStringLiteral("N° Bon retour"), this);
    m_number->setReadOnly(true);
    // Read-only alone would still let Tab and clicks land here; without focus, the keyboard passes
    // over the filled-in fields.
    m_number->setFocusPolicy(Qt::NoFocus);
    m_date = textField("return-order-detail-date-field", QStringLiteral("Date"), this);
    m_date->setReadOnly(true);
    m_date->setFocusPolicy(Qt::NoFocus);
    m_reason = textField("return-order-detail-reason-field", QStringLiteral("Motif du retour"), this);

    m_supplier = ReturnSupplierPicker::make(container, scheduler, QString(), this);
    m_supplier->setObjectName(QStringLiteral("return-order-detail-fournisseur-picker"));
    m_supplier->display()->setAccessibleName(QStringLiteral("Fournisseur *"));
    connect(m_supplier, &SearchablePickerBase::picked, this, &ReturnHeaderCard::partiesChanged);

    SearchablePicker<Depot>::Params depots;
    // The typed text is ignored, since filterLocally narrows the fetched list, which also makes a
    // debounce pointless. One page is requested, so the list offers at most kDepotPageSize depots.
    // The container is used before the co_await only: captures live in the lambda and not in the
    // coroutine frame, so touching them after it would need the lambda to be still alive.
    depots.load = [&container](QString) -> QCoro::Task<QList<Depot>> {
        DepotController* controller = container.notifier(depotControllerProvider);
        QCoro::Task<PaginatedResponse<Depot>> pending = controller->fetchPage(0, kDepotPageSize);
        co_return (co_await pending).content;
    };
    depots.label = [](const Depot& depot) { return depot.name; };
    depots.idOf = [](const Depot& depot) { return QVariant::fromValue(depot.id); };
    depots.options = { .searchHint = QStringLiteral("Rechercher un entrepôt…"),
        .debounce = std::chrono::milliseconds(0),
        .maxPopupHeight = ReturnSupplierPicker::kListHeight,
        .scheduler = &scheduler,
        .filterLocally = true };
    m_depot = new SearchablePicker<Depot>(std::move(depots), this);
    m_depot->setObjectName(QStringLiteral("return-order-detail-depot-picker"));
    m_depot->display()->setAccessibleName(QStringLiteral("Entrepôt *"));
    new PickerKeys(m_depot, PickerKeys::Typing::opensPopup);
    connect(m_depot, &SearchablePickerBase::picked, this, &ReturnHeaderCard::partiesChanged);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("Informations du retour"), this);
    setRole(title, Role::sectionTitle);
    column->addWidget(title);
    m_fields = new QWidget(this);
    column->addWidget(m_fields);
    // The positions are a contract: setState hides 2 and 3, and layOut sizes 1 and gives 4 its own
    // row.
    m_boxes = { labelledField(QStringLiteral("N° Bon retour"), m_number, m_fields),
        labelledField(QStringLiteral("Date"), m_date, m_fields),
        labelledField(QStringLiteral("Fournisseur *"), m_supplier, m_fields),
        labelledField(QStringLiteral("Entrepôt *"), m_depot, m_fields),
        labelledField(QStringLiteral("Motif du retour"), m_reason, m_fields) };
    setTabOrder(m_supplier->display(), m_depot->display());
    setTabOrder(m_depot->display(), m_reason);
    // Gives the fields a layout before the first resize event arrives.
    layOut(true);
}

// Hides the whole boxes, so the labels go with their pickers. The reason turns read-only and
// leaves the tab order, while the pickers are disabled.
void ReturnHeaderCard::setState(bool editable, bool showParties, bool supplierEditable, bool depotEditable)
{
    m_boxes.at(2)->setVisible(showParties);
    m_boxes.at(3)->setVisible(showParties);
    m_supplier->setEnabled(supplierEditable);
    m_depot->setEnabled(depotEditable);
    m_reason->setReadOnly(!editable);
    m_reason->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

void ReturnHeaderCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The card's own width: this content and the card's padding around it.
    const QWidget* card = parentWidget() ? parentWidget() : this;
    // A parent 600 wide gives the paired rows and one of 599 the single column, even though this
    // widget is narrower by the padding.
    layOut(card->width() >= kWideFrom);
}

void ReturnHeaderCard::layOut(bool wide)
{
    // Resize events come in streams, and a rebuild is needed just when the threshold is crossed.
    // m_laidOut lets the first call through whatever m_wide holds.
    if (m_laidOut && wide == m_wide)
        return;
    m_laidOut = true;
    m_wide = wide;
    // The boxes stay; only their rows change.
    delete m_fields->layout();
    // A widget accepts one layout at a time, so the old one has to be deleted before this. The
    // boxes remain children of m_fields and can be added again.
    auto* rows = new QVBoxLayout(m_fields);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    QWidget* date = m_boxes.at(1);
    if (wide) {
        date->setFixedWidth(180);
        auto* first = new QHBoxLayout;
        first->setSpacing(12);
        first->addWidget(m_boxes.at(0), 1);
        first->addWidget(date);
        auto* second = new QHBoxLayout;
        second->setSpacing(12);
        second->addWidget(m_boxes.at(2), 1);
        second->addWidget(m_boxes.at(3), 1);
        rows->addLayout(first);
        rows->addLayout(second);
        rows->addWidget(m_boxes.at(4));
    } else {
        // Undoes setFixedWidth(180), which set both limits; otherwise the date would stay 180 wide
        // in the single column.
        date->setMinimumWidth(0);
        date->setMaximumWidth(QWIDGETSIZE_MAX);
        for (QWidget* box : std::as_const(m_boxes))
            rows->addWidget(box);
    }
}

} // namespace zantiro

/*
 * Lays out the filters of the schedule and turns each user action into a call on the controller.
 * The bar keeps no filter values of its own: showFilters() copies the state back into the boxes
 * and chips. The two directions do not feed each other, because the bar listens only to signals
 * that come from the user, activated and clicked, and not to those sent when code sets an index or
 * a check mark.
 */
#include "features/purchase/purchase_payment_reminder/presentation/reminder_filter_bar.h"

#include "common/widgets/choice_chip.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "core/async/fire_and_forget.h"
#include "core/theme/app_icons.h"
#include "core/theme/theme_roles.h"
#include "features/purchase/purchase_payment_reminder/purchase_payment_reminder_controller.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace zantiro {

namespace {

constexpr int kDropDownWidth = 180;

// A drop-down 180 wide under its caption; the entries' data is the code, none for "Tous".
QComboBox* filterDropDown(const QString& caption, const QList<std::pair<QString, QString>>& entries,
    const QString& name, QWidget* parent, QList<QWidget*>& items)
{
    // The caption and its box share one holder, so the flow layout wraps them to the next row
    // together.
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* label = new QLabel(caption, holder);
    setRole(label, Role::fieldLabel);
    column->addWidget(label);
    auto* box = new QComboBox(holder);
    box->setObjectName(name);
    box->setFixedWidth(kDropDownWidth);
    box->setAccessibleName(caption);
    // Added without data, so its currentData() is an invalid QVariant, which chosen() reads as no
    // filter.
    box->addItem(QStringLiteral("Tous"));
    for (const auto& [code, text] : entries)
        box->addItem(text, code);
    label->setBuddy(box);
    column->addWidget(box);
    items << holder;
    return box;
}

// The code of the entry picked: "Chèque" gives "CHECK", "Tous" gives nothing.
std::optional<QString> chosen(const QComboBox* box)
{
    const QVariant code = box->currentData();
    return code.isValid() ? std::optional(code.toString()) : std::nullopt;
}

void select(QComboBox* box, const std::optional<QString>& code)
{
    // Silences currentIndexChanged while the state is copied in. The signal the bar connects to,
    // activated, is not sent by setCurrentIndex() in the first place.
    const QSignalBlocker quiet(box);
    // findData() answers -1 for a code that is not in the list. Taking the maximum with 0 then
    // shows "Tous" instead of leaving the box blank.
    box->setCurrentIndex(code ? std::max(0, box->findData(*code)) : 0);
}

QPushButton* filterChip(const QString& text, const QString& name, QWidget* parent, QList<QWidget*>& items)
{
    auto* chip = new ChoiceChip(text, parent);
    chip->setObjectName(name);
    items << chip;
    return chip;
}

} // namespace

ReminderFilterBar::ReminderFilterBar(PurchasePaymentReminderController* controller, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reminder_filter_bar"));
    // Collects the controls in the order they are made, which is the order they have in the bar.
    QList<QWidget*> items;
    m_type = filterDropDown(QStringLiteral("Moyen de paiement"),
        { { QStringLiteral("CHECK"), QStringLiteral("Chèque") },
            { QStringLiteral("TRAITE"), QStringLiteral("Traite") } },
        QStringLiteral("reminder_filter_type"), this, items);
    m_status = filterDropDown(QStringLiteral("Statut"),
        { { QStringLiteral("PENDING"), QStringLiteral("En attente") },
            { QStringLiteral("CLEARED"), QStringLiteral("Payé") },
            { QStringLiteral("REJECTED"), QStringLiteral("Rejeté") },
            { QStringLiteral("CANCELED"), QStringLiteral("Annulé") } },
        QStringLiteral("reminder_filter_status"), this, items);
    m_dueToday = filterChip(
        QStringLiteral("Échéance aujourd’hui"), QStringLiteral("reminder_filter_due_today"), this, items);
    m_overdue
        = filterChip(QStringLiteral("En retard"), QStringLiteral("reminder_filter_overdue"), this, items);
    m_finalized = filterChip(
        QStringLiteral("Afficher les finalisés"), QStringLiteral("reminder_filter_finalized"), this, items);

    m_reset = new QPushButton(AppIcons::icon(AppIcon::filter), QStringLiteral("Réinitialiser"), this);
    m_reset->setObjectName(QStringLiteral("reminder_filter_reset"));
    m_reset->setProperty("variant", QStringLiteral("outlined"));
    items << m_reset;
    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(QStringLiteral("reminder_refresh"));
    m_refresh->setIcon(AppIcons::icon(AppIcon::refresh));
    m_refresh->setIconSize(QSize(22, 22));
    m_refresh->setAutoRaise(true);
    m_refresh->setToolTip(QStringLiteral("Actualiser"));
    m_refresh->setAccessibleName(QStringLiteral("Actualiser"));
    items << m_refresh;

    // Wraps the controls onto further rows when the bar is too narrow for them all.
    auto* flow = new FlowLayout(this, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* item : items)
        flow->addWidget(item);

    // Sent at each pick by the user, even of the entry already chosen, so picking the same one
    // calls the controller again. The controller is captured as a plain pointer and must outlive
    // the bar.
    connect(m_type, &QComboBox::activated, this,
        [this, controller] { fireAndForget(controller->setPaymentType(chosen(m_type))); });
    connect(m_status, &QComboBox::activated, this,
        [this, controller] { fireAndForget(controller->setStatus(chosen(m_status))); });
    // `on` is the chip's check mark after the click. Only dueToday is named in the argument, so
    // its other fields take their defaults; the overdue chip does the same with its own field.
    connect(m_dueToday, &QPushButton::clicked, this,
        [controller](bool on) { fireAndForget(controller->setQuickFilter({ .dueToday = on })); });
    connect(m_overdue, &QPushButton::clicked, this,
        [controller](bool on) { fireAndForget(controller->setQuickFilter({ .overdueOnly = on })); });
    connect(m_finalized, &QPushButton::clicked, this,
        [controller](bool on) { fireAndForget(controller->setFinalized(on)); });
    // The controls are not cleared here; they change when the reset state comes back through
    // showFilters().
    connect(
        m_reset, &QPushButton::clicked, this, [controller] { fireAndForget(controller->resetFilters()); });
    // Unlike the pager's buttons, this names no page and leaves it to the default of load().
    connect(m_refresh, &QToolButton::clicked, this, [controller] { fireAndForget(controller->load()); });
}

// Makes the controls match the state, whatever the last click left on them. setChecked() does not
// send clicked, so no load starts from here and no signal blocker is needed for the chips.
void ReminderFilterBar::showFilters(const PurchasePaymentReminderState& state)
{
    select(m_type, state.paymentType);
    select(m_status, state.status);
    m_dueToday->setChecked(state.dueToday);
    m_overdue->setChecked(state.overdueOnly);
    m_finalized->setChecked(state.finalized);
}

} // namespace zantiro

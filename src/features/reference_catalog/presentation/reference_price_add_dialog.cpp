/*
 * Collects one reference price for a product and sends it through that product's
 * ReferencePriceController. The constructor builds the fields, then refills them when the
 * controller still holds an unconfirmed price. submit() checks the input and builds the request;
 * send() awaits the controller and either accepts the dialog, shows the failure, or asks whether a
 * second price should be stored after an earlier one. m_busy spans the write and blocks another
 * submission. The dialog can be destroyed while send() is suspended, so members are used after an
 * await only once a QPointer has been checked.
 */
#include "features/reference_catalog/presentation/reference_price_add_dialog.h"

#include "common/money/fixed_decimals.h"
#include "common/money/upper_case_text_formatter.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/busy_button.h"
#include "common/widgets/choice_chip.h"
#include "common/widgets/day_field.h"
#include "common/widgets/formatter_validator.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/second_write.h"
#include "common/widgets/ui_locale.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/reference_catalog/presentation/reference_review_controllers.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace zantiro {

namespace {

// Prices as typed: a comma or a point, zero and negatives taken, three decimals at most.
const AmountRule kPriceRule { .decimals = 3, .allowNegative = true };

// The rule attached here is the one priceOf() reads with, so typing and reading agree on what an
// amount is.
QLineEdit* priceField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    AmountInput::attach(field, kPriceRule);
    return field;
}

// The text is both the starting value and the placeholder. The placeholder is only a hint:
// submit() reads text(), so an emptied currency is refused and an emptied country is sent as none.
QLineEdit* capitalsField(const QString& name, const QString& text, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setPlaceholderText(text);
    FormatterValidator::attach(field, { std::make_shared<UpperCaseTextFormatter>() });
    return field;
}

// Empty when the field gives no amount. A typed 0 is a value and not an absence, so it passes the
// "at least one price" check in submit().
std::optional<double> priceOf(const QLineEdit* field) { return AmountInput::read(field, kPriceRule).value; }

// "d'achat 3.750 TND et de vente 5.000 TND", as the prices' list writes its amounts.
QString describe(const ReferenceProductPriceCreateRequestModel& price)
{
    // Only a price that is present adds a part, so a lone sale price of 5 gives "de vente 5.000
    // TND" without " et ".
    QStringList parts;
    if (price.purchasePrice)
        parts.append(
            QStringLiteral("d'achat %1 %2").arg(fixedDecimals(*price.purchasePrice, 3), price.currency));
    if (price.salePrice)
        parts.append(
            QStringLiteral("de vente %1 %2").arg(fixedDecimals(*price.salePrice, 3), price.currency));
    return parts.join(QStringLiteral(" et "));
}

// Equal stretch factors split the width evenly. The row has no parent until the caller adds it to
// a layout, which then owns it.
QHBoxLayout* pair(QWidget* first, QWidget* second)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(first, 1);
    row->addWidget(second, 1);
    return row;
}

} // namespace

// m_clock is declared before m_chosen in the class, so it is already set when m_chosen reads the
// time; keep that order.
ReferencePriceAddDialog::ReferencePriceAddDialog(
    ProviderContainer& container, qint64 productId, QWidget* parent)
    : QDialog(parent)
    , m_clock(container.read(clockProvider))
    , m_chosen(m_clock->now())
{
    setObjectName(QStringLiteral("reference_price_add"));
    setWindowTitle(QStringLiteral("Ajouter un prix de référence"));
    setFixedWidth(420);
    // The callback is empty because the dialog draws nothing from the list's state. The
    // subscription is still held as long as the dialog lives, since m_controller is a plain
    // pointer obtained from the same provider.
    m_holder = container.listen(
        referencePriceControllerProvider(productId), [](const ReferencePriceController::State&) {});
    m_controller = container.notifier(referencePriceControllerProvider(productId));

    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    auto* title = new QLabel(windowTitle(), this);
    setRole(title, Role::dialogTitle);
    keepAlignedToLayout(title, Qt::AlignLeft);
    column->addWidget(title);
    column->addSpacing(12);

    m_purchase = priceField(QStringLiteral("reference_price_purchase"), this);
    m_sale = priceField(QStringLiteral("reference_price_sale"), this);
    column->addLayout(pair(labelledField(QStringLiteral("Prix achat"), m_purchase, this),
        labelledField(QStringLiteral("Prix vente"), m_sale, this)));
    column->addSpacing(12);

    auto* basisLabel = new QLabel(QStringLiteral("Base"), this);
    QFont small = basisLabel->font();
    small.setPixelSize(12);
    small.setWeight(QFont::DemiBold);
    basisLabel->setFont(small);
    keepAlignedToLayout(basisLabel, Qt::AlignLeft);
    column->addWidget(basisLabel);
    column->addSpacing(4);
    auto* basisRow = new QHBoxLayout;
    basisRow->setSpacing(0);
    m_basis = new QButtonGroup(this);
    m_basis->setExclusive(true);
    // Each chip's id in the group is its enum value. submit() casts checkedId() back to
    // PriceBasis, and showUnconfirmed() finds the chip by the same number, so the ids must stay
    // equal to int(basis).
    for (const auto& [basis, name] : ReferenceEnumNames<PriceBasis>::values) {
        auto* chip = new ChoiceChip(QString::fromLatin1(name), this);
        chip->setObjectName(QStringLiteral("reference_price_basis_") + QString::fromLatin1(name));
        chip->setChecked(basis == PriceBasis::ht);
        m_basis->addButton(chip, int(basis));
        basisRow->addWidget(chip);
    }
    basisRow->addStretch(1);
    column->addLayout(basisRow);
    column->addSpacing(12);

    m_currency = capitalsField(QStringLiteral("reference_price_currency"), QStringLiteral("TND"), this);
    m_country = capitalsField(QStringLiteral("reference_price_country"), QStringLiteral("TN"), this);
    column->addLayout(pair(labelledField(QStringLiteral("Devise"), m_currency, this),
        labelledField(QStringLiteral("Pays (vide = générique)"), m_country, this)));
    column->addSpacing(12);

    m_dateField = new DayField(QStringLiteral("Applicable à partir du"), m_chosen.date(), false, this);
    m_dateField->setObjectName(QStringLiteral("reference_price_date"));
    // A price needs a day to apply from, so the field can be changed but not emptied.
    m_dateField->setClearable(false);
    // The picker opens on the day held now. A picked day goes through setDay(), so the field,
    // m_chosen and the future note change together.
    m_dateField->onTap = [this] {
        pickDay(this, DayPickerOptions { m_chosen.date(), QDate(2020, 1, 1), QDate(2100, 1, 1) },
            [this](QDate day) { setDay(day); });
    };
    column->addWidget(m_dateField);

    m_future
        = new QLabel(QStringLiteral("Date future : ce prix ne deviendra applicable qu'à cette date."), this);
    m_future->setObjectName(QStringLiteral("reference_price_future"));
    m_future->setWordWrap(true);
    setTone(m_future, Tone::warning);
    // Hidden at first because m_chosen starts as the current time, which is not in the future.
    // setDay() decides from then on.
    m_future->hide();
    keepAlignedToLayout(m_future, Qt::AlignLeft);
    column->addWidget(m_future);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("reference_price_error"));
    m_error->setWordWrap(true);
    setRole(m_error, Role::errorLine);
    m_error->hide();
    keepAlignedToLayout(m_error, Qt::AlignLeft);
    column->addWidget(m_error);
    column->addSpacing(12);

    auto* buttons = new QDialogButtonBox(this);
    m_cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("reference_price_cancel"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_add = new BusyButton(QStringLiteral("Ajouter"), buttons);
    m_add->setObjectName(QStringLiteral("reference_price_submit"));
    buttons->addButton(m_add, QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The click goes to submit() and the box's accepted signal is left unconnected, so the button
    // never closes the dialog by itself. Only send() calls accept(), once a price is stored.
    connect(m_add, &QPushButton::clicked, this, &ReferencePriceAddDialog::submit);
    column->addWidget(buttons);
    // Done last, because showUnconfirmed() writes to the price fields, the chips, the date and the
    // error label, which must all exist.
    if (const std::optional<ReferenceProductPriceCreateRequestModel>& pending = m_controller->unconfirmed())
        showUnconfirmed(*pending);
    m_purchase->setFocus();
}

// The price left unconfirmed, as it was sent: pressing "Ajouter" sends it again under its key.
void ReferencePriceAddDialog::showUnconfirmed(const ReferenceProductPriceCreateRequestModel& price)
{
    // A missing price becomes an empty field, not "0.000", so that sending it again leaves it
    // missing; 3.75 becomes "3.750".
    const auto typed
        = [](const std::optional<double>& value) { return value ? fixedDecimals(*value, 3) : QString(); };
    m_purchase->setText(typed(price.purchasePrice));
    m_sale->setText(typed(price.salePrice));
    // button() returns null when no chip has this id; the current choice then stays.
    if (QAbstractButton* basis = m_basis->button(int(price.priceBasis)))
        basis->setChecked(true);
    m_currency->setText(price.currency);
    m_country->setText(price.country.value_or(QString()));
    setDay(price.effectiveFrom);
    showError(QStringLiteral("Ce prix n'est pas confirmé : réessayez, ce ne sera pas fait deux fois."));
}

QPushButton* ReferencePriceAddDialog::basisButton(PriceBasis basis) const
{
    return qobject_cast<QPushButton*>(m_basis->button(int(basis)));
}

QString ReferencePriceAddDialog::errorText() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the dialog is not on screen, and the text would be lost to the caller.
    return m_error->isHidden() ? QString() : m_error->text();
}

bool ReferencePriceAddDialog::showsFutureNote() const { return !m_future->isHidden(); }

void ReferencePriceAddDialog::setDay(const QDate& day)
{
    // Midnight local time makes today count as already applicable. At 15:00 on the 10th, picking
    // the 10th gives 00:00 that day, which is earlier than now, so no note; picking the 11th gives
    // a later time and shows it.
    m_chosen = QDateTime(day, QTime(0, 0));
    m_dateField->setDate(day);
    m_future->setVisible(m_chosen > m_clock->now());
}

void ReferencePriceAddDialog::showError(const QString& text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

void ReferencePriceAddDialog::submit()
{
    // submit() is public, so a disabled button alone would not stop a second call.
    if (m_busy)
        return;
    const std::optional<double> purchase = priceOf(m_purchase);
    const std::optional<double> sale = priceOf(m_sale);
    // The checks run in order and stop at the first failure, so one message shows at a time and
    // nothing is sent.
    if (!purchase && !sale) {
        showError(QStringLiteral("Au moins un des deux prix (achat ou vente) doit être renseigné."));
        return;
    }
    const QString currency = m_currency->text().trimmed().toUpper();
    if (currency.isEmpty()) {
        showError(QStringLiteral("La devise est obligatoire."));
        return;
    }
    const QString country = m_country->text().trimmed().toUpper();
    ReferenceProductPriceCreateRequestModel request;
    request.purchasePrice = purchase;
    request.salePrice = sale;
    request.priceBasis = PriceBasis(m_basis->checkedId());
    request.currency = currency;
    request.country = country.isEmpty() ? std::nullopt : std::optional<QString>(country);
    // Only the day is sent; the time of day that m_chosen carries before a pick is dropped.
    request.effectiveFrom = m_chosen.date();
    // The completion callback is empty because send() reports every outcome itself.
    startTask(this, send(std::move(request)), [] {});
}

// The request is taken by value, so it lives in the coroutine and stays valid after submit() has
// returned.
QCoro::Task<> ReferencePriceAddDialog::send(ReferenceProductPriceCreateRequestModel request)
{
    QPointer<ReferencePriceAddDialog> self = this;
    ReferencePriceController* controller = m_controller;
    // Copied before addPrice() starts, because the question below has to describe the price that
    // was pending before this write.
    const std::optional<ReferenceProductPriceCreateRequestModel> earlier = controller->unconfirmed();
    m_busy = true;
    showBusy();
    showError(QString());
    QCoro::Task<WriteResult<ReferenceProductPriceModel>> adding = controller->addPrice(request);
    const WriteResult<ReferenceProductPriceModel> result = co_await adding;
    if (!self)
        co_return;
    // Cleared before the outcome is handled, so a failure leaves a usable form; a repeated send()
    // sets it again.
    m_busy = false;
    showBusy();
    if (result.isSaved()) {
        accept();
        co_return;
    }
    // Example: a purchase price of 3.750 was unconfirmed and the user now submits 4.000. If the
    // first turns out to be stored, the question names both amounts, and 4.000 is sent only on a
    // yes.
    if (result.earlierIsSaved() && earlier) {
        // The price first sent is stored, listed with the others; this one only if asked.
        QCoro::Task<bool> asking = askSecondWrite(this,
            QStringLiteral("Le prix %1 est enregistré. Enregistrer aussi le prix %2 ?")
                .arg(describe(*earlier), describe(request)));
        // The await comes first in the condition, so self is tested after the question has closed.
        if (!co_await asking || !self) {
            // Declining still accepts the dialog, because the earlier price was added.
            if (self)
                accept();
            co_return;
        }
        // This is the last use of the request, so it can be moved. The new call reads
        // unconfirmed() afresh and may end in any of the same outcomes.
        QCoro::Task<> again = send(std::move(request));
        co_await again;
        co_return;
    }
    showError(writeFailureWords(result));
}

// Copies m_busy to both buttons, so call it after each change of the flag.
void ReferencePriceAddDialog::showBusy()
{
    m_add->setBusy(m_busy);
    m_add->setEnabled(!m_busy);
    m_cancel->setEnabled(!m_busy);
}

} // namespace zantiro

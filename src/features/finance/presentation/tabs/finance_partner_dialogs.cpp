/*
 * Builds the forms that record a partner, a payment or reinvestment of distributed profit, and a
 * capital contribution. Each constructor lays out its fields, chains the tab order, then writes
 * back an earlier unconfirmed entry if the controller holds one. On sending, request() turns the
 * fields into plain values and returns a closure, or nothing when a value can't be read or the
 * controller is gone. The closure calls the controller and gives sentOf a lambda wording a
 * question from the stored entry and the typed one. Payments and reinvestments also pass through
 * thenRefresh, which withholds the result until the partners are read again.
 */
#include "features/finance/presentation/tabs/finance_partner_dialogs.h"

#include "common/money/fixed_decimals.h"
#include "common/money/money3.h"
#include "common/money/parse_amount.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/ui_locale.h"
#include "core/util/joined_fields.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/presentation/finance_ui.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace zantiro {

namespace {

// A share of the profit, in percent.
constexpr AmountRule kShareRule { .decimals = 6, .maximum = 100, .kind = AmountKind::rate };

// Validator of the share field. Blank text passes because request() turns it into 0; other text
// has to satisfy kShareRule, whose upper bound is 100, so 40 passes and 150 gets a message.
// request() reads the text with the same rule, which keeps what the field accepts in step with
// what can be sent.
std::optional<QString> shareProblem(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const AmountReading reading = readAmount(text, kShareRule);
    if (reading.ok())
        return std::nullopt;
    return amountProblemMessage(reading.problem, kShareRule);
}

// Creates a plain text field and appends it to the dialog's fields at once, so the order of the
// calls is the order in the form.
CustomFormTextFieldForm* textField(const QString& label, const QString& name, FinanceFormDialog* dialog)
{
    auto* field = new CustomFormTextFieldForm({ .label = label }, dialog);
    field->setObjectName(name);
    dialog->fields()->addWidget(field);
    return field;
}

// The dialog closes once the partners are read again, when the money went through (this entry,
// or the earlier one settled in its place).
QCoro::Task<FinanceFormDialog::Sent> thenRefresh(
    QCoro::Task<FinanceFormDialog::Sent> writing, PartnersRefresh refresh)
{
    // The writing task and the refresh are taken by value, so they live in the coroutine's frame
    // and outlast the closure that passed them in. The write has to finish first, since its
    // outcome decides whether the partners need reading again.
    const FinanceFormDialog::Sent sent = co_await writing;
    if (sent.end.isSaved() || sent.end.found || sent.end.earlierIsSaved()) {
        // The caller has no result until this wait ends, which is what keeps the dialog open
        // meanwhile. An outcome that meets none of the three conditions skips the wait and is
        // returned at once.
        QCoro::Task<> refreshed = refresh();
        co_await refreshed;
    }
    co_return sent;
}

// A drop-down set to the entry given by its text, when it has one.
void choose(QComboBox* box, const QJsonValue& text)
{
    // findText gives -1 when no entry has exactly this text, and a value that isn't a JSON string
    // reads as empty text. Without a match the box keeps its current entry, so a restored form
    // falls back on the default set by the constructor.
    const int index = box->findText(text.toString());
    if (index >= 0)
        box->setCurrentIndex(index);
}

// A partner as the questions name it: "Nour Ben Salah (5,0000 %)".
QString partnerWords(const QString& name, double share)
{
    // The locale is fixed to French whatever the system uses, so the decimal mark is a comma: a
    // share of 12.5 reads "12,5000 %".
    return name + QStringLiteral(" (") + QLocale(QLocale::French, QLocale::France).toString(share, 'f', 4)
        + QStringLiteral(" %)");
}

} // namespace

FinancePartnerDialog::FinancePartnerDialog(FinanceController& controller, QWidget* parent)
    : FinanceFormDialog(QStringLiteral("Nouvel associé"), QStringLiteral("Enregistrer"),
        QStringLiteral("finance_partner_dialog"), parent)
    , m_controller(&controller)
{
    m_fullName = textField(QStringLiteral("Nom complet"), QStringLiteral("partner_full_name"), this);
    m_phone = textField(QStringLiteral("Téléphone"), QStringLiteral("partner_phone"), this);
    m_email = textField(QStringLiteral("Email"), QStringLiteral("partner_email"), this);
    // The share has its own construction instead of textField() because it needs the decimal
    // keyboard, the right alignment and the rule. kShareRule is given to the field itself and is
    // also the one shareProblem checks against; the two must stay the same.
    m_share = new CustomFormTextFieldForm({ .label = QStringLiteral("% bénéfice"),
                                              .keyboardType = FieldKeyboard::decimal,
                                              .validator = shareProblem,
                                              .textAlign = Qt::AlignRight,
                                              .amount = kShareRule },
        this);
    m_share->setObjectName(QStringLiteral("partner_share"));
    fields()->addWidget(m_share);
    m_notes = textField(QStringLiteral("Notes"), QStringLiteral("partner_notes"), this);
    // Each call links one pair, and the pairs have to run in sequence. A field put in the middle
    // means replacing one link by two, or the Tab key will skip it.
    setTabOrder(m_fullName->lineEdit(), m_phone->lineEdit());
    setTabOrder(m_phone->lineEdit(), m_email->lineEdit());
    setTabOrder(m_email->lineEdit(), m_share->lineEdit());
    setTabOrder(m_share->lineEdit(), m_notes->lineEdit());
    setTabOrder(m_notes->lineEdit(), cancelButton());
    setTabOrder(cancelButton(), acceptButton());
    setFirstField(m_fullName->lineEdit());
    // Done last, once every field exists. A key absent from the earlier entry reads as empty text,
    // or as 0 for the share, so the form can always be refilled. The share goes through
    // shortestDecimal rather than a fixed number of decimals, unlike the money amounts in the
    // other dialogs.
    if (const std::optional<QJsonObject> earlier
        = controller.unconfirmed(FinanceController::slotOf(FinanceController::EntryKind::partner))) {
        m_fullName->setText(earlier->value(QStringLiteral("fullName")).toString());
        m_phone->setText(earlier->value(QStringLiteral("phone")).toString());
        m_email->setText(earlier->value(QStringLiteral("email")).toString());
        m_share->setText(shortestDecimal(earlier->value(QStringLiteral("profitSharePercent")).toDouble()));
        m_notes->setText(earlier->value(QStringLiteral("notes")).toString());
        showUnconfirmedEarlier();
    }
}

std::optional<FinanceFormDialog::Request> FinancePartnerDialog::request()
{
    const QString shareText = m_share->text().trimmed();
    // A blank share is a valid 0 %, while text that can't be read leaves the optional empty and
    // stops the request. The two cases must stay apart: falling back on 0 for both would record a
    // partner without a share after a typing mistake.
    const std::optional<double> share
        = shareText.isEmpty() ? std::optional<double>(0.0) : readAmount(shareText, kShareRule).value;
    if (!share)
        return std::nullopt;
    const QString fullName = m_fullName->text().trimmed();
    const std::optional<QString> phone = finance_ui::noteOf(m_phone->text());
    const std::optional<QString> email = finance_ui::noteOf(m_email->text());
    const std::optional<QString> notes = finance_ui::noteOf(m_notes->text());
    const QPointer<FinanceController> controller = m_controller;
    if (!controller)
        return std::nullopt;
    const double percent = *share;
    // The closure holds copies of the values and no widget, so what is sent is the form as it
    // stood when request() ran, whatever is typed afterwards.
    return [controller, fullName, phone, email, percent, notes]() {
        return sentOf(controller->createPartner(fullName, phone, email, percent, notes),
            [fullName, percent](const CompanyPartnerModel& stored) {
                // Puts the stored partner beside the typed one. With 5 stored and 7.5 typed for
                // the same name, the two texts differ by "(5,0000 %)" and "(7,5000 %)", which is
                // how the user can tell them apart.
                return secondQuestion(QStringLiteral("L'associé ")
                        + partnerWords(stored.fullName, stored.profitSharePercent)
                        + QStringLiteral(" est enregistré"),
                    partnerWords(fullName, percent));
            });
    };
}

// One class serves both actions: the action picks the title, the button, the object name, the
// presence of the account and, in request(), the call made. Only the partner's id is kept, since
// the name is needed just for the title.
FinanceProfitActionDialog::FinanceProfitActionDialog(Action action, const CompanyPartnerModel& partner,
    double available, FinanceController& controller, PartnersRefresh refresh, QWidget* parent)
    : FinanceFormDialog((action == Action::pay ? QStringLiteral("Payer ") : QStringLiteral("Réinvestir "))
            + shownField(partner.fullName),
        action == Action::pay ? QStringLiteral("Payer") : QStringLiteral("Réinvestir"),
        action == Action::pay ? QStringLiteral("finance_pay_dialog")
                              : QStringLiteral("finance_reinvest_dialog"),
        parent)
    , m_action(action)
    , m_partnerId(partner.id)
    , m_controller(&controller)
    , m_refresh(std::move(refresh))
{
    m_available = new QLabel(availableLine(action, available), this);
    m_available->setObjectName(QStringLiteral("profit_available"));
    keepAlignedToLayout(m_available, Qt::AlignLeft | Qt::AlignVCenter);
    fields()->addWidget(m_available);
    m_amount = finance_ui::amountField(QStringLiteral("Montant"), QStringLiteral("profit_amount"), this);
    // The whole available profit is proposed, with three decimals, so settling everything takes no
    // typing. It is a starting value only; the user may change it, and reread() leaves it as it
    // is.
    m_amount->setText(fixedDecimals(available, 3));
    fields()->addWidget(m_amount);
    QWidget* last = m_amount->lineEdit();
    // The account exists for a payment only and m_account stays null for a reinvestment. The
    // variable "last" carries the end of the tab chain, so the note follows the account in one
    // case and the amount in the other.
    if (action == Action::pay) {
        m_account
            = addChoice(QStringLiteral("Compte"), QStringLiteral("profit_account"), CashAccountType::CASHBOX);
        setTabOrder(last, m_account);
        last = m_account;
    }
    m_note = addNote(QStringLiteral("profit_note"));
    setTabOrder(last, m_note->lineEdit());
    setTabOrder(m_note->lineEdit(), cancelButton());
    setTabOrder(cancelButton(), acceptButton());
    setFirstField(m_amount->lineEdit());
    // The payment or reinvestment left unconfirmed, as it was sent, not the available profit.
    const FinanceController::EntryKind kind = action == Action::pay
        ? FinanceController::EntryKind::payout
        : FinanceController::EntryKind::reinvestment;
    // The lookup uses the partner's id along with the kind, as the entry belongs to one partner.
    // This must follow the creation of the account and the note, and the null test on m_account
    // covers the reinvestment.
    if (const std::optional<QJsonObject> earlier
        = controller.unconfirmed(FinanceController::slotOf(kind, partner.id))) {
        m_amount->setText(fixedDecimals(earlier->value(QStringLiteral("amount")).toDouble(), 3));
        if (m_account)
            choose(m_account, earlier->value(QStringLiteral("cashAccountType")));
        m_note->setText(earlier->value(QStringLiteral("note")).toString());
        showUnconfirmedEarlier();
    }
}

QString FinanceProfitActionDialog::availableLine() const { return m_available->text(); }

QString FinanceProfitActionDialog::availableLine(Action action, double available)
{
    // A payment reads the balance as every finance amount; a reinvestment as the figure its field
    // is filled with.
    return QStringLiteral("Disponible: ")
        + (action == Action::pay ? moneyTnd(available) : fixedDecimals(available, 3));
}

QString FinanceProfitActionDialog::unconfirmed() const
{
    return m_action == Action::pay ? QStringLiteral("Le paiement n'est pas confirmé")
                                   : QStringLiteral("Le réinvestissement n'est pas confirmé");
}

void FinanceProfitActionDialog::reread()
{
    // The balance as the server holds it now, before the user decides to press again.
    if (!m_controller)
        return;
    // Starts no reading of its own: it takes what the controller's state holds at this moment. The
    // AsyncValue is kept in a named local because "read" points to its content. When there is no
    // value the label keeps the former figure, and the typed amount is not touched in either case.
    const AsyncValue<PartnerAvailableProfitModel> profit
        = m_controller->state().partnerAvailableProfits.value(m_partnerId);
    if (const PartnerAvailableProfitModel* read = profit.value())
        m_available->setText(availableLine(m_action, read->availableProfit));
}

std::optional<FinanceFormDialog::Request> FinanceProfitActionDialog::request()
{
    const std::optional<double> amount = finance_ui::amountOf(m_amount->text());
    if (!amount)
        return std::nullopt;
    const std::optional<QString> note = finance_ui::noteOf(m_note->text());
    const QPointer<FinanceController> controller = m_controller;
    if (!controller)
        return std::nullopt;
    const qint64 partnerId = m_partnerId;
    const double value = *amount;
    const PartnersRefresh refresh = m_refresh;
    // This branch has to return before the account is read, because m_account is null here. The
    // refresh is copied into the closure, so neither the write nor the reading that follows goes
    // through the dialog's members.
    if (m_action == Action::reinvest)
        return [controller, partnerId, value, note, refresh]() {
            return thenRefresh(sentOf(controller->reinvestDistributedProfit(partnerId, value, note),
                                   [value](const PartnerCapitalContributionModel& stored) {
                                       return secondQuestion(QStringLiteral("Le réinvestissement de ")
                                               + money3(stored.amount) + QStringLiteral(" est enregistré"),
                                           money3(value));
                                   }),
                refresh);
        };
    const CashAccountType account = chosen(m_account, CashAccountType::CASHBOX);
    return [controller, partnerId, value, account, note, refresh]() {
        // The order is fixed by the nesting: sentOf settles the payment, then thenRefresh reads
        // the partners. The question names the stored amount first and the typed one second, so
        // 100 stored against 120 typed shows both figures.
        return thenRefresh(sentOf(controller->payDistributedProfit(partnerId, value, account, note),
                               [value](const PartnerFundMovementModel& stored) {
                                   return secondQuestion(QStringLiteral("Le paiement de ")
                                           + money3(stored.amount) + QStringLiteral(" est enregistré"),
                                       money3(value));
                               }),
            refresh);
    };
}

FinanceContributionDialog::FinanceContributionDialog(
    const QList<CompanyPartnerModel>& partners, FinanceController& controller, QWidget* parent)
    : FinanceFormDialog(QStringLiteral("Nouvel apport"), QStringLiteral("Enregistrer"),
        QStringLiteral("finance_contribution_dialog"), parent)
    , m_controller(&controller)
{
    QStringList names;
    for (const CompanyPartnerModel& partner : partners)
        names.append(shownField(partner.fullName));
    // The -1 starts the list with no partner selected, which lets the placeholder show and forces
    // a deliberate choice.
    m_partner = addChoice(QStringLiteral("Associé"), QStringLiteral("contribution_partner"), names, -1);
    m_partner->setPlaceholderText(QStringLiteral("Choisir un associé"));
    // The names were appended in the order of "partners", so entry i is partner i. The id travels
    // as item data and is what request() sends; two partners with the same name therefore remain
    // distinct.
    for (int i = 0; i < partners.size(); ++i)
        m_partner->setItemData(i, partners.at(i).id);
    m_type = addChoice(
        QStringLiteral("Type"), QStringLiteral("contribution_type"), PartnerContributionType::ADDITIONAL);
    m_account = addChoice(
        QStringLiteral("Compte"), QStringLiteral("contribution_account"), CashAccountType::CASHBOX);
    m_amount
        = finance_ui::amountField(QStringLiteral("Montant"), QStringLiteral("contribution_amount"), this);
    fields()->addWidget(m_amount);
    m_note = addNote(QStringLiteral("contribution_note"));
    setTabOrder(m_partner, m_type);
    setTabOrder(m_type, m_account);
    setTabOrder(m_account, m_amount->lineEdit());
    setTabOrder(m_amount->lineEdit(), m_note->lineEdit());
    setTabOrder(m_note->lineEdit(), cancelButton());
    setTabOrder(cancelButton(), acceptButton());
    setFirstField(m_partner);
    // Nothing to record until the money has an owner.
    acceptButton()->setEnabled(false);
    // The isSending() test keeps a change of partner during a sending from turning the button on
    // again. The connection is made before the earlier entry is restored below, so that selecting
    // its partner there also enables the button.
    connect(m_partner, &QComboBox::currentIndexChanged, this,
        [this](int index) { acceptButton()->setEnabled(index >= 0 && !isSending()); });
    if (const std::optional<QJsonObject> earlier
        = controller.unconfirmed(FinanceController::slotOf(FinanceController::EntryKind::contribution))) {
        // findData gives -1 for a partner who is not in the list, which leaves the selection empty
        // and the button off until someone is chosen. The id is read with toInteger to keep it a
        // whole 64-bit number.
        m_partner->setCurrentIndex(
            m_partner->findData(earlier->value(QStringLiteral("partnerId")).toInteger()));
        choose(m_type, earlier->value(QStringLiteral("contributionType")));
        choose(m_account, earlier->value(QStringLiteral("cashAccountType")));
        m_amount->setText(fixedDecimals(earlier->value(QStringLiteral("amount")).toDouble(), 3));
        m_note->setText(earlier->value(QStringLiteral("note")).toString());
        showUnconfirmedEarlier();
    }
}

std::optional<FinanceFormDialog::Request> FinanceContributionDialog::request()
{
    // Tested here as well as through the button: with nothing selected, currentData() is an
    // invalid variant and its id would read as 0.
    if (m_partner->currentIndex() < 0)
        return std::nullopt;
    const std::optional<double> amount = finance_ui::amountOf(m_amount->text());
    if (!amount)
        return std::nullopt;
    const qint64 partnerId = m_partner->currentData().toLongLong();
    const PartnerContributionType type = chosen(m_type, PartnerContributionType::ADDITIONAL);
    const CashAccountType account = chosen(m_account, CashAccountType::CASHBOX);
    const std::optional<QString> note = finance_ui::noteOf(m_note->text());
    const QPointer<FinanceController> controller = m_controller;
    if (!controller)
        return std::nullopt;
    const double value = *amount;
    return [controller, partnerId, value, type, account, note]() {
        return sentOf(controller->addContribution(partnerId, value, type, account, note),
            [value](const PartnerCapitalContributionModel& stored) {
                // The stored contribution is named with its partner as well as its amount, while
                // the typed one is given by its amount alone.
                return secondQuestion(QStringLiteral("L'apport de ") + money3(stored.amount)
                        + QStringLiteral(" de ") + stored.partnerName + QStringLiteral(" est enregistré"),
                    money3(value));
            });
    };
}

} // namespace zantiro

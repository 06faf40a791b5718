// The links approved during the session: their rows, and what "Gérer" offers on each (the terms,
// a suspension, a revocation), every write once and read back when its answer is lost.
#include "features/b2b_portal/presentation/supplier/b2b_supplier_requests_page.h"

#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/network/dio_client.h"
#include "core/network/write_once.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/util/json_holds.h"
#include "features/b2b_portal/presentation/supplier/link_writes.h"
#include "features/b2b_portal/presentation/supplier/supplier_dialog.h"
#include "features/b2b_portal/presentation/supplier/supplier_sheets.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace zantiro::b2b {

// Its own names: the supplier pages build as one unit.
namespace supplier_links {

// The two unconfirmed states stand for a request whose outcome is unknown, so their words claim
// neither success nor failure. The return after the switch covers a value outside the enumeration.
QString stateWords(ApprovedLink::State state)
{
    switch (state) {
    case ApprovedLink::State::active:
        return QStringLiteral("Actif");
    case ApprovedLink::State::suspended:
        return QStringLiteral("Suspendu");
    case ApprovedLink::State::revoked:
        return QStringLiteral("Révoqué");
    case ApprovedLink::State::suspending:
        return QStringLiteral("Suspension non confirmée");
    case ApprovedLink::State::revoking:
        return QStringLiteral("Révocation non confirmée");
    }
    return {};
}

// Whether the link stands suspended, or revoked.
QCoro::Task<bool> holdsState(DioClient& client, QString linkId, bool revoked)
{
    // The id is taken by value because a coroutine keeps its parameters across suspensions, while
    // a reference to the caller's string could dangle. The client is a reference and must live
    // until the read ends.
    QCoro::Task<QJsonObject> reading = readLink(client, linkId);
    // A missing or non-text status reads as an empty string, which matches neither word, so the
    // answer is false.
    const QString status = (co_await reading).value(QStringLiteral("status")).toString();
    co_return status == (revoked ? QLatin1String("REVOKED") : QLatin1String("SUSPENDED"));
}

// Whether the link's terms hold every term sent.
QCoro::Task<bool> holdsTerms(DioClient& client, QString linkId, QJsonObject sent)
{
    QCoro::Task<QJsonObject> reading = readLink(client, linkId);
    co_return jsonHolds((co_await reading).value(QStringLiteral("terms")), sent);
}

} // namespace supplier_links

// manageRun copies both strings into its coroutine, so the row that was clicked may be rebuilt
// while the sheet is open.
void B2BSupplierRequestsPage::manageLink(const QString& linkId, const QString& clientName)
{
    startTask(this, manageRun(linkId, clientName), [] {});
}

// The choice is the position of the entry in the list below: 0 for the terms, 1 for a suspension,
// 2 for a revocation. Reordering the entries means changing the branches with them. A negative
// choice ends the run without doing anything.
QCoro::Task<> B2BSupplierRequestsPage::manageRun(QString linkId, QString clientName)
{
    QPointer<B2BSupplierRequestsPage> self(this);
    QCoro::Task<int> asking = ChoiceSheet::ask(this, QString(),
        { { QStringLiteral("tune"), QStringLiteral("Modifier les conditions"),
              QStringLiteral("Plafond de crédit, palier tarifaire") },
            { QStringLiteral("lock"), QStringLiteral("Suspendre ce lien"),
                QStringLiteral("Le client garde son compte, ne peut plus commander") },
            { QStringLiteral("close"), QStringLiteral("Révoquer ce lien"),
                QStringLiteral("Définitif — le client ne pourra plus être réactivé") } });
    const int choice = co_await asking;
    // The page can be destroyed while the sheet is open, and the guarded pointer is then null. It
    // is tested before any member is used.
    if (!self || choice < 0)
        co_return;
    if (choice == 0) {
        QCoro::Task<> terms = updateTerms(linkId, clientName);
        co_await terms;
    } else if (choice == 1) {
        // Not awaited: this only opens the confirmation, and the request starts as a task of its
        // own once the user agrees.
        confirmAndSend(linkId, clientName, QStringLiteral("suspend"), QStringLiteral("suspendre"));
    } else {
        confirmAndSend(linkId, clientName, QStringLiteral("revoke"), QStringLiteral("révoquer"));
    }
}

// Asks for the credit limit and the tier in a dialog, sends the filled ones as one patch and
// reports the outcome. Terms whose outcome stays unknown are kept in the shared SupplierLinks, so
// that the next dialog for the same link starts from them.
QCoro::Task<> B2BSupplierRequestsPage::updateTerms(QString linkId, QString clientName)
{
    QPointer<B2BSupplierRequestsPage> self(this);
    SupplierDialog* dialog = new SupplierDialog(this, QStringLiteral("b2bTermsDialog"),
        QStringLiteral("Modifier les conditions"), QStringLiteral("Enregistrer"));
    dialog->addNote(clientName);
    QLineEdit* limit = dialog->addField(QStringLiteral("b2bCreditLimit"),
        QStringLiteral("Plafond de crédit (TND)"), QString(), QStringLiteral("Vide = crédit illimité"));
    AmountInput* limitInput = AmountInput::attach(limit, AmountRule {});
    QLineEdit* tier = dialog->addField(QStringLiteral("b2bPricingTier"), QStringLiteral("Palier tarifaire"),
        QString(), QStringLiteral("Vide = tarif par défaut"));
    // Terms left unconfirmed, as they were sent, rather than empty fields.
    WriteIntent intent
        = m_container.read(unconfirmedWritesProvider).take(QStringLiteral("b2b/links/%1/terms").arg(linkId));
    // Both conditions count: a pending intent without a recorded body gives nothing to fill in,
    // and a recorded body is of use only while its write is still open.
    if (const auto sent = m_approved->unconfirmedTerms.constFind(linkId);
        intent.isPending() && sent != m_approved->unconfirmedTerms.cend()) {
        const QJsonValue credit = sent->value(QStringLiteral("creditLimit"));
        // A limit that was not sent is absent from the body and fails this test, so the field
        // stays empty instead of showing zero.
        if (credit.isDouble())
            limit->setText(fixedDecimals(credit.toDouble(), 3));
        tier->setText(sent->value(QStringLiteral("pricingTier")).toString());
    }
    // A limit that is no amount keeps the dialog open with its reason beside the field.
    dialog->setCheck([limitInput] {
        // An empty limit is valid, as the field's hint says, and so it is accepted before the text
        // is read as an amount.
        if (limitInput->lineEdit()->text().trimmed().isEmpty())
            return true;
        const AmountReading reading = limitInput->reading();
        if (reading.ok())
            return true;
        limitInput->showRefusal(amountProblemMessage(reading.problem, limitInput->rule()));
        return false;
    });
    QCoro::Task<bool> waiting = dialog->run();
    const bool confirmed = co_await waiting;
    if (!self || !confirmed)
        co_return;
    // Empty fields are left out rather than sent as zero or an empty text. A limit of 1500 with no
    // tier gives a body holding creditLimit alone.
    QJsonObject body;
    // Dereferencing the reading relies on the dialog's check, which lets a text that is not blank
    // through only when it reads as an amount. Loosening that check would break this line.
    if (!limit->text().trimmed().isEmpty())
        body.insert(QStringLiteral("creditLimit"), *limitInput->reading().value);
    if (!tier->text().trimmed().isEmpty())
        body.insert(QStringLiteral("pricingTier"), tier->text().trimmed());
    // The request lambdas capture this pointer and copies of the id and body, never the page,
    // because the page can close while the request is running. The client itself has to outlive
    // the request.
    DioClient* http = &m_client;
    // A lost answer is settled by the link read again: its terms hold what was sent. Terms typed
    // while the last ones are unknown go after them, so the link holds the last typed.
    const std::shared_ptr<SupplierLinks> approved = m_approved;
    QCoro::Task<WriteResult<QJsonValue>> patching = setAfterEarlier<QJsonValue>(
        intent, [http, linkId, body](WriteIntent under) {
            return writeOnce(
                under,
                [http, linkId, body](IdempotencyKey key) { return patchLinkTerms(*http, linkId, body, key); },
                [http, linkId, body]() { return supplier_links::holdsTerms(*http, linkId, body); });
        });
    // Say a limit of 500 was sent and its answer lost: it is recorded below. If 800 is then typed
    // and the intent is still pending, the entry for 500 stays; once the intent is settled, the
    // entry is removed.
    const WriteResult<QJsonValue> result = co_await patching;
    // The request the key is bound to: the first sent while it stays unknown.
    if (!intent.isPending())
        approved->unconfirmedTerms.remove(linkId);
    else if (!approved->unconfirmedTerms.contains(linkId))
        approved->unconfirmedTerms.insert(linkId, body);
    // Tested only after the record above is updated, since that record is reached through its own
    // shared pointer and must be right even when the page has closed. Only the messages below need
    // the page.
    if (!self)
        co_return;
    if (!result.isSaved())
        SnackbarUtil::showError(
            this, writtenWords(result, QStringLiteral("Les conditions ne sont pas confirmées")));
    else
        SnackbarUtil::showSuccess(this, QStringLiteral("Conditions mises à jour."));
}

// The action is the word used in the request and the verb is the French one shown to the user:
// "revoke" goes with "révoquer", which gives the title "Révoquer ce lien ?".
void B2BSupplierRequestsPage::confirmAndSend(
    const QString& linkId, const QString& clientName, const QString& action, const QString& verb)
{
    const QString capitalVerb = capitalize(verb);
    // Any action other than "revoke" is worded as a suspension, and sendLinkAction makes the same
    // split. A third action would need its own case in both places.
    const bool revoke = action == QLatin1String("revoke");
    Confirmation confirmation;
    confirmation.title = capitalVerb + QStringLiteral(" ce lien ?");
    confirmation.text = clientName + QStringLiteral(". ")
        + (revoke
                ? QStringLiteral("Le client ne pourra plus jamais commander via ce lien — action définitive.")
                : QStringLiteral("Le client ne pourra plus commander tant que le lien n'est pas réactivé."));
    confirmation.confirmLabel = capitalVerb;
    confirmation.objectName = QStringLiteral("b2bLinkConfirm");
    confirmation.destructive = revoke;
    // The id and the action are captured by copy, because the references passed in may be gone by
    // the time the user answers.
    askConfirmation(this, confirmation,
        [this, linkId, action] { startTask(this, sendLinkAction(linkId, action), [] {}); });
}

// Sends the suspension or revocation, records the resulting state in the shared links, then
// redraws the rows and tells the user. The intent is taken under a key made of the link and the
// action, such as "b2b/links/12/revoke" for link 12, so a suspension and a revocation of one link
// are tracked apart.
QCoro::Task<> B2BSupplierRequestsPage::sendLinkAction(QString linkId, QString action)
{
    QPointer<B2BSupplierRequestsPage> self(this);
    DioClient* http = &m_client;
    const bool revoke = action == QLatin1String("revoke");
    const std::shared_ptr<SupplierLinks> approved = m_approved;
    // A lost answer is settled by the link read again; a retry refused as done ("déjà révoqué",
    // "Seul un lien actif…") finds the first attempt's work; a first attempt refused so is the
    // server's word.
    QCoro::Task<WriteResult<QJsonValue>> sending = writeOnce(
        m_container.read(unconfirmedWritesProvider)
            .take(QStringLiteral("b2b/links/%1/").arg(linkId) + action),
        [http, linkId, action](IdempotencyKey key) { return postLinkAction(*http, linkId, action, key); },
        [http, linkId, revoke]() { return supplier_links::holdsState(*http, linkId, revoke); },
        ReadAfterDone::whenRetried);
    const WriteResult<QJsonValue> result = co_await sending;
    // An alreadyDone answer counts as success only after a retry. On a first attempt it leaves
    // done false, matches neither branch below, keeps the link's state and ends in the error
    // message.
    const bool done = result.isSaved() || (result.status == WriteStatus::alreadyDone && result.retried);
    using State = ApprovedLink::State;
    // A confirmed write sets the final state and an unknown one the unconfirmed state. Any other
    // failure changes nothing, so the row goes on showing what it showed before.
    if (done)
        approved->setState(linkId, revoke ? State::revoked : State::suspended);
    else if (result.status == WriteStatus::unknown)
        approved->setState(linkId, revoke ? State::revoking : State::suspending);
    // The state has been recorded by now through the shared pointer, so closing the page early
    // does not lose it. What follows touches widgets and needs the page.
    if (!self)
        co_return;
    // Redrawn even when the write is not done, because an unknown outcome has changed the words of
    // the row too.
    showApprovedLinks();
    if (!done)
        SnackbarUtil::showError(this,
            writtenWords(result,
                revoke ? QStringLiteral("La révocation n'est pas confirmée")
                       : QStringLiteral("La suspension n'est pas confirmée")));
    else
        SnackbarUtil::showSuccess(this,
            QStringLiteral("Lien ") + (revoke ? QStringLiteral("révoqué") : QStringLiteral("suspendu"))
                + QLatin1Char('.'));
}

// Builds the section with its title and an empty list. It has to run before showApprovedLinks,
// which fills m_linkList without testing it for null.
QWidget* B2BSupplierRequestsPage::buildLinks()
{
    auto* section = new QFrame(content());
    section->setObjectName(QStringLiteral("b2bApprovedLinks"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("Liens approuvés"), section);
    setRole(title, Role::emphasis);
    column->addWidget(title);
    m_linkList = new QVBoxLayout;
    m_linkList->setSpacing(8);
    column->addLayout(m_linkList);
    // Starts hidden so that the title does not stand over an empty list; showApprovedLinks shows
    // the section once there are rows.
    section->hide();
    return section;
}

// Rebuilds all the rows from the shared list instead of updating them in place, so the order and
// state shown always match the records.
void B2BSupplierRequestsPage::showApprovedLinks()
{
    const AppColors& colors = AppTheme::colors();
    // Emptied before the widgets are scheduled for deletion, so the list never holds pointers to
    // rows on their way out.
    m_linkRows.clear();
    // takeAt hands over the layout item but deleting that item does not delete its widget, so the
    // two are freed separately. deleteLater keeps a row alive until any handler of its own has
    // returned. The loop ends when takeAt gives null.
    while (QLayoutItem* item = m_linkList->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    for (const ApprovedLink& link : std::as_const(m_approved->approved)) {
        auto* row = new QFrame(m_links);
        row->setObjectName(QStringLiteral("b2bLinkRow"));
        setRole(row, Role::card);
        row->setProperty("linkId", link.linkId);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(16, 12, 16, 12);
        line->setSpacing(16);
        auto* icon = new QLabel(row);
        icon->setPixmap(MaterialIcons::icon(QStringLiteral("link"), colors.primary).pixmap(24, 24));
        line->addWidget(icon);
        auto* texts = new QVBoxLayout;
        auto* name = new QLabel(link.clientName, row);
        name->setWordWrap(true);
        texts->addWidget(name);
        auto* state = new QLabel(supplier_links::stateWords(link.state), row);
        state->setObjectName(QStringLiteral("b2bLinkState"));
        setRole(state, Role::muted);
        texts->addWidget(state);
        line->addLayout(texts, 1);
        // A revoked link is over: nothing more to do with it.
        if (link.state != ApprovedLink::State::revoked) {
            // Links in an unconfirmed state keep the button, so the same action can be sent again
            // under the same intent key. Suspended links keep it too, and can still have their
            // terms changed or be revoked.
            auto* manage = new QPushButton(QStringLiteral("Gérer"), row);
            manage->setObjectName(QStringLiteral("b2bManageLink"));
            manage->setProperty("variant", QStringLiteral("outlined"));
            // The id and name are copied into the handler, because the entry behind link may
            // change or move before the click.
            connect(manage, &QPushButton::clicked, this,
                [this, id = link.linkId, client = link.clientName] { manageLink(id, client); });
            line->addWidget(manage);
        }
        m_linkList->addWidget(row);
        m_linkRows.append(row);
    }
    // The whole section, title included, is hidden again when there is no link to show.
    m_links->setVisible(!m_linkRows.isEmpty());
}

} // namespace zantiro::b2b

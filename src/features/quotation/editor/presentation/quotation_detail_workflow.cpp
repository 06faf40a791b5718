// The quotation editor's workflow: the status steps, the preparation of manufacturing, the
// delivery note and the documents that follow.
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "common/writes/validation_settled.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/navigation/shown_again.h"
#include "core/network/failure_words.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/util/joined_fields.h"
#include "features/clients/presentation/public/delivery_client_dialog.h"
#include "features/manufacturing/public/manufacturing_routes.h"
#include "features/quotation/editor/presentation/quotation_detail_page.h"
#include "features/quotation/editor/presentation/quotation_header_card.h"
#include "features/quotation/editor/quotation_draft.h"
#include "features/quotation/presentation/quotation_number.h"
#include "features/quotation/public/quotation_controller.h"
#include "features/selling/public/sale.h"

#include <QPointer>

namespace zantiro {

namespace {

using quotation_ui::numberOf;

// A delivery note's client as the quotation names it: "First Last (Company)", the names alone, or
// the company alone.
QString quotationClientLabel(const Client& client)
{
    const QString names = client.fullName();
    const QString company = shownField(client.companyName.value_or(QString()));
    if (names.isEmpty())
        return company;
    if (company.isEmpty())
        return names;
    return names + QStringLiteral(" (") + company + QLatin1Char(')');
}

// The question before a status step, and what its success says.
struct StatusStepTexts {
    Confirmation question;
    QString success;
};

StatusStepTexts statusStepTexts(QuotationAction action, const QString& n)
{
    switch (action) {
    case QuotationAction::send:
        return { { QStringLiteral("Envoyer le devis"),
                     QStringLiteral("Envoyer le devis ") + n + QStringLiteral(" au client ?"),
                     QStringLiteral("Envoyer"), QStringLiteral("Annuler"),
                     QStringLiteral("quotationSendDialog") },
            QStringLiteral("Devis envoyé.") };
    case QuotationAction::accept:
        return { { QStringLiteral("Accepter le devis"),
                     QStringLiteral("Accepter le devis ") + n
                         + QStringLiteral(" ?\nCette action engage le client."),
                     QStringLiteral("Accepter"), QStringLiteral("Annuler"),
                     QStringLiteral("quotationAcceptDialog") },
            QStringLiteral("Devis accepté.") };
    case QuotationAction::reject:
        return { { QStringLiteral("Refuser le devis"),
                     QStringLiteral("Refuser le devis ") + n + QStringLiteral(" ?"),
                     QStringLiteral("Refuser"), QStringLiteral("Annuler"),
                     QStringLiteral("quotationRejectDialog"), false, {}, {}, {}, Tone::warning },
            QStringLiteral("Devis refusé.") };
    default:
        return { { QStringLiteral("Annuler le devis"),
                     QStringLiteral("Annuler le devis ") + n
                         + QStringLiteral(" ?\nCette action est irréversible."),
                     QStringLiteral("Confirmer annulation"), QStringLiteral("Retour"),
                     QStringLiteral("quotationCancelDialog"), true },
            QStringLiteral("Devis annulé.") };
    }
}

QuotationStep stepOf(QuotationAction action)
{
    switch (action) {
    case QuotationAction::send:
        return QuotationStep::send;
    case QuotationAction::accept:
        return QuotationStep::accept;
    case QuotationAction::reject:
        return QuotationStep::reject;
    default:
        return QuotationStep::cancel;
    }
}

} // namespace

namespace {

// The step named in the words of an unknown outcome.
QString stepUnconfirmed(QuotationStep step)
{
    switch (step) {
    case QuotationStep::send:
        return QStringLiteral("L'envoi n'est pas confirmé");
    case QuotationStep::accept:
        return QStringLiteral("L'acceptation n'est pas confirmée");
    case QuotationStep::reject:
        return QStringLiteral("Le refus n'est pas confirmé");
    case QuotationStep::cancel:
        return QStringLiteral("L'annulation n'est pas confirmée");
    }
    return QStringLiteral("L'opération n'est pas confirmée");
}

// The same, as the step before a change typed since.
QString previousStepUnconfirmed(QuotationStep step)
{
    switch (step) {
    case QuotationStep::send:
        return QStringLiteral("L'envoi précédent n'est pas confirmé");
    case QuotationStep::accept:
        return QStringLiteral("L'acceptation précédente n'est pas confirmée");
    case QuotationStep::reject:
        return QStringLiteral("Le refus précédent n'est pas confirmé");
    case QuotationStep::cancel:
        break;
    }
    return QStringLiteral("L'annulation précédente n'est pas confirmée");
}

// The button that settles the step, and what the quotation is once it is done.
QString buttonOf(QuotationStep step)
{
    switch (step) {
    case QuotationStep::send:
        return QStringLiteral("Envoyer");
    case QuotationStep::accept:
        return QStringLiteral("Accepter");
    case QuotationStep::reject:
        return QStringLiteral("Refuser");
    case QuotationStep::cancel:
        break;
    }
    return QStringLiteral("Annuler");
}

QString doneOf(QuotationStep step)
{
    switch (step) {
    case QuotationStep::send:
        return QStringLiteral("envoyé");
    case QuotationStep::accept:
        return QStringLiteral("accepté");
    case QuotationStep::reject:
        return QStringLiteral("refusé");
    case QuotationStep::cancel:
        break;
    }
    return QStringLiteral("annulé");
}

} // namespace

void QuotationDetailPage::onStatusAction(QuotationAction action)
{
    if (action == QuotationAction::save) {
        save();
        return;
    }
    emit statusActionTriggered(action);
    switch (action) {
    case QuotationAction::save:
        break;
    case QuotationAction::send:
    case QuotationAction::accept:
    case QuotationAction::reject:
    case QuotationAction::cancel:
        runAction(action);
        break;
    case QuotationAction::prepareManufacturing:
        prepareManufacturing();
        break;
    case QuotationAction::createDeliveryNote:
        createDeliveryNoteDirect();
        break;
    case QuotationAction::viewDeliveryNote:
        viewDeliveryNote();
        break;
    case QuotationAction::viewOrders:
        viewOrders();
        break;
    }
}

// Send, accept, reject, cancel: asked first; the quotation is read again whatever the answer.
void QuotationDetailPage::runAction(QuotationAction action)
{
    if (m_busy.actionRunning || !m_quotation || !m_quotation->id)
        return;
    m_busy.actionRunning = true;
    refreshStatusActions();
    QPointer<QuotationDetailPage> self = this;
    askConfirmationAnswer(
        this, statusStepTexts(action, numberOf(*m_quotation)).question, [self, action](bool confirmed) {
            if (self)
                self->finishStatusStep(action, confirmed);
        });
}

void QuotationDetailPage::finishStatusStep(QuotationAction action, bool confirmed)
{
    const qint64 id = m_quotation && m_quotation->id ? *m_quotation->id : *m_params.id;
    startTask(
        this, statusStep(action, confirmed, id),
        [this] {
            m_busy.actionRunning = false;
            refreshStatusActions();
        },
        [this](const std::exception_ptr& error) {
            SnackbarUtil::showException(this, error);
            m_busy.actionRunning = false;
            refreshStatusActions();
        });
}

std::optional<QuotationStep> QuotationDetailPage::stepUnknown() const
{
    if (!m_quotation || !m_quotation->id)
        return std::nullopt;
    const UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    for (const QuotationStep step :
        { QuotationStep::send, QuotationStep::accept, QuotationStep::reject, QuotationStep::cancel })
        if (writes.isPending(quotationStepTarget(step, *m_quotation->id)))
            return step;
    return std::nullopt;
}

void QuotationDetailPage::editTyped()
{
    const std::optional<QuotationStep> step = stepUnknown();
    if (!step || m_editHeldSaid)
        return;
    m_editHeldSaid = true;
    SnackbarUtil::showError(
        this, editHeldWhileUnknown(previousStepUnconfirmed(*step), doneOf(*step), buttonOf(*step)));
}

bool QuotationDetailPage::stepSettled(QuotationStep step, const Quotation& stored)
{
    const std::optional<Quotation> shown = std::exchange(m_shownAtUnknownStep, std::nullopt);
    m_editHeldSaid = false;
    if (!shown || sameBody(*shown, QuotationDraft::toSave(form())))
        return false;
    // Stepped as it was stored: a quotation past its draft takes no change, so the page shows it as
    // the server holds it and says that what was typed since is not on it.
    QPointer<QuotationDetailPage> self = this;
    const QString words = validatedWithoutLaterEdits(QStringLiteral("Devis ") + doneOf(step));
    startTask(
        this, showStored(stored),
        [self, words] {
            if (self)
                SnackbarUtil::showError(self, words);
        },
        [self, words](const std::exception_ptr&) {
            if (self)
                SnackbarUtil::showError(self, words);
        });
    m_quotation = stored;
    m_lines = stored.lines;
    refresh();
    return true;
}

// A step whose answer was lost is settled by the status the server holds; a refusal as done shows
// the quotation as it now stands, with the server's words.
QCoro::Task<> QuotationDetailPage::statusStep(QuotationAction action, bool confirmed, qint64 id)
{
    QPointer<QuotationDetailPage> self = this;
    if (confirmed) {
        const QuotationStep step = stepOf(action);
        // In the user's unconfirmed writes, shared with the list: the page left and opened again
        // after a lost answer sends the step under its key.
        UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
        const QString target = quotationStepTarget(step, id);
        const bool wasUnknown = writes.isPending(target);
        QCoro::Task<WriteResult<Quotation>> stepping
            = stepQuotation(&m_controller, writes.take(target), step, id);
        const WriteResult<Quotation> result = co_await stepping;
        if (!self)
            co_return;
        // Known done after it was unknown, over a page changed since: the quotation as stored.
        if (wasUnknown && result.record
            && (result.isSaved() || result.found || result.status == WriteStatus::alreadyDone)
            && stepSettled(step, *result.record))
            co_return;
        if (result.status != WriteStatus::unknown) {
            m_shownAtUnknownStep.reset();
            m_editHeldSaid = false;
        } else if (!m_shownAtUnknownStep) {
            m_shownAtUnknownStep = QuotationDraft::toSave(form());
        }
        // Refused as done after a lost answer, and read back stepped: the first attempt did it.
        if (result.isSaved() || result.found) {
            SnackbarUtil::showSuccess(this, statusStepTexts(action, QString()).success);
            // The quotation as the step left it (answered, replayed or read back): the sheet
            // offers what follows it, and its reading again, failed, says nothing over the success.
            if (result.record) {
                takeQuotation(*result.record);
                readAgainQuietly();
                co_return;
            }
        } else {
            SnackbarUtil::showError(this, writeFailureWords(result, stepUnconfirmed(stepOf(action))));
        }
        if (result.status == WriteStatus::unknown)
            co_return;
        // Refused as done, the quotation was read again already.
        if (result.status == WriteStatus::alreadyDone && result.record) {
            takeQuotation(*result.record);
            co_return;
        }
    }
    QCoro::Task<> reading = readAgain(id);
    co_await reading;
}

QCoro::Task<> QuotationDetailPage::readAgain(qint64 id)
{
    QPointer<QuotationDetailPage> self = this;
    QCoro::Task<Quotation> reading = m_controller.findById(id);
    const Quotation quotation = co_await reading;
    if (self)
        takeQuotation(quotation);
}

// A failure of this reading is not shown: the one that made it read again was.
void QuotationDetailPage::readAgainQuietly()
{
    if (!m_quotation || !m_quotation->id)
        return;
    startTask(
        this, readAgain(*m_quotation->id), [] {}, [](const std::exception_ptr&) {});
}

// The status, flags and delivery-note reference change; the lines and header texts stay as shown.
void QuotationDetailPage::takeQuotation(const Quotation& quotation)
{
    m_quotation = quotation;
    refresh();
}

void QuotationDetailPage::prepareManufacturing()
{
    if (!m_quotation || !m_quotation->id)
        return;
    if (m_quotation->manufacturingPrepared) {
        SnackbarUtil::showError(this, QStringLiteral("La fabrication a déjà été préparée pour ce devis."));
        return;
    }
    if (!m_quotation->warehouseId) {
        SnackbarUtil::showError(
            this, QStringLiteral("Veuillez sélectionner un dépôt avant de préparer la fabrication."));
        return;
    }
    if (m_busy.preparingManufacturing)
        return;
    const qint64 id = *m_quotation->id;
    QPointer<QuotationDetailPage> self = this;
    askConfirmation(this,
        { QStringLiteral("Préparer la fabrication"),
            QStringLiteral("Cette action créera les ordres de fabrication pour ce devis.\n"
                           "Elle est irréversible. Confirmer ?"),
            QStringLiteral("Confirmer"), QStringLiteral("Annuler"), QStringLiteral("quotationPrepareDialog"),
            false, AppIcons::icon(AppIcon::factory, AppTheme::colors().onPrimary) },
        [self, id] {
            if (!self || self->m_busy.preparingManufacturing)
                return;
            self->m_busy.preparingManufacturing = true;
            self->refreshStatusActions();
            startTask(
                self.data(), self->prepareNow(id),
                [self] {
                    self->m_busy.preparingManufacturing = false;
                    self->refreshStatusActions();
                },
                [self](const std::exception_ptr& error) {
                    SnackbarUtil::showException(self.data(), error);
                    self->m_busy.preparingManufacturing = false;
                    self->refreshStatusActions();
                });
        });
}

QCoro::Task<> QuotationDetailPage::prepareNow(qint64 id)
{
    QPointer<QuotationDetailPage> self = this;
    QCoro::Task<WriteResult<QList<ManufacturingOrder>>> preparing
        = prepareQuotationManufacturing(&m_controller,
            m_container.read(unconfirmedWritesProvider).take(quotationTarget(id, u"manufacturing")), id);
    const WriteResult<QList<ManufacturingOrder>> result = co_await preparing;
    if (!self)
        co_return;
    if (result.status == WriteStatus::saved && result.record)
        SnackbarUtil::showSuccess(this,
            QString::number(result.record->size()) + QStringLiteral(" ordre(s) de fabrication créé(s)."));
    else if (result.isSaved())
        SnackbarUtil::showSuccess(this, QStringLiteral("Ordres de fabrication créés."));
    else
        SnackbarUtil::showError(this, writeFailureWords(result));
    if (result.status == WriteStatus::unknown)
        co_return;
    QCoro::Task<Quotation> reading = m_controller.findById(id);
    const Quotation quotation = co_await reading;
    if (!self)
        co_return;
    if (result.status == WriteStatus::saved && result.record)
        m_orders = *result.record;
    takeQuotation(quotation);
}

void QuotationDetailPage::createDeliveryNoteDirect()
{
    if (m_busy.creatingDeliveryNote || !m_quotation || !m_quotation->id)
        return;
    if (!m_quotation->warehouseId) {
        SnackbarUtil::showError(this, QStringLiteral("Veuillez sélectionner un dépôt avant de créer le BL."));
        return;
    }
    const qint64 id = *m_quotation->id;
    QPointer<QuotationDetailPage> self = this;
    askConfirmation(this,
        { QStringLiteral("Créer bon de livraison direct"),
            QStringLiteral("Créer un bon de livraison directement depuis ce devis ?\n"
                           "Cette action ne créera pas d'ordre de fabrication."),
            QStringLiteral("Confirmer"), QStringLiteral("Annuler"), QStringLiteral("quotationDeliveryDialog"),
            false, AppIcons::icon(AppIcon::delivery, AppTheme::colors().onPrimary) },
        [self, id] {
            if (!self)
                return;
            self->pickClientForBl([self, id](std::optional<Client> client) {
                if (!self || !client || !client->id || self->m_busy.creatingDeliveryNote)
                    return;
                self->m_busy.creatingDeliveryNote = true;
                self->refreshStatusActions();
                startTask(
                    self.data(), self->issueDeliveryNote(id, *client), [] {},
                    [self](const std::exception_ptr& error) {
                        SnackbarUtil::showException(self.data(), error);
                        self->m_busy.creatingDeliveryNote = false;
                        self->refreshStatusActions();
                    });
            });
        });
}

void QuotationDetailPage::pickClientForBl(std::function<void(std::optional<Client>)> onChosen)
{
    // Starts on the quotation's client; the list is loaded once and filtered as one types.
    DeliveryClientDialog::Options options;
    options.title = QStringLiteral("Client du bon de livraison");
    // A note left unconfirmed: the client it went for, so that the same request goes again.
    std::optional<Client> unconfirmed;
    if (m_quotation && m_quotation->id)
        unconfirmed = m_container.read(unconfirmedWritesProvider)
                          .first<Client>(quotationTarget(*m_quotation->id, u"delivery-note"));
    options.start = unconfirmed ? unconfirmed : m_header->client();
    options.filterLoaded = true;
    options.label = &quotationClientLabel;
    auto* dialog = new DeliveryClientDialog(m_container, m_scheduler, std::move(options), window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this,
        [dialog, chosen = std::move(onChosen)](int) { chosen(dialog->chosen()); });
    dialog->open();
    dialog->picker()->display()->setFocus();
}

// The sale editor opens on the new delivery note; once it closes, the quotation says it has one.
// A note left unconfirmed keeps its client with its intent; asked again for another client, the
// note first asked is settled in its place, and once the server holds it, it is the one shown: a
// quotation has one delivery note.
QCoro::Task<> QuotationDetailPage::issueDeliveryNote(qint64 quotationId, Client client)
{
    QPointer<QuotationDetailPage> self = this;
    // Kept in the user's unconfirmed writes with its client: the page left and opened again finds
    // the note's intent and the client it went for.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = quotationTarget(quotationId, u"delivery-note");
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<std::shared_ptr<const Sale>>> issuing
        = issueQuotationDeliveryNote(&m_controller, intent, quotationId, *client.id);
    const WriteResult<std::shared_ptr<const Sale>> result = co_await issuing;
    if (!intent.isPending())
        writes.forget(target);
    else if (!result.earlier)
        writes.keep(target, client);
    if (!self)
        co_return;
    m_busy.creatingDeliveryNote = false;
    if (result.status != WriteStatus::unknown)
        readAgainQuietly();
    const bool earlierMade = result.earlierIsSaved() && result.record && *result.record;
    const std::shared_ptr<const Sale> sale
        = (result.isSaved() || earlierMade) && result.record ? *result.record : nullptr;
    if (!sale || !sale->id) {
        // Issued already: the quotation read again offers "Voir BL".
        if (!result.isSaved())
            SnackbarUtil::showError(this, writeFailureWords(result));
        refreshStatusActions();
        co_return;
    }
    if (earlierMade)
        SnackbarUtil::showInfo(this,
            QStringLiteral(
                "Le bon de livraison demandé d'abord est émis, pour le client choisi alors ; aucun "
                "autre n'a été créé."));
    pushSaleEditor(*sale->id, quotationId);
    onceShownAgain(this, [this] { readAgainQuietly(); });
}

void QuotationDetailPage::pushSaleEditor(qint64 saleId, qint64 quotationId)
{
    m_container.read(navServiceProvider)
        ->pushRoute(QStringLiteral("sellingDetail"),
            { { QStringLiteral("saleId"), saleId }, { QStringLiteral("quotationId"), quotationId } });
}

// With no orders held (prepared before this visit), this quotation's order list.
void QuotationDetailPage::viewOrders()
{
    if (!m_quotation || !m_quotation->id)
        return;
    NavService* nav = m_container.read(navServiceProvider);
    if (m_orders.size() == 1 && m_orders.first().id) {
        nav->pushRoute(QString::fromLatin1(kManufacturingOrderDetailRoute),
            { { QStringLiteral("id"), *m_orders.first().id } });
        return;
    }
    nav->pushRoute(QString::fromLatin1(kManufacturingOrdersRoute),
        { { QStringLiteral("quotationId"), *m_quotation->id } });
}

void QuotationDetailPage::viewDeliveryNote()
{
    if (m_quotation && m_quotation->id && m_quotation->deliveryNoteId)
        pushSaleEditor(*m_quotation->deliveryNoteId, *m_quotation->id);
}

} // namespace zantiro

/*
 * Offers a root user the regularisation of one receipt order, shows a notice when the eligibility
 * check fails, and otherwise stays hidden. Two chained subscriptions drive it: the current user
 * opens or closes the eligibility one, and each eligibility answer rebuilds the content. A
 * confirmed press starts the regularizeNow coroutine, which writes, then on success invalidates
 * the eligibility and starts the host's callback. That coroutine can outlive the card, so it holds
 * its own copies and reaches the card through a QPointer. m_running spans the write and survives
 * rebuilds of the content.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/historical_regularization_card.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/app_context/public/providers.h"
#include "features/purchase/controllers/achat_controller.h"
#include "features/purchase/data/historical_regularization/historical_regularization_remote_datasource.h"
#include "features/purchase/public/receipt_order_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace zantiro {

namespace {

// The icon, the bold title and the text side by side; the button, when given, at the bottom end.
QFrame* cardFrame(const QString& name, Tone tone, const QString& icon, const QString& title,
    const QString& text, QPushButton* button, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(name);
    setRole(card, Role::notice);
    setTone(card, tone);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* glyph = new QLabel(card);
    glyph->setPixmap(MaterialIcons::icon(icon, AppTheme::toneColor(tone)).pixmap(22, 22));
    glyph->setAlignment(Qt::AlignTop);
    top->addWidget(glyph, 0, Qt::AlignTop);
    auto* words = new QVBoxLayout;
    words->setSpacing(4);
    auto* heading = new QLabel(title, card);
    heading->setObjectName(name + QStringLiteral("Title"));
    heading->setWordWrap(true);
    setRole(heading, Role::strong);
    auto* body = new QLabel(text, card);
    body->setObjectName(name + QStringLiteral("Text"));
    body->setWordWrap(true);
    words->addWidget(heading);
    words->addWidget(body);
    top->addLayout(words, 1);
    column->addLayout(top);
    if (button) {
        // The button arrives without a parent; the card takes it, so it is deleted with the rest
        // of the content. Without a button there is no bottom row at all.
        button->setParent(card);
        auto* actions = new QHBoxLayout;
        actions->addStretch(1);
        actions->addWidget(button);
        column->addLayout(actions);
    }
    return card;
}

// The action is kept until its task ends: a coroutine lambda's captures live in it.
QCoro::Task<> runHost(std::shared_ptr<HistoricalRegularizationCard::OnRegularized> action)
{
    // The function must be set, since calling an empty std::function throws; regularizeNow checks
    // that before it starts this.
    QCoro::Task<> pending = (*action)();
    co_await pending;
}

// The historical payment is no longer waiting: the regularisation took it.
QCoro::Task<bool> regularized(std::shared_ptr<HistoricalRegularizationRemoteDatasource> datasource, qint64 id)
{
    QCoro::Task<HistoricalRegularizationEligibilityModel> reading = datasource->checkEligibility(id);
    const HistoricalRegularizationEligibilityModel eligibility = co_await reading;
    // The answer is inverted: an order still eligible means the write did not take effect, so true
    // here reads as "saved".
    co_return !eligibility.eligible;
}

// Posts once under the card's intent (a lost answer is settled by the eligibility read back);
// whatever becomes of the card, the eligibility is asked again and the host told.
QCoro::Task<> regularizeNow(ProviderContainer& container, qint64 id, WriteIntent intent,
    HistoricalRegularizationCard::OnRegularized onRegularized, QPointer<HistoricalRegularizationCard> card,
    std::function<void(bool ok)> done)
{
    // Both lambdas below hold a share of the datasource, which keeps it alive through the post and
    // the read back. The container is only referenced and is used again after the wait, so it must
    // outlive this coroutine.
    const std::shared_ptr<HistoricalRegularizationRemoteDatasource> datasource
        = container.read(historicalRegularizationRemoteDatasourceProvider);
    QCoro::Task<WriteResult<HistoricalRegularizationResultModel>> writing = writeOnce(
        intent, [datasource, id](IdempotencyKey key) { return datasource->regularize(id, key); },
        [datasource, id]() { return regularized(datasource, id); });
    const WriteResult<HistoricalRegularizationResultModel> result = co_await writing;
    // An unsaved result ends here: the eligibility is not invalidated and the host is not called,
    // so the offer stays for another try. An unknown outcome gets wording of its own, because it
    // says "not confirmed" rather than "failed".
    if (!result.isSaved()) {
        if (card) {
            SnackbarUtil::showError(card,
                result.status == WriteStatus::unknown
                    ? writeFailureWords(result, QStringLiteral("La régularisation n'est pas confirmée"))
                    : HistoricalRegularizationCard::kFailurePrefix + failureWords(result.failure));
            done(false);
        }
        co_return;
    }
    // Done before looking at the card, so the cached answer is dropped even when the card is gone.
    // A card still listening gets the new answer through its subscription and removes the offer
    // once the order is no longer eligible.
    container.invalidate(historicalRegularizationEligibilityProvider(id));
    if (onRegularized)
        fireAndForget(
            runHost(std::make_shared<HistoricalRegularizationCard::OnRegularized>(std::move(onRegularized))));
    // Tested again after the wait: the card may have been deleted meanwhile, and the QPointer is
    // then null. The host's task is not awaited, so the message does not wait for the host to
    // finish.
    if (card) {
        SnackbarUtil::showInfo(card, HistoricalRegularizationCard::kDone);
        done(true);
    }
}

} // namespace

// Rethrows the stored exception to sort it by type, so the pointer must not be null. Something
// thrown that is neither an ApiError nor a std::exception is not caught here and reaches the
// caller.
RegularizationIssue regularizationIssueOf(const std::exception_ptr& error)
{
    const RegularizationIssue generic { QStringLiteral("Impossible de vérifier la régularisation historique"),
        QStringLiteral("Une erreur est survenue lors de la vérification. Réessayez plus tard."), false };
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& apiError) {
        if (apiError.status() == 403)
            return { QStringLiteral("Régularisation historique indisponible"),
                QStringLiteral("Vous n'avez pas les droits nécessaires pour vérifier cette régularisation."),
                true };
        if (!apiError.status())
            return { QStringLiteral("Impossible de vérifier la régularisation historique"),
                QStringLiteral(
                    "La vérification n'a pas pu être effectuée. Vérifiez la connexion puis réessayez."),
                true };
        // Any other status, 500 for example, ends up here and gets the generic words without a
        // retry button.
        return generic;
    } catch (const std::exception&) {
        return generic;
    }
}

HistoricalRegularizationCard::HistoricalRegularizationCard(
    ProviderContainer& container, qint64 receiptOrderId, OnRegularized onRegularized, QWidget* parent)
    : QFrame(parent)
    , m_container(container)
    , m_receiptOrderId(receiptOrderId)
    , m_onRegularized(std::move(onRegularized))
{
    setObjectName(QStringLiteral("historicalRegularization"));
    // The layout has to exist before the listening below starts, because the callback can lead to
    // showOffer or showIssue, which add to it.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    setVisible(false);
    // Held in a member because the callback captures this: the subscription must not outlast the
    // card.
    m_user = m_container.listen(
        currentUserProvider, [this](const AsyncValue<CurrentUser>& user) { followUser(user); }, true);
}

HistoricalRegularizationCard::~HistoricalRegularizationCard() = default;

void HistoricalRegularizationCard::followUser(const AsyncValue<CurrentUser>& user)
{
    // A user who is still loading or whose loading failed counts as not root, so nothing is asked
    // about the order until a root user is known.
    const bool root = !user.hasError() && user.value() && user.value()->isRoot();
    if (!root) {
        m_eligibility.close();
        clearContent();
        return;
    }
    // The user can be reported more than once; an open subscription is kept rather than replaced
    // by a second one.
    if (m_eligibility.isActive())
        return;
    m_eligibility = m_container.listen(
        historicalRegularizationEligibilityProvider(m_receiptOrderId),
        [this](const AsyncValue<HistoricalRegularizationEligibilityModel>& eligibility) {
            showEligibility(eligibility);
        },
        true);
}

void HistoricalRegularizationCard::showEligibility(
    const AsyncValue<HistoricalRegularizationEligibilityModel>& eligibility)
{
    // The error is tested first, so it replaces an offer even if an earlier value is still held.
    if (eligibility.hasError()) {
        showIssue(regularizationIssueOf(eligibility.error()));
        return;
    }
    // While a new answer comes the last one stays; the first load shows nothing.
    if (eligibility.value() && eligibility.value()->eligible)
        showOffer();
    else
        clearContent();
}

void HistoricalRegularizationCard::clearContent()
{
    // Deleted later, not at once: the click on the retry button can lead back here through the
    // invalidation, while that button, a child of this content, is still handling its signal.
    if (m_content)
        m_content->deleteLater();
    m_content = nullptr;
    // This button lives inside the content just given up, so its pointer goes too; the write's end
    // tests it before use.
    m_regularize = nullptr;
    setVisible(false);
}

void HistoricalRegularizationCard::showOffer()
{
    clearContent();
    m_regularize = new QPushButton(QStringLiteral("Régulariser"));
    m_regularize->setObjectName(QStringLiteral("historicalRegularizationButton"));
    m_regularize->setCursor(Qt::PointingHandCursor);
    // If the content is rebuilt while a write is running, the new button starts disabled; the end
    // of the write enables whichever button exists then.
    m_regularize->setEnabled(!m_running);
    setTone(m_regularize, Tone::warning);
    connect(m_regularize, &QPushButton::clicked, this, [this] { confirmAndRegularize(); });
    m_content = cardFrame(QStringLiteral("historicalRegularizationCard"), Tone::warning,
        QStringLiteral("warning_amber"), QStringLiteral("Régularisation historique détectée."),
        QStringLiteral("Ce bon d'entrée possède déjà un mouvement de trésorerie historique mais aucun "
                       "règlement fournisseur."),
        m_regularize, this);
    m_column->addWidget(m_content);
    setVisible(true);
}

void HistoricalRegularizationCard::showIssue(const RegularizationIssue& issue)
{
    clearContent();
    QPushButton* retry = nullptr;
    if (issue.retry) {
        retry = new QPushButton(QStringLiteral("Réessayer"));
        retry->setObjectName(QStringLiteral("historicalRegularizationRetry"));
        retry->setProperty("variant", QStringLiteral("outlined"));
        // Nothing is read directly here: the invalidation makes the provider ask again, and the
        // answer comes through the open subscription to showEligibility.
        connect(retry, &QPushButton::clicked, this, [this] {
            m_container.invalidate(historicalRegularizationEligibilityProvider(m_receiptOrderId));
        });
    }
    m_content = cardFrame(QStringLiteral("historicalRegularizationIssue"), Tone::neutral,
        QStringLiteral("info"), issue.title, issue.text, retry, this);
    m_column->addWidget(m_content);
    setVisible(true);
}

void HistoricalRegularizationCard::confirmAndRegularize()
{
    if (m_running)
        return;
    askConfirmation(this,
        { .title = QStringLiteral("Régularisation historique"),
            .text = QStringLiteral("Cette opération créera le paiement fournisseur sans créer un nouveau "
                                   "mouvement de trésorerie."),
            .confirmLabel = QStringLiteral("Confirmer"),
            .objectName = QStringLiteral("historicalRegularizationConfirm") },
        [this] {
            // Tested again because time passes between the press and the confirmation; a second
            // confirmed dialog must not start a second write.
            if (m_running)
                return;
            m_running = true;
            // The offer may have been cleared while the dialog was open, for instance because the
            // user changed, and then there is no button.
            if (m_regularize)
                m_regularize->setEnabled(false);
            QPointer<HistoricalRegularizationCard> self = this;
            // The write intent comes from the controller by order id, not from the card. The
            // host's callback is passed by value, so the coroutine has its own copy and the card
            // keeps the member for a later run.
            fireAndForget(regularizeNow(m_container, m_receiptOrderId,
                m_container.notifier(achatControllerProvider)->regularization(m_receiptOrderId),
                m_onRegularized, self, [self](bool) {
                    if (!self)
                        return;
                    // Reset after success and failure alike, which is why the outcome argument is
                    // ignored.
                    self->m_running = false;
                    if (self->m_regularize)
                        self->m_regularize->setEnabled(true);
                }));
        });
}

} // namespace zantiro

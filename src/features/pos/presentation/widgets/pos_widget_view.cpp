/*
 * Shows the till's messages and dialogs over one widget's window and turns each dialog into an
 * awaitable answer. The dialog methods share one path: return the cancelled answer if the widget
 * is gone, open the dialog, suspend until it closes, queue the return of the keyboard focus, then
 * hand over the result. Two of them, the empty-cart question and the general confirmation, wait
 * directly on a QDialog through a shared helper; the others await a task from the dialog's own
 * code. Members are read again after the wait, so the view must outlive any call still suspended.
 */
#include "features/pos/presentation/widgets/pos_widget_view.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/snackbar_host.h"
#include "common/widgets/snackbar_util.h"
#include "core/network/completion.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/clients/presentation/public/client_picker_sheet.h"
#include "features/clients/public/client_controller.h"
#include "features/clients/public/providers.h"
#include "features/pos/presentation/cash/close_cash_dialog.h"
#include "features/pos/presentation/cash/open_cash_dialog.h"
#include "features/pos/presentation/cash/preview_sheet.h"
#include "features/pos/presentation/layout/article_focus.h"
#include "features/pos/presentation/payment/payment_retry_dialog.h"
#include "features/pos/presentation/payment/pos_payment_dialog_surface.h"
#include "features/pos/presentation/platform/alert_sound.h"
#include "features/pos/presentation/widgets/line_edit_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zantiro {

namespace {

// Until the open dialog closes: true only when accepted; closed with its window, false.
QCoro::Task<bool> answerOf(QDialog* dialog)
{
    // Both results live on the heap, shared by this coroutine and the signal handlers, because the
    // dialog may be deleted before the coroutine reads them. The flag starts false, so a dialog
    // destroyed without finishing counts as refused.
    const auto done = std::make_shared<Completion>();
    const auto accepted = std::make_shared<bool>(false);
    // The code is stored before the completion is signalled, since the waiting side reads the flag
    // as soon as it resumes. Escape ends in reject(), so it gives false too.
    QObject::connect(dialog, &QDialog::finished, dialog, [done, accepted](int code) {
        *accepted = code == QDialog::Accepted;
        done->complete();
    });
    // Covers a dialog deleted with its parent window, which emits no finished signal; without this
    // the caller would wait forever. A dialog that closes normally and is then deleted completes
    // twice, and the second call leaves the stored answer as it is.
    QObject::connect(dialog, &QObject::destroyed, [done] { done->complete(); });
    co_await done->wait();
    co_return *accepted;
}

// After a dialog of the till closes, once the window is back: the keys go to the article field,
// or to the page itself while the field is off (no session), so F4 and the other shortcuts act.
void refocusTill(QWidget* page)
{
    // Callers pass a QPointer read after their wait, so null here means the widget was destroyed
    // while the dialog was open.
    if (!page)
        return;
    // The zero delay lets the closing dialog finish its event handling before focus moves. With
    // the page as context, the callback is dropped if the page is destroyed first.
    QTimer::singleShot(0, page, [page] {
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return; // another dialog took over: it keeps the keys
        if (!ArticleFocus::focusArticleField() && page->isVisible())
            page->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace

PosWidgetView::PosWidgetView(
    QWidget* widget, std::shared_ptr<AlertSound> alertSound, ProviderContainer* container)
    : m_widget(widget)
    , m_alertSound(std::move(alertSound))
    , m_container(container)
{
}

// The context keeps only the container's address, so the container must outlive it.
PosContext PosWidgetView::of(QWidget* widget, ProviderContainer& container)
{
    return std::make_shared<PosWidgetView>(widget, container.read(alertSoundProvider), &container);
}

void PosWidgetView::showToast(const QString& text)
{
    SnackbarHost* host = SnackbarHost::of(m_widget);
    // With no host for this widget the message is dropped, without an error to the caller.
    if (!host)
        return;
    host->show(
        SnackbarOptions {
            .kind = SnackbarKind::info,
            .message = text,
            .background = AppTheme::colors().snackbar,
            .duration = std::chrono::milliseconds(kToastMs),
        },
        m_widget);
}

void PosWidgetView::showRefusal(const QString& text)
{
    if (m_widget)
        SnackbarUtil::showRefusal(m_widget, text);
}

void PosWidgetView::playAlert()
{
    if (m_alertSound)
        m_alertSound->play();
}

// Same fallback as after a dialog, but at once and without checking whether another dialog or
// popup is open.
void PosWidgetView::focusArticleField()
{
    if (!ArticleFocus::focusArticleField() && m_widget && m_widget->isVisible())
        m_widget->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<std::optional<ClientPickerResult>> PosWidgetView::pickClient()
{
    if (!m_widget || !m_container)
        co_return std::nullopt;
    QCoro::Task<std::optional<ClientPickerResult>> picked
        = ClientPickerSheet::pick(*m_container->notifier(clientControllerProvider), m_widget);
    std::optional<ClientPickerResult> result = co_await picked;
    refocusTill(m_widget); // picked or not, codes and F4 work at once
    co_return result;
}

QCoro::Task<bool> PosWidgetView::confirmEmptyCart()
{
    if (!m_widget)
        co_return false;
    // The top-level window is the parent, so the dialog is deleted along with it, which answerOf
    // reports as false.
    auto* dialog = new QDialog(m_widget->window());
    dialog->setObjectName(QStringLiteral("pos-empty-cart-dialog"));
    dialog->setWindowTitle(QStringLiteral("Vider le panier ?"));
    // Deletes the dialog once it closes; nothing may touch it after the wait, which is why the
    // answer comes from answerOf's shared flag.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(QStringLiteral("Vider le panier ?"), dialog);
    AppTheme::applyTextStyle(title, TextStyle::titleMedium);
    column->addWidget(title);
    auto* row = new QHBoxLayout();
    row->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), dialog);
    cancel->setObjectName(QStringLiteral("pos-empty-cart-cancel"));
    // A push button in a dialog is auto-default and takes over Enter when focused. Switched off
    // here, Enter still goes to the default button while this one has focus; Space presses this
    // one.
    cancel->setAutoDefault(false);
    auto* confirm = new QPushButton(QStringLiteral("Vider"), dialog);
    confirm->setObjectName(QStringLiteral("pos-empty-cart-confirm"));
    confirm->setDefault(true); // the theme's plain button is the filled one
    row->addWidget(cancel);
    row->addWidget(confirm);
    column->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);

    dialog->open();
    confirm->setFocus(); // Enter empties the cart at once
    // Attached after open(), which returns without waiting. The task starts running at once, so
    // both signals are connected before the event loop can deliver a click.
    QCoro::Task<bool> answered = answerOf(dialog);
    const bool emptied = co_await answered;
    refocusTill(m_widget);
    co_return emptied;
}

QCoro::Task<std::optional<LineEditResult>> PosWidgetView::editLine(LineEditParams params)
{
    if (!m_widget)
        co_return std::nullopt;
    QCoro::Task<std::optional<LineEditResult>> asked = LineEditDialog::ask(m_widget, std::move(params));
    std::optional<LineEditResult> result = co_await asked;
    refocusTill(m_widget);
    co_return result;
}

// --- payment and cash session: the dialogs of presentation/payment and presentation/cash ---

QCoro::Task<std::optional<PaymentResult>> PosWidgetView::showPaymentSheet(
    double total, std::optional<qint64> clientId, std::optional<PaymentModels> earlier)
{
    if (!m_widget || !m_container)
        co_return std::nullopt;
    QCoro::Task<std::optional<PaymentResult>> asked
        = PosPaymentDialogSurface::ask(*m_container, total, clientId, m_widget, earlier);
    std::optional<PaymentResult> result = co_await asked;
    refocusTill(m_widget);
    co_return result;
}

QCoro::Task<> PosWidgetView::tell(QString title, QString text)
{
    if (!m_widget)
        co_return;
    QCoro::Task<> told = tellPaymentNotice(m_widget, title, text);
    co_await told;
    refocusTill(m_widget);
}

QCoro::Task<bool> PosWidgetView::askRetry(QString title, QString text)
{
    if (!m_widget)
        co_return false;
    QCoro::Task<bool> asked = askPaymentRetry(m_widget, title, text);
    const bool retry = co_await asked;
    // This only queues the focus change. If the caller reacts to the answer by opening another
    // dialog straight away, the queued callback finds that dialog active and leaves it the keys.
    refocusTill(m_widget);
    co_return retry;
}

QCoro::Task<bool> PosWidgetView::askRetryAfterRefusal(QString title, QString text)
{
    if (!m_widget)
        co_return false;
    // Differs from askRetry only in the explicit false given to askPaymentRetry.
    QCoro::Task<bool> asked = askPaymentRetry(m_widget, title, text, false);
    const bool retry = co_await asked;
    refocusTill(m_widget);
    co_return retry;
}

QCoro::Task<std::optional<OpenCashValues>> PosWidgetView::askOpenCash(std::optional<OpenCashValues> earlier)
{
    if (!m_widget)
        co_return std::nullopt;
    QCoro::Task<std::optional<OpenCashValues>> asked = OpenCashDialog::ask(m_widget, earlier);
    std::optional<OpenCashValues> values = co_await asked;
    refocusTill(m_widget);
    co_return values;
}

QCoro::Task<> PosWidgetView::showCashPreview(CashPreviewResponse preview)
{
    if (!m_widget)
        co_return;
    QCoro::Task<> shown = PreviewSheet::present(preview, m_widget);
    co_await shown;
    refocusTill(m_widget);
}

QCoro::Task<std::optional<CloseCashValues>> PosWidgetView::askCloseCash(
    CashPreviewResponse preview, std::optional<CloseCashValues> earlier)
{
    if (!m_widget)
        co_return std::nullopt;
    QCoro::Task<std::optional<CloseCashValues>> asked = CloseCashDialog::ask(preview, m_widget, earlier);
    std::optional<CloseCashValues> values = co_await asked;
    refocusTill(m_widget);
    co_return values;
}

// --- sales history ---

QCoro::Task<bool> PosWidgetView::confirm(PosQuestion question)
{
    if (!m_widget)
        co_return false;
    // The callback is empty because the answer is taken from the dialog's finished code, which
    // tells refusal from acceptance and also covers a closed window.
    askConfirmation(m_widget,
        Confirmation { .title = question.title,
            .text = question.text,
            .confirmLabel = question.accept,
            .cancelLabel = question.refuse,
            .objectName = question.key,
            .destructive = true }, // the till asks only before it empties a cart or cancels a sale
        [] {});
    // The dialog is found again by its object name, the question's key, among the window's direct
    // children. If several carry the same key, the last in the list is awaited.
    const QList<QDialog*> open
        = m_widget->window()->findChildren<QDialog*>(question.key, Qt::FindDirectChildrenOnly);
    // With no dialog to wait for, the question counts as refused, so the caller does not go ahead.
    if (open.isEmpty())
        co_return false;
    QCoro::Task<bool> answered = answerOf(open.last());
    const bool accepted = co_await answered;
    refocusTill(m_widget);
    co_return accepted;
}

} // namespace zantiro

/*
 * Opens a phone-scan session for a receipt order, shows its QR code and waits for the server to
 * report the document. createSession() asks for the session; a usable picture starts the poll
 * timer, and each poll answer either keeps waiting, shows the expired view or closes the dialog.
 * The flags m_loading, m_error and m_expired are the state, and render() turns them into the page
 * shown, so they are set before it is called. Cancelling and completing both end in finish(),
 * whose result showScanWithPhoneModal() hands to its awaiting caller as a bool.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/scan_session/scan_qr_modal.h"

#include "common/widgets/circular_progress_indicator.h"
#include "core/async/fire_and_forget.h"
#include "core/network/completion.h"
#include "core/network/write_once.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/purchase/controllers/achat_controller.h"
#include "features/purchase/data/scan_session/scan_session_remote_datasource.h"
#include "features/purchase/providers/scan_session_providers.h"
#include "features/purchase/public/receipt_order_providers.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace zantiro {

namespace {

constexpr int kLoadingHeight = 180;

// Role::none skips setRole(), leaving the label with its default look.
QLabel* centredText(const QString& text, QWidget* parent, Role role = Role::none)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    if (role != Role::none)
        setRole(label, role);
    return label;
}

QLabel* modalIcon(const QIcon& icon, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(icon.pixmap(40, 40));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// An icon, a sentence and a text button that starts a new session.
QWidget* problemView(const QIcon& icon, const QString& text, const QString& action, const QString& name,
    QWidget* parent, std::function<void()> onAction)
{
    auto* view = new QWidget(parent);
    auto* column = new QVBoxLayout(view);
    column->setSpacing(10);
    column->addStretch(1);
    column->addWidget(modalIcon(icon, view));
    column->addWidget(centredText(text, view));
    auto* button = new QPushButton(action, view);
    button->setObjectName(name);
    button->setFlat(true);
    // The view is the connection's context, so the action cannot run once the view is gone. The
    // callers' actions capture the dialog, which owns the view through m_views.
    QObject::connect(button, &QPushButton::clicked, view, std::move(onAction));
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

} // namespace

QPixmap ScanQrModal::qrPixmap(const QString& pngBase64)
{
    // Decoding is strict: one illegal character gives a null pixmap rather than a damaged picture.
    // Whitespace around the text is trimmed first, and a character outside Latin-1 becomes "?",
    // which is not Base64 and is refused too.
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        pngBase64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // An empty string decodes without error to zero bytes, hence the second test.
    if (!decoded || decoded.decoded.isEmpty())
        return {};
    const QImage image = QImage::fromData(decoded.decoded, "PNG");
    if (image.isNull())
        return {};
    QPixmap out(kQrSide, kQrSide);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, kQrSide, kQrSide), 12, 12);
    // The clip must be set before the picture is drawn. The corners outside the 12-pixel radius
    // then keep the transparent fill.
    painter.setClipPath(rounded);
    // Modules stay sharp: no smoothing of the scaled picture.
    painter.drawImage(QRect(0, 0, kQrSide, kQrSide), image);
    return out;
}

namespace {

// The session, opened once under the intent's key; a failure reaches the caller.
QCoro::Task<ScanSession> openScanSessionOnce(
    WriteIntent intent, std::shared_ptr<ScanSessionRemoteDatasource> source, qint64 receiptOrderId)
{
    // The parameters are taken by value, so the coroutine's frame keeps the intent and the
    // datasource alive while it is suspended, even if the dialog goes.
    QCoro::Task<WriteResult<ScanSession>> writing
        = writeOnce(intent, [source, receiptOrderId](IdempotencyKey key) {
              return source->create(receiptOrderId, std::move(key));
          });
    const WriteResult<ScanSession> result = co_await writing;
    // Without a record there is no session to show. Rethrowing sends the failure to the error
    // callback that createSession() gives to m_create.
    if (!result.record)
        std::rethrow_exception(result.failure);
    co_return *result.record;
}

} // namespace

ScanQrModal::ScanQrModal(
    ProviderContainer& container, qint64 receiptOrderId, std::function<void()> onCompleted, QWidget* parent)
    : QDialog(parent)
    , m_source(container.read(scanSessionRemoteDatasourceProvider))
    , m_scheduler(container.read(schedulerProvider))
    , m_receiptOrderId(receiptOrderId)
    , m_onCompleted(std::move(onCompleted))
    , m_intent(container.notifier(achatControllerProvider)->scanSession(receiptOrderId))
{
    setObjectName(QStringLiteral("scanQrModal"));
    setWindowTitle(QStringLiteral("Scanner un document"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Scanner un document"), this);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);

    // The pages are added in the order of the View enum: loading 0, error 1, expired 2, session 3.
    // render() and view() cast between index and enum, so a page added or moved here needs the
    // same change there.
    m_views = new QStackedWidget(this);
    m_views->setObjectName(QStringLiteral("scanViews"));
    auto* loading = new QWidget(m_views);
    loading->setMinimumHeight(kLoadingHeight);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new CircularProgressIndicator(loading), 0, Qt::AlignCenter);
    m_views->addWidget(loading);

    const AppColors& c = AppTheme::colors();
    // A retry keeps the same intent, whereas the expired page below goes through renewSession() to
    // get another one.
    m_views->addWidget(problemView(AppIcons::icon(AppIcon::error, c.error),
        QStringLiteral("Impossible de créer le lien de scan."), QStringLiteral("Réessayer"),
        QStringLiteral("scanRetry"), m_views, [this] { createSession(); }));
    m_views->addWidget(problemView(MaterialIcons::icon(QStringLiteral("timelapse"), c.warning),
        QStringLiteral("Ce lien de scan a expiré."), QStringLiteral("Générer un nouveau QR code"),
        QStringLiteral("scanRenew"), m_views, [this] { renewSession(); }));

    auto* session = new QWidget(m_views);
    auto* sessionColumn = new QVBoxLayout(session);
    sessionColumn->setSpacing(10);
    sessionColumn->addWidget(
        centredText(QStringLiteral("Scannez ce QR Code avec votre téléphone."), session));
    m_qr = new QLabel(session);
    m_qr->setObjectName(QStringLiteral("scanQrCode"));
    m_qr->setFixedSize(kQrSide, kQrSide);
    sessionColumn->addWidget(m_qr, 0, Qt::AlignHCenter);
    auto* waiting = new QHBoxLayout;
    auto* spinner = new CircularProgressIndicator(session);
    spinner->setDiameter(16);
    spinner->setStrokeWidth(2);
    waiting->addStretch(1);
    waiting->addWidget(spinner);
    waiting->addWidget(new QLabel(QStringLiteral("En attente du document..."), session));
    waiting->addStretch(1);
    sessionColumn->addLayout(waiting);
    sessionColumn->addWidget(
        centredText(QStringLiteral("Lien valable quelques minutes."), session, Role::caption));
    m_views->addWidget(session);
    column->addWidget(m_views);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("scanCancel"));
    connect(buttons, &QDialogButtonBox::rejected, this, &ScanQrModal::reject);
    column->addWidget(buttons);
    cancel->setFocus();

    // Comes last because it calls render(), which needs m_views with its pages in place, and its
    // answer fills m_qr.
    createSession();
}

// The dialog can be destroyed with its parent without passing through finish(), so the pending
// tick is cancelled here as well.
ScanQrModal::~ScanQrModal() { stopPolling(); }

ScanQrModal::View ScanQrModal::view() const { return View(m_views->currentIndex()); }

// QDialog also calls this for Escape and for closing the window, so those take the same path as
// "Annuler".
void ScanQrModal::reject() { finish(QDialog::Rejected); }

// The timer, the flag and the pending creation are dealt with before done(), which emits
// finished() and may schedule the dialog's deletion. m_closed makes answers that still arrive
// return without touching the views.
void ScanQrModal::finish(int result)
{
    stopPolling();
    m_closed = true;
    m_create.cancel();
    done(result);
}

void ScanQrModal::createSession()
{
    stopPolling();
    // A status answer carries the generation it was asked under. One asked under 1 that arrives
    // when the counter is at 2 is dropped by poll().
    ++m_generation;
    m_loading = true;
    m_error = nullptr;
    m_expired = false;
    m_session.reset();
    render();
    m_create.start(
        this, openScanSessionOnce(m_intent, m_source, m_receiptOrderId),
        [this](const ScanSession& session) {
            if (m_closed)
                return;
            m_loading = false;
            // The picture is checked before m_session is set, so an unreadable one leaves no
            // session behind and no polling starts.
            const QPixmap qr = qrPixmap(session.qrCodePngBase64);
            if (qr.isNull()) {
                // Nothing the phone could scan: no point in waiting for it.
                m_error = std::make_exception_ptr(std::runtime_error("unreadable QR code picture"));
                render();
                return;
            }
            // Must be set before polling starts, as poll() does nothing without a session.
            m_session = session;
            m_qr->setPixmap(qr);
            render();
            startPolling();
        },
        [this](const std::exception_ptr& error) {
            if (m_closed)
                return;
            m_loading = false;
            m_error = error;
            render();
        });
}

void ScanQrModal::renewSession()
{
    // Renewed before createSession(), which passes m_intent on to the request.
    m_intent.renew();
    createSession();
}

void ScanQrModal::render()
{
    // The order of the tests is the priority: loading hides an error, and an error hides an
    // expiry. With no flag set the session page is shown.
    View shown = View::session;
    if (m_loading)
        shown = View::loading;
    else if (m_error)
        shown = View::error;
    else if (m_expired)
        shown = View::expired;
    m_views->setCurrentIndex(int(shown));
}

void ScanQrModal::startPolling()
{
    // Cancels an earlier timer so that two chains of ticks never run side by side. The first
    // request leaves 2 s after the code appears, not at once.
    stopPolling();
    m_timer = m_scheduler->schedule(kPollEvery, this, [this] { tick(); });
}

void ScanQrModal::stopPolling()
{
    if (m_timer)
        m_timer->cancel();
    // isPolling() reads this pointer, so it has to be emptied as well as cancelled.
    m_timer.reset();
}

void ScanQrModal::tick()
{
    // Periodic: the next tick is due 2 s after this one, whatever this one does.
    m_timer = m_scheduler->schedule(kPollEvery, this, [this] { tick(); });
    // Runs after the next tick is scheduled, so an answer that ends the wait finds that timer in
    // m_timer and cancels it. Scheduling afterwards could restart a finished wait.
    poll();
}

void ScanQrModal::poll()
{
    // One request at a time: if the one sent at 2 s is answered at 7 s, the ticks at 4 s and 6 s
    // return here and the next request leaves at 8 s.
    if (m_polling || m_closed || !m_session)
        return;
    m_polling = true;
    const quint64 generation = m_generation;
    startTask(
        this, m_source->status(m_receiptOrderId, m_session->token),
        [this, generation](const ScanSessionPollResult& result) {
            // Cleared before the generation test. A stale answer that left it set would block
            // every later poll.
            m_polling = false;
            if (m_closed || generation != m_generation)
                return;
            switch (result.status) {
            case ScanSessionStatus::completed:
                // Polling stops before the callback, so no tick falls due while the callback runs.
                // The dialog is still open at that point.
                stopPolling();
                if (m_onCompleted)
                    m_onCompleted();
                finish(QDialog::Accepted);
                return;
            case ScanSessionStatus::expired:
                // The dialog stays open on the expired page, and polling resumes only if a new
                // session is created.
                stopPolling();
                m_expired = true;
                render();
                return;
            // Nothing to do: tick() has already scheduled the next request.
            case ScanSessionStatus::pending:
            case ScanSessionStatus::unknown:
                return;
            }
        },
        // Silent: the next tick asks again.
        [this](const std::exception_ptr&) { m_polling = false; });
}

QCoro::Task<bool> showScanWithPhoneModal(
    QWidget* context, ProviderContainer& container, std::function<void()> onCompleted, qint64 receiptOrderId)
{
    QPointer<ScanQrModal> dialog = new ScanQrModal(
        container, receiptOrderId, std::move(onCompleted), context ? context->window() : nullptr);
    // The dialog deletes itself on closing, so nothing here deletes it and the code after the wait
    // does not use it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // Both values are shared with the lambdas because they must outlive the dialog. If it is
    // destroyed without finishing, accepted keeps its initial false.
    const auto done = std::make_shared<Completion>();
    const auto accepted = std::make_shared<bool>(false);
    QObject::connect(dialog, &QDialog::finished, dialog, [done, accepted](int result) {
        *accepted = result == QDialog::Accepted;
        done->complete();
    });
    // Its window may go first, taking the dialog with it.
    QObject::connect(dialog, &QObject::destroyed, [done] { done->complete(); });
    // open() returns at once, and the coroutine then waits without blocking the event loop.
    dialog->open();
    co_await done->wait();
    co_return *accepted;
}

} // namespace zantiro

#include "features/pos/presentation/payment/pos_payment_dialog_surface.h"

#include "common/widgets/kit/await_dialog.h"
#include "features/pos/presentation/layout/pos_layout_spec.h"
#include "features/pos/presentation/payment/payment_sheet.h"
#include "features/pos/presentation/widgets/keyboard_lift.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>

namespace zantiro {

namespace {

constexpr int kMargin = 24;
constexpr int kExpandedMax = 900;

} // namespace

PosPaymentDialogSurface::PosPaymentDialogSurface(ProviderContainer& container, double total,
    std::optional<qint64> clientId, QWidget* parent, std::optional<PaymentModels> earlier)
    : QDialog(parent ? parent->window() : nullptr, Qt::FramelessWindowHint | Qt::Dialog)
    , m_window(parent ? parent->window() : nullptr)
{
    setObjectName(QStringLiteral("pos-payment-dialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowModality(Qt::WindowModal);
    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("pos-payment-card"));
    auto* layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sheet = new PaymentSheet(container, total, clientId, m_card, earlier);
    layout->addWidget(m_sheet);
    connect(m_sheet, &PaymentSheet::validated, this, [this](const PaymentResult& result) {
        m_result = result;
        accept();
    });
    connect(m_sheet, &PaymentSheet::cancelled, this, &QDialog::reject);
    m_lift = new KeyboardLift([this] { layoutCard(); }, this);
    if (m_window)
        m_window->installEventFilter(this);
    cover();
}

void PosPaymentDialogSurface::setBottomInset(int inset) { m_lift->setBottomInset(inset); }

int PosPaymentDialogSurface::lift() const { return m_lift->lift(); }

void PosPaymentDialogSurface::cover()
{
    if (m_window)
        setGeometry(QRect(m_window->mapToGlobal(QPoint(0, 0)), m_window->size()));
}

bool PosPaymentDialogSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        cover();
    // The window under the sheet can take no key: given the keyboard back (by the window manager,
    // as the "Erreur de paiement" question over it closed), it passes it on to the sheet's amount.
    if (watched == m_window && event->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && QApplication::activeModalWidget() == this)
                activateWindow();
        });
    return QDialog::eventFilter(watched, event);
}

void PosPaymentDialogSurface::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutCard();
}

// A message's strip at the sheet's foot takes its room from the contents.
void PosPaymentDialogSurface::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ContentsRectChange)
        layoutCard();
}

void PosPaymentDialogSurface::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    layoutCard();
    // The cashier can validate an exact cash payment with Enter, or type over the total.
    QTimer::singleShot(0, m_sheet, [sheet = m_sheet] { sheet->focusAmount(); });
}

void PosPaymentDialogSurface::layoutCard()
{
    const PosLayoutMode mode = PosLayoutSpec::forWidth(width()).mode;
    m_sheet->setMode(mode);
    // The keyboard takes the bottom of the window: the card stands above it.
    const QRect room = contentsRect();
    QRect area = room.adjusted(0, 0, 0, -std::min(m_lift->lift(), room.height()));
    const bool compact = mode == PosLayoutMode::compact;
    if (!compact)
        area = area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (mode == PosLayoutMode::expanded) {
        const QSize size(std::min(kExpandedMax, area.width()), std::min(kExpandedMax, area.height()));
        const QPoint centre = area.center(); // of the room above the keyboard
        area = QRect(QPoint(0, 0), size);
        area.moveCenter(centre);
    }
    m_card->setGeometry(area);
    // The theme squares its corners when it fills a narrow window; polished again only when that
    // changes.
    if (m_card->property("rounded") != QVariant(!compact)) {
        m_card->setProperty("rounded", !compact);
        AppTheme::repolish(m_card);
    }
}

void PosPaymentDialogSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::colors().dialogDim);
}

QCoro::Task<std::optional<PaymentResult>> PosPaymentDialogSurface::ask(ProviderContainer& container,
    double total, std::optional<qint64> clientId, QWidget* parent, std::optional<PaymentModels> earlier)
{
    QPointer<PosPaymentDialogSurface> dialog
        = new PosPaymentDialogSurface(container, total, clientId, parent, earlier);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (!co_await awaitDialog(dialog) || !dialog)
        co_return std::nullopt;
    co_return dialog->paymentResult();
}

} // namespace zantiro

/*
 * Lets the user collect payment for the sale open in the editor. The page calls refresh() to show
 * or hide the button; a click runs collect(), which settles on a customer, searches their open
 * debts page by page and opens the payment sheet on the match. m_seeking spans the search and
 * keeps a second one from starting. The reload callback runs when the sheet reports a payment, or
 * when no debt is found.
 */
#include "features/selling/editor/presentation/sale_editor_settlement.h"

#include "common/paging/page_walk.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/debts/presentation/public/pay_invoice_debt_sheet.h"
#include "features/debts/public/debt_use_case.h"
#include "features/debts/public/providers.h"
#include "features/selling/editor/presentation/selling_detail_page.h"
#include "features/selling/editor/presentation/selling_header_card.h"

#include <QPointer>
#include <QPushButton>

namespace zantiro {

// The search goes on after this function returns, so its lambdas hold copies, and the shared
// pointer keeps the use case alive. With 450 debts and pages of 200, a match at position 401 is on
// the third page.
QCoro::Task<std::optional<Debt>> findSaleDebt(
    std::shared_ptr<DebtUseCase> useCase, qint64 customerId, qint64 saleId, PageWalkOptions options)
{
    // Only debts still owed are requested, so one already settled comes back as not found.
    const QList<DebtStatus> owing { DebtStatus::OPEN, DebtStatus::PARTIAL };
    return findInPages<Debt>(
        [useCase, customerId, owing](
            int page) { return useCase->getDebts(customerId, page, kDebtPageSize, owing); },
        [saleId](const Debt& debt) { return debt.saleId == saleId; }, std::move(options));
}

// The object and its button are both created as children of the page, which deletes them. The
// button stays hidden until refresh() decides that it applies.
SaleEditorSettlement::SaleEditorSettlement(
    ProviderContainer& container, SellingDetailPage& page, std::function<void()> reload)
    : QObject(&page)
    , m_container(container)
    , m_page(page)
    , m_reload(std::move(reload))
{
    m_button = new QPushButton(
        AppIcons::icon(AppIcon::wallet, AppTheme::colors().onPrimary), QStringLiteral("Encaisser"), &page);
    m_button->setObjectName(QStringLiteral("editorEncaisser"));
    setTone(m_button, Tone::success);
    m_button->hide();
    connect(m_button, &QPushButton::clicked, this, &SaleEditorSettlement::collect);
}

bool SaleEditorSettlement::canCollect(bool correctionMode) const
{
    const SalePtr sale = m_page.sale();
    if (correctionMode || !sale || sale->docStatus != DocStatus::VALIDATED
        || sale->paymentStatus == PaymentStatus::PAID)
        return false;
    const DocType chosen = m_page.headerCard()->docType();
    // Either the stored type or the one chosen in the header is enough: a stored invoice still
    // qualifies when the header shows another type.
    const auto either = [&](DocType type) { return sale->documentType == type || chosen == type; };
    return either(DocType::invoice) || either(DocType::deliveryNote);
}

void SaleEditorSettlement::refresh(bool correctionMode)
{
    // Remembered because collect(), called by the click, gets no mode of its own.
    m_correctionMode = correctionMode;
    const bool offered = canCollect(correctionMode);
    m_button->setVisible(offered);
    // During a search the button stays visible, to show its progress, but cannot be pressed.
    m_button->setEnabled(offered && !m_seeking);
}

void SaleEditorSettlement::collect()
{
    const SalePtr sale = m_page.sale();
    // canCollect() is false for a null sale, so it has to come before the test of the sale's id.
    if (m_seeking || !canCollect(m_correctionMode) || !sale->id)
        return;
    // The customer stored on the sale comes first; the one in the header is used only when the
    // sale names none.
    std::optional<qint64> customerId = sale->clientId;
    if (!customerId && m_page.headerCard()->client())
        customerId = m_page.headerCard()->client()->id;
    if (!customerId) {
        SnackbarUtil::showError(&m_page, QStringLiteral("Client introuvable pour encaissement."));
        return;
    }
    // Set before refresh(), which reads it to disable the button.
    m_seeking = true;
    refresh(m_correctionMode);
    // The button says which page of the customer's debts is read.
    m_button->setText(pageWalkProgressWords(0, 0));
    // Progress may be reported after the button is gone, so the callback holds a guarded pointer.
    QPointer<QPushButton> button = m_button;
    PageWalkOptions walk {
        .progress =
            [button](int read, int announced) {
                if (button)
                    button->setText(pageWalkProgressWords(read, announced));
            },
    };
    const qint64 saleId = *sale->id;
    startTask(
        this, findSaleDebt(m_container.read(debtUseCaseProvider), *customerId, saleId, std::move(walk)),
        [this](const std::optional<Debt>& debt) {
            // Cleared before refresh(), or the button would stay disabled.
            m_seeking = false;
            m_button->setText(QStringLiteral("Encaisser"));
            refresh(m_correctionMode);
            if (!debt) {
                SnackbarUtil::showInfo(
                    &m_page, QStringLiteral("Aucune dette ouverte pour cette facture (déjà encaissée ?)."));
                // The page offered a payment for which no open debt exists, so what it shows may
                // be out of date.
                m_reload();
                return;
            }
            // The sheet can outlive the editor, so its callback checks that this object still
            // exists. Closing the sheet without paying reloads nothing.
            QPointer<SaleEditorSettlement> self = this;
            openPayInvoiceDebtSheet(m_container, *debt, m_page.window(), [self](bool paid) {
                if (self && paid)
                    self->m_reload();
            });
        },
        [this](const std::exception_ptr& error) {
            m_seeking = false;
            m_button->setText(QStringLiteral("Encaisser"));
            refresh(m_correctionMode);
            SnackbarUtil::showException(&m_page, error);
        });
}

} // namespace zantiro

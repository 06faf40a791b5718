#pragma once

#include "common/widgets/generic_list/generic_list_page.h"
#include "core/network/write_intent.h"
#include "core/state/provider_base.h"
#include "features/app_context/public/current_user.h"
#include "features/selling/presentation/list/validated_sale_dialog.h"
#include "features/selling/public/sale.h"

#include <QHash>
#include <QWidget>

#include <optional>

namespace zantiro {

class ProviderContainer;
class VenteController;

// The sales documents (tickets, delivery notes, invoices), filtered by payment status, with their
// PDFs and the ways into the editor: a new document, an opened one by its status, the correction
// or cancellation of a validated one and the invoice of a validated delivery note. Cancelling
// needs "SALE_CANCEL". The filter and the reload counter are the app's, not the page's.
class SellingPage : public QWidget {
    Q_OBJECT

public:
    explicit SellingPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~SellingPage() override;

    GenericListPage<SalePtr>* list() const { return m_list; }
    bool canCancel() const { return m_user.hasPermission(QStringLiteral("SALE_CANCEL")); }

    // The filter chosen (none: every document); the list reloads its first page.
    void applyFilter(std::optional<PaymentStatus> status);
    void openFilterSheet();
    void openNew();
    // "Voir": the editor on the document, whatever its status.
    void openSale(const SalePtr& sale);
    // "Modifier": a cancelled document read-only, a validated one through its dialog.
    void openFlow(const SalePtr& sale);
    // "Supprimer": cancels the document on the server, behind a confirmation.
    void cancelFlow(const SalePtr& sale);
    // "Créer facture": the invoice of a validated delivery note, then its editor.
    void invoiceFlow(const SalePtr& sale);
    // The controller's own page, then the list's first page.
    void refresh();

    // documentNumber, else code, else "#" and the id.
    static QString numberOf(const Sale& sale);
    // "Ticket", "Bon de livraison (BL)", "Facture".
    static QString typeLabel(const Sale& sale);
    static QString clientLabel(const Sale& sale);
    static QString searchTextOf(const Sale& sale);
    // The type label in lower case, blanks as hyphens, then "-", the number and ".pdf".
    static QString pdfFileName(const Sale& sale);
    static QString pdfTitle(const Sale& sale);

private:
    GenericListPage<SalePtr>::Params params();
    QWidget* rowActions(QWidget* parent, const SalePtr& sale);
    QWidget* paymentDropDown();
    QWidget* filterChip(PaymentStatus status);
    void rebuild();
    void openEditor(std::optional<qint64> id, bool correction = false);
    void askValidatedAction(const SalePtr& sale);
    void actOnValidated(ValidatedSaleAction action, qint64 id);
    void confirmCancelValidated(qint64 id);
    QCoro::Task<> cancelSale(qint64 id, QString message);
    QCoro::Task<> issueAndOpen(qint64 id);
    void bumpReloadTrigger();

    ProviderContainer& m_container;
    VenteController* m_controller = nullptr;
    CurrentUser m_user;
    GenericListPage<SalePtr>* m_list = nullptr;
    ProviderSubscription m_userSubscription;
    ProviderSubscription m_reloadSubscription;
};

} // namespace zantiro

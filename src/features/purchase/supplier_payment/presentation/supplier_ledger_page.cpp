#include "features/purchase/supplier_payment/presentation/supplier_ledger_page.h"

#include <utility>

namespace zantiro {

SupplierLedgerPage::SupplierLedgerPage(Fournisseur fournisseur, QWidget* parent)
    : PlainTitlePage(QStringLiteral("Livret fournisseur"), true, parent)
    , m_fournisseur(std::move(fournisseur))
{
    setObjectName(QStringLiteral("supplierLedgerPage"));
}

} // namespace zantiro

#pragma once

#include "common/widgets/plain_title_page.h"
#include "features/purchase/public/fournisseur.h"

namespace zantiro {

// The ledger of one supplier, pushed above the list for a supplier that has an id. So far it
// shows its title and a way back.
class SupplierLedgerPage : public PlainTitlePage {
    Q_OBJECT

public:
    explicit SupplierLedgerPage(Fournisseur fournisseur, QWidget* parent = nullptr);

    const Fournisseur& fournisseur() const { return m_fournisseur; }

private:
    Fournisseur m_fournisseur;
};

} // namespace zantiro

#pragma once

#include "common/widgets/loading_text_cell.h"
#include "core/state/provider_base.h"

namespace zantiro {

class ProviderContainer;

// The "Crédit restant" cell of one customer: its outstanding credit as the server gives it, a small
// progress while it loads and "-" when it fails. Rows of one id share the request.
class ClientOutstandingCell : public LoadingTextCell {
    Q_OBJECT

public:
    ClientOutstandingCell(ProviderContainer& container, qint64 clientId, QWidget* parent = nullptr);
    ~ClientOutstandingCell() override;

private:
    ProviderSubscription m_status;
};

} // namespace zantiro

#pragma once

#include "features/reference_catalog/presentation/reference_flow_dialog.h"
#include "features/reference_catalog/public/reference_enums.h"

#include <QList>

#include <optional>

namespace zantiro {

class ReferenceImportController;

// "Importer dans la société": the confirmation with its prices box, the import, the result
// product by product. It ends accepted only when products were created.
class ReferenceImportDialog final : public ReferenceFlowDialog {
    Q_OBJECT

public:
    // The ids are the ticked rows, with scope SELECTED; none with ALL.
    ReferenceImportDialog(ProviderContainer& container, ReferenceImportScope scope,
        std::optional<QList<qint64>> selectedIds, QWidget* parent = nullptr);

    ReferenceImportController* controller() const { return m_controller; }
    bool includeReferencePrices() const { return m_includeReferencePrices; }

    static QString question(ReferenceImportScope scope, qsizetype selected);
    static QString resultHeading(qint64 failed, qint64 created);

protected:
    void render() override;

private:
    void renderConfirm();
    void renderResult();
    void start();

    ReferenceImportScope m_scope;
    std::optional<QList<qint64>> m_ids;
    // Lives here, not in the controller, so a retry finds it as it was.
    bool m_includeReferencePrices = false;
    ReferenceImportController* m_controller = nullptr;
    ProviderSubscription m_state;
};

} // namespace zantiro

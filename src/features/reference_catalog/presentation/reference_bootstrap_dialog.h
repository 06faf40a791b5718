#pragma once

#include "features/reference_catalog/presentation/reference_flow_dialog.h"

namespace zantiro {

class ReferenceBootstrapController;

// "Initialiser le référentiel depuis cette société": asks the preview as it opens, runs the
// bootstrap on "Initialiser", shows the result. It ends accepted only when products were created.
class ReferenceBootstrapDialog final : public ReferenceFlowDialog {
    Q_OBJECT

public:
    explicit ReferenceBootstrapDialog(ProviderContainer& container, QWidget* parent = nullptr);

    ReferenceBootstrapController* controller() const { return m_controller; }

    // The preview's headline for n new products.
    static QString headline(qint64 unknownReferences);

protected:
    void render() override;

private:
    void renderPreview();
    void renderResult();
    void addCountRow(const QString& label, qint64 count, bool emphasised);

    ReferenceBootstrapController* m_controller = nullptr;
    ProviderSubscription m_state;
};

} // namespace zantiro

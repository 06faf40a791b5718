#pragma once

#include "features/selling/editor/sale_editor_lines.h"
#include "features/selling/presentation/public/quick_add_panel.h"

namespace zantiro {

// The sale editor's quick-add row: the shared row, its lines handed on as the sale's; a second
// press within kProposalGap of the first proposes nothing.
class SellingQuickAddPanel : public QuickAddPanel {
    Q_OBJECT

public:
    SellingQuickAddPanel(
        ProviderContainer& container, Scheduler& scheduler, Clock& clock, QWidget* parent = nullptr);

    // Loads a document line for change: the button reads "Modifier" until the next proposal.
    void prefillFromLine(const Saleligne& line);
    // The proposal of "Ajouter" / "Modifier" and of Enter in "Qté".
    void propose() { add(); }
    bool isBusy() const { return isAdding(); }

signals:
    void proposed(const SellingQuickAddArgs& args);
};

} // namespace zantiro

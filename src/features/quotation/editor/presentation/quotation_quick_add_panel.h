#pragma once

#include "features/quotation/editor/quotation_quick_add_args.h"
#include "features/selling/presentation/public/quick_add_panel.h"

namespace zantiro {

struct QuotationLine;

// The quotation editor's quick-add row: the shared row, its lines handed on as the quotation's.
class QuotationQuickAddPanel : public QuickAddPanel {
    Q_OBJECT

public:
    QuotationQuickAddPanel(ProviderContainer& container, Scheduler& scheduler, QWidget* parent = nullptr);

    // Loads a line back for change: the button reads "Modifier" until the next reset or typing.
    void prefillFromLine(const QuotationLine& line);

signals:
    void proposed(const QuotationQuickAddArgs& args);
};

} // namespace zantiro

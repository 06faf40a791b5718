/*
 * Sends requests to open the proof of available cash through one replaceable function, held in a
 * static that the first call creates; a null context or an empty function opens nothing.
 */
#include "features/finance/presentation/health/cash_evidence_link.h"

#include "features/finance/presentation/evidence/cash_evidence_sheet.h"

namespace zantiro {

CashEvidenceOpener& cashEvidenceOpener()
{
    static CashEvidenceOpener opener = [](QWidget* context, ProviderContainer& container, qint64 companyId) {
        CashEvidenceSheet::open(context, container, companyId);
    };
    return opener;
}

void openCashEvidence(QWidget* context, ProviderContainer& container, qint64 companyId)
{
    if (context && cashEvidenceOpener())
        cashEvidenceOpener()(context, container, companyId);
}

} // namespace zantiro

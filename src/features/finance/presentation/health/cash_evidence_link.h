#pragma once

#include <QtGlobal>

#include <functional>

class QWidget;

namespace zantiro {

class ProviderContainer;

// How the health banner and the plain explanation open the proof of a company's available cash.
// The evidence sheet by default; tests put a recorder in its place.
using CashEvidenceOpener
    = std::function<void(QWidget* context, ProviderContainer& container, qint64 companyId)>;

CashEvidenceOpener& cashEvidenceOpener();
void openCashEvidence(QWidget* context, ProviderContainer& container, qint64 companyId);

} // namespace zantiro

#include "features/finance/presentation/health/cash_evidence_link.h"

#include "common/widgets/kit/bottom_sheet.h"
#include "core/async/fire_and_forget.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zantiro {

namespace {

// Until the evidence sheet is plugged in: a sheet naming what it will prove.
void openPlaceholder(QWidget* context, ProviderContainer&, qint64)
{
    auto* sheet = new BottomSheet(context, 0.4);
    sheet->setObjectName(QStringLiteral("cashEvidenceSheet"));
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(16, 0, 16, 16);
    column->addWidget(BottomSheet::dragHandle(sheet));
    auto* title = new QLabel(QStringLiteral("Trésorerie disponible"), sheet);
    title->setProperty("themeRole", QStringLiteral("sectionTitle"));
    column->addWidget(title);
    auto* close = new QPushButton(QStringLiteral("Fermer"), sheet);
    QObject::connect(close, &QPushButton::clicked, sheet, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignRight);
    fireAndForget(BottomSheet::openUntilClosed(sheet));
}

} // namespace

CashEvidenceOpener& cashEvidenceOpener()
{
    static CashEvidenceOpener opener = openPlaceholder;
    return opener;
}

void openCashEvidence(QWidget* context, ProviderContainer& container, qint64 companyId)
{
    if (context && cashEvidenceOpener())
        cashEvidenceOpener()(context, container, companyId);
}

} // namespace zantiro

#include "features/payroll/domain/entities/contract.h"

namespace zantiro {

QString Contract::typeLabel() const { return contractTypeLabel(contractType); }

QString contractTypeLabel(const QString& code)
{
    if (code == QLatin1String("STAGE"))
        return QStringLiteral("Stage");
    if (code == QLatin1String("FREELANCE"))
        return QStringLiteral("Freelance");
    return code; // "CDI" and "CDD" are their own labels
}

} // namespace zantiro

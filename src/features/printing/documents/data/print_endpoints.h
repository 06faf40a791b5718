#pragma once

#include <QString>

namespace zantiro::PrintEndpoints {

// Relative: the HTTP client puts its own base URL in front, so these reach the configured server.
inline QString salePdfUrl(qint64 saleId)
{
    return QStringLiteral("/api/print/sales/") + QString::number(saleId) + QStringLiteral("/pdf");
}

inline QString quotationPdfUrl(qint64 quotationId)
{
    return QStringLiteral("/api/print/quotations/") + QString::number(quotationId) + QStringLiteral("/pdf");
}

} // namespace zantiro::PrintEndpoints

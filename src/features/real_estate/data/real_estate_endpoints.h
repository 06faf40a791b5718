/*
 * Builds the addresses of the real-estate API by joining a root from ApiConstants with ids and
 * path parts. The functions build on one another, from root to record to part, so a changed root
 * carries through to the longer addresses. They put in the slashes themselves and do not escape
 * what they are given.
 */
#pragma once

#include "core/network/api_constants.h"

#include <QString>

// The real-estate API. The base URL followed by the path, as ApiConstants builds the spine's; the
// resource roots are ApiConstants' own, ids are written in decimal.
namespace zantiro::RealEstateEndpoints {

inline QString projectsUrl() { return ApiConstants::realEstateProjectsUrl(); }
inline QString projectUrl(qint64 projectId)
{
    return projectsUrl() + QLatin1Char('/') + QString::number(projectId);
}
// The part carries no leading slash but may contain some: project 7 with "schedule/export.csv"
// gives "{projects}/7/schedule/export.csv".
inline QString projectPartUrl(qint64 projectId, const QString& part)
{
    return projectUrl(projectId) + QLatin1Char('/') + part;
}
// The dashboard sits directly under the projects root, in the place where a project's id would
// stand.
inline QString dashboardUrl() { return projectsUrl() + QStringLiteral("/dashboard"); }
inline QString dashboardPartUrl(const QString& part) { return dashboardUrl() + QLatin1Char('/') + part; }

inline QString budgetLinesUrl(qint64 projectId) { return ApiConstants::realEstateBudgetLinesUrl(projectId); }
inline QString budgetLineUrl(qint64 projectId, qint64 lineId)
{
    return budgetLinesUrl(projectId) + QLatin1Char('/') + QString::number(lineId);
}
inline QString phasesUrl(qint64 projectId) { return ApiConstants::realEstateProjectPhasesUrl(projectId); }
inline QString phaseUrl(qint64 projectId, qint64 phaseId)
{
    return phasesUrl(projectId) + QLatin1Char('/') + QString::number(phaseId);
}

// These roots take no id and can be passed to itemUrl and itemPartUrl below.
inline QString unitsUrl() { return ApiConstants::realEstateUnitsUrl(); }
inline QString reservationsUrl() { return ApiConstants::realEstateReservationsUrl(); }
inline QString contractsUrl() { return ApiConstants::realEstateContractsUrl(); }
inline QString paymentSchedulesUrl() { return ApiConstants::realEstatePaymentSchedulesUrl(); }
inline QString serviceExpensesUrl() { return ApiConstants::realEstateServiceExpensesUrl(); }
inline QString stockAllocationsUrl() { return ApiConstants::realEstateStockAllocationsUrl(); }
inline QString prospectsUrl() { return ApiConstants::realEstateProspectsUrl(); }

// A record under one of the roots above: "{root}/{id}".
inline QString itemUrl(const QString& root, qint64 id)
{
    return root + QLatin1Char('/') + QString::number(id);
}
// "{root}/{id}/{part}".
inline QString itemPartUrl(const QString& root, qint64 id, const QString& part)
{
    return itemUrl(root, id) + QLatin1Char('/') + part;
}

} // namespace zantiro::RealEstateEndpoints

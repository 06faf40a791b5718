#pragma once

#include "features/analytics/presentation/public/kpi_card.h"
#include "features/analytics/public/analytics_tab_data.h"

#include <QList>
#include <QWidget>

namespace zantiro {

class AnalyticsScreenScaffoldBase;
class ProviderContainer;

// "Clients": the customer base and its 15 best customers, for the published filter.
class AnalyticsCustomersPage : public QWidget {
    Q_OBJECT

public:
    explicit AnalyticsCustomersPage(ProviderContainer& container, QWidget* parent = nullptr);

    AnalyticsScreenScaffoldBase* scaffold() const { return m_scaffold; }

    static QWidget* build(const CustomersData& data);
    static QList<KpiCard::Content> tilesOf(const CustomersSummary& s);
    // "3 achats · dette 12,00 TND", then " · dernier 05/03/25" when the last purchase is known.
    static QString subtitleOf(const TopCustomerRow& row);

private:
    AnalyticsScreenScaffoldBase* m_scaffold;
};

// "Fournisseurs": the suppliers and the 15 largest, for the published filter.
class AnalyticsSuppliersPage : public QWidget {
    Q_OBJECT

public:
    explicit AnalyticsSuppliersPage(ProviderContainer& container, QWidget* parent = nullptr);

    AnalyticsScreenScaffoldBase* scaffold() const { return m_scaffold; }

    static QWidget* build(const SuppliersData& data);
    static QList<KpiCard::Content> tilesOf(const SuppliersSummary& s);

private:
    AnalyticsScreenScaffoldBase* m_scaffold;
};

// "Finance": money in and out for the published filter, by payment mode.
class AnalyticsFinancePage : public QWidget {
    Q_OBJECT

public:
    explicit AnalyticsFinancePage(ProviderContainer& container, QWidget* parent = nullptr);

    AnalyticsScreenScaffoldBase* scaffold() const { return m_scaffold; }

    static QWidget* build(const FinanceFlows& flows);
    static QList<KpiCard::Content> tilesOf(const FinanceFlows& flows);
    // Green from 0 up, red below.
    static QColor netColor(double net);

private:
    AnalyticsScreenScaffoldBase* m_scaffold;
};

} // namespace zantiro

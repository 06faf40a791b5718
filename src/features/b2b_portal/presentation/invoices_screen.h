#pragma once

#include "core/state/provider_base.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/public/b2b_records.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QToolButton;

namespace zantiro {
class ProviderContainer;
}

namespace zantiro::b2b {

class PagedRows;

// The invoices of one supplier: five status chips, then the invoices paged while scrolling; a
// card opens its invoice.
class InvoicesView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLoadMoreDistance = 300;
    // "Toutes" then the statuses that have a chip (none for cancelled).
    static const QList<std::optional<InvoiceStatus>>& chipStatuses();

    InvoicesView(ProviderContainer& container, Membership supplier, std::function<void(const QString&)> push,
        QWidget* parent = nullptr);

    const QString& supplierTenantId() const { return m_supplier.supplierTenantId; }
    QList<QPushButton*> chips() const;
    QList<PortalCard*> cards() const { return m_cards; }
    QWidget* progressRow() const { return m_progress; }
    QScrollArea* list() const { return m_list; }
    QWidget* shownState() const;

private:
    void render();
    PortalCard* card(const Invoice& invoice);

    ProviderContainer& m_container;
    Membership m_supplier;
    std::function<void(const QString&)> m_push;
    ProviderSubscription m_state;
    QButtonGroup* m_chips;
    QStackedLayout* m_area;
    QWidget* m_stateView = nullptr;
    QScrollArea* m_list;
    PagedRows* m_rows;
    QWidget* m_progress;
    QList<PortalCard*> m_cards;
    QStringList m_shownIds;
    bool m_stale = true;
};

// "Factures": the selected supplier's invoices under the selector.
class InvoicesScreen : public QWidget {
    Q_OBJECT
public:
    InvoicesScreen(ProviderContainer& container, std::function<void()> back,
        std::function<void(const QString&)> push, QWidget* parent = nullptr);
    InvoicesView* view() const;
};

// One invoice: its figures, and its PDF opened in the system's browser from the bar in every
// state and from the bottom button once loaded.
class InvoiceDetailScreen : public QWidget {
    Q_OBJECT
public:
    static inline const QString kOpenFailed = QStringLiteral("Impossible d'ouvrir le PDF.");

    InvoiceDetailScreen(ProviderContainer& container, QString invoiceId, std::function<void()> back,
        QWidget* parent = nullptr);

    QToolButton* barPdfButton() const { return m_barPdf; }
    QPushButton* pdfButton() const { return m_pdf; }
    QWidget* bottomBar() const { return m_bottom; }
    QWidget* shownState() const;
    // The value shown after a label ("Reste à payer"), null when that row is not shown.
    QLabel* fact(const QString& label) const;

private:
    void render();
    void openPdf();

    ProviderContainer& m_container;
    QString m_invoiceId;
    ProviderSubscription m_detail;
    QStackedLayout* m_body;
    QToolButton* m_barPdf;
    QWidget* m_bottom;
    QPushButton* m_pdf;
};

// "Solde": the account's position with the selected supplier.
class BalanceView : public QWidget {
    Q_OBJECT
public:
    BalanceView(ProviderContainer& container, Membership supplier, QWidget* parent = nullptr);
    QWidget* shownState() const;
    QLabel* fact(const QString& label) const;

private:
    void render();

    ProviderContainer& m_container;
    Membership m_supplier;
    ProviderSubscription m_value;
    QStackedLayout* m_area;
};

class BalanceScreen : public QWidget {
    Q_OBJECT
public:
    BalanceScreen(ProviderContainer& container, std::function<void()> back, QWidget* parent = nullptr);
    BalanceView* view() const;
};

} // namespace zantiro::b2b

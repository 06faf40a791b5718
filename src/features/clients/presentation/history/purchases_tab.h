#pragma once

#include "core/layout/app_layout_mode.h"
#include "core/theme/theme_roles.h"
#include "features/clients/public/client_history.h"

#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>

namespace zantiro {

class HistoryPaginationBar;
class LayoutModeArea;

// A purchase's payment status as a pill: "Payé", "Non payé", "Partiel", "Annulé", else the text as
// received.
class HistoryStatusChip : public QLabel {
    Q_OBJECT

public:
    explicit HistoryStatusChip(const QString& paymentStatus, QWidget* parent = nullptr);

    static QString textFor(const QString& paymentStatus);
    static Tone toneFor(const QString& paymentStatus);
};

// "Achats": the payment filter, the customer's sales documents of the page the server gave (a
// table from 1100 pixels wide, cards below) and the bar of the server's pages.
class PurchasesTab : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(const QString& filter)> chooseFilter;
        std::function<void(int page)> goToPage;
        std::function<void(qint64 saleId)> openTicket;
    };

    // The filters in their order, with their labels.
    static const QList<std::pair<QString, QString>>& filters();

    explicit PurchasesTab(Actions actions, QWidget* parent = nullptr);

    void show(const ClientHistory& history, int page, const QString& filter);

    LayoutModeArea* filterBar() const { return m_filterBar; }
    LayoutModeArea* listArea() const { return m_list; }
    HistoryPaginationBar* paginationBar() const { return m_bar; }

private:
    QWidget* buildFilter(AppLayoutMode mode);
    QWidget* buildList(AppLayoutMode mode);
    QWidget* buildTable();
    QWidget* buildCard(const ClientPurchaseHistory& purchase, AppLayoutMode mode);

    Actions m_actions;
    ClientHistory m_history;
    int m_page = 0;
    QString m_filter = QStringLiteral("ALL");
    LayoutModeArea* m_filterBar;
    LayoutModeArea* m_list;
    HistoryPaginationBar* m_bar;
};

} // namespace zantiro

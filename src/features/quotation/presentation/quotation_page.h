#pragma once

#include "common/widgets/generic_list/generic_list_page.h"
#include "core/network/write_intent.h"
#include "features/quotation/presentation/quotation_filters.h"
#include "features/quotation/public/quotation.h"

#include <QCoroTask>
#include <QHash>
#include <QWidget>

#include <optional>

class QPushButton;
class QToolButton;

namespace zantiro {

class ProviderContainer;
class QuotationController;

// "Ventes → Devis": the quotations searched on the server, filtered by status, each row with
// "Voir", its PDF's print and download, and a menu of the steps of its chain.
class QuotationPage : public QWidget {
    Q_OBJECT

public:
    explicit QuotationPage(ProviderContainer& container, QWidget* parent = nullptr);

    GenericListPage<Quotation>* list() const { return m_list; }
    // The list's add button.
    QPushButton* newButton() const;
    const QuotationStatusFilter& status() const { return m_status; }
    bool isBusy() const { return m_busy; }

    void openNew() { openDetail(std::nullopt); }
    void openDetail(std::optional<qint64> id);
    void setStatus(QuotationStatusFilter status);
    void openFiltersSheet();
    // A menu value: "send", "accept", "reject", "cancel", "prepare", "createBl", "viewBl", "delete".
    void onAction(const Quotation& quotation, const QString& value);
    void changeStatus(const Quotation& quotation, const QString& operation);
    void deleteQuotation(const Quotation& quotation);
    void createDeliveryNote(const Quotation& quotation);
    void openDeliveryNote(const Quotation& quotation);

private:
    GenericListPage<Quotation>::Params params();
    void reload();
    QWidget* statusChip();
    QWidget* rowActions(QWidget* parent, const Quotation& quotation);
    void runStatusOperation(qint64 id, QString operation);
    QCoro::Task<> statusOperation(qint64 id, QString operation);
    QCoro::Task<> deleteNow(qint64 id);
    QCoro::Task<> issueAndOpen(qint64 quotationId, qint64 clientId);
    WriteIntent intentFor(qint64 id, QStringView write);

    ProviderContainer& m_container;
    QuotationController& m_controller;
    QuotationStatusFilter m_status;
    int m_reload = 0;
    bool m_busy = false;
    GenericListPage<Quotation>* m_list = nullptr;
};

} // namespace zantiro

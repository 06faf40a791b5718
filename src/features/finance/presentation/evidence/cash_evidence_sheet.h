#pragma once

#include "common/widgets/kit/bottom_sheet.h"
#include "core/async/widget_task.h"
#include "features/finance/domain/models/finance_models.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QList>

#include <exception>
#include <memory>
#include <optional>

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;

namespace zantiro {

class FinanceRepository;
class ProviderContainer;

QString cashMovementTypeLabel(CashMovementType type);
QString referenceTypeLabel(ReferenceType type);
// The date "dd/MM/yyyy HH:mm" and "Vente #12", those present, joined by " • ".
QString evidenceOperationSubtitle(const CashEvidenceOperationModel& operation);

// The operations of the chain loaded so far, in the server's order.
class CashEvidenceChainModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { subtitleRole = Qt::UserRole + 1, amountRole, outgoingRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void clear();
    void append(const QList<CashEvidenceOperationModel>& operations);

private:
    QList<CashEvidenceOperationModel> m_operations;
};

// The proof of the available cash: the server's certified claim, then the chain of movements
// behind it, 40 at a time, every page read at the claim's snapshot. It reads and never writes;
// nothing is kept between openings, and answers that land once it closed are dropped.
class CashEvidenceSheet final : public BottomSheet {
    Q_OBJECT

public:
    static constexpr double kMinHeight = 0.40;
    static constexpr double kInitialHeight = 0.75;
    static constexpr double kMaxHeight = 0.95;

    CashEvidenceSheet(ProviderContainer& container, qint64 companyId, QWidget* host);
    ~CashEvidenceSheet() override;

    // Opens the sheet over the context's window, modal; done once it is closed.
    static QCoro::Task<> show(QWidget* context, ProviderContainer& container, qint64 companyId);
    // Opens it and hands it back (it deletes itself once closed).
    static CashEvidenceSheet* open(QWidget* context, ProviderContainer& container, qint64 companyId);

    qint64 companyId() const { return m_companyId; }
    bool isLoading() const { return m_loading; }
    bool isLoadingMore() const { return m_loadingMore; }
    int currentPage() const { return m_currentPage; }
    int totalPages() const { return m_totalPages; }
    const CashEvidenceChainModel& operations() const { return m_model; }
    QListView* chainView() const { return m_list; }
    // What the sheet shows: "loading", "claimError", "chainError", "empty" or "chain".
    QString view() const;
    QString title() const;
    // "Valeur certifiée" and the others, label and value.
    QList<std::pair<QString, QString>> valueRows() const;
    QString note() const;
    // The failure's words of the error view shown; empty when none is.
    QString errorText() const;
    // Visible only when a further page exists and none is loading.
    QPushButton* loadMoreButton() const { return m_loadMore; }
    QPushButton* retryButton() const;

    void loadMore();
    void retry();

private:
    void loadClaimThenFirstPage();
    void loadPage(int page);
    void render();
    QWidget* buildHeader();
    QWidget* errorView(QLabel** text, QPushButton** retry);

    std::shared_ptr<FinanceRepository> m_repository;
    qint64 m_companyId;
    std::optional<CashEvidenceClaimModel> m_claim;
    CashEvidenceChainModel m_model;
    int m_currentPage = 0;
    int m_totalPages = 1;
    bool m_loading = true;
    bool m_loadingMore = false;
    bool m_closed = false;
    std::exception_ptr m_error;
    LatestAnswer m_latest;

    QStackedWidget* m_content = nullptr;
    QLabel* m_claimErrorText = nullptr;
    QPushButton* m_claimRetry = nullptr;
    QLabel* m_title = nullptr;
    QList<QLabel*> m_values;
    QLabel* m_note = nullptr;
    QStackedWidget* m_chain = nullptr;
    QLabel* m_chainErrorText = nullptr;
    QPushButton* m_chainRetry = nullptr;
    QListView* m_list = nullptr;
    QWidget* m_footer = nullptr;
    QWidget* m_footerSpinner = nullptr;
    QPushButton* m_loadMore = nullptr;
};

} // namespace zantiro

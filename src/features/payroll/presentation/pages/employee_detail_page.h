#pragma once

#include "core/state/provider_base.h"
#include "features/app_context/public/current_user.h"
#include "features/payroll/controllers/employee_sheet_writes.h"
#include "features/payroll/domain/entities/advance_payment.h"
#include "features/payroll/domain/entities/contract.h"
#include "features/payroll/domain/entities/payroll_run.h"
#include "features/payroll/public/employee.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace zantiro {

class Clock;
class ContractRepository;
class EmployeeRepository;
class EmployeeSheetWrites;
struct WriteEnd;
class PayrollRunRepository;
class ProviderContainer;
struct GenerateRunInput;
struct AdvanceInput;
struct ContractInput;
struct PayrollRunGeneration;

// One employee's sheet: who they are and, for users allowed to see payroll, their advances,
// contracts and runs, with the actions that change them for payroll managers. Every figure comes
// from the server; after each action the three lists are read again together.
class EmployeeDetailPage : public QWidget {
    Q_OBJECT

public:
    EmployeeDetailPage(ProviderContainer& container, Employee employee, QWidget* parent = nullptr);
    ~EmployeeDetailPage() override;

    enum class SectionKind { advances, contracts, runs };
    // The shown state of a section's body.
    enum class SectionState { loading, empty, failed, listed };
    SectionState sectionState(SectionKind kind) const;
    // The text of the empty or failed section ("Aucune avance.", "Erreur : ...").
    QString sectionMessage(SectionKind kind) const;
    QPushButton* retryButton(SectionKind kind) const;
    // The section's rows, in the server's order.
    QList<QWidget*> rows(SectionKind kind) const;
    // Null without payroll management.
    QPushButton* actionButton(SectionKind kind) const;
    QWidget* identityCard() const { return m_identity; }
    QWidget* noAccessCard() const { return m_noAccess; }

    // The three reads again, together.
    void reload();

    void addAdvance();
    void addContract();
    void terminateContract(const Contract& contract);
    void generatePayrollRun();
    void payRun(const PayrollRun& run);
    void viewPayslip(const PayrollRun& run);

private:
    struct Section;
    bool canViewPayroll() const { return m_user.hasPermission(QStringLiteral("PAYROLL_VIEW")); }
    bool canManagePayroll() const { return m_user.hasPermission(QStringLiteral("PAYROLL_MANAGE")); }
    QDate today() const;
    void buildIdentity(QVBoxLayout* column);
    void buildPayroll();
    Section& section(SectionKind kind) const;
    void loadSection(SectionKind kind);
    void sayShownOutcomes(const EmployeeSheetWrites::Lists& lists);
    void showAdvances(const QList<AdvancePayment>& advances);
    void showContracts(const QList<Contract>& contracts);
    void showRuns(const QList<PayrollRun>& runs);
    void showFailure(SectionKind kind, const QString& message);
    void updateGenerateButton();
    void chainTabs();
    void sendAdvance(const AdvanceInput& input, const QSet<qint64>& listed);
    void sendContract(const ContractInput& input, const QSet<qint64>& listed);
    void sendGeneration(const GenerateRunInput& input);
    void sendGeneration(const PayrollRunGeneration& generation, const QSet<qint64>& listed);
    // A changed write found the one first asked stored: the lists read again, and `again` (the
    // change as a second record) only when the user says so.
    void askSecond(const QString& question, std::function<void()> again);
    static QSet<qint64> withId(QSet<qint64> listed, const std::optional<qint64>& id);
    // After a write: saved, the lists read again; refused, the lists kept; lost or done already,
    // what the server holds read again, with the outcome in words.
    void settleWrite(const WriteEnd& end, const QString& saved,
        const QString& unconfirmed = QStringLiteral("L'enregistrement n'est pas confirmé"));

    ProviderContainer& m_container;
    const Employee m_employee;
    std::shared_ptr<EmployeeRepository> m_employees;
    std::shared_ptr<ContractRepository> m_contracts;
    std::shared_ptr<PayrollRunRepository> m_runs;
    std::shared_ptr<EmployeeSheetWrites> m_writes;
    const Clock* m_clock = nullptr;
    CurrentUser m_user;
    std::optional<bool> m_shownViewRight;
    std::optional<bool> m_shownManageRight;
    std::optional<QList<Contract>> m_loadedContracts;
    QSet<qint64> m_loadedAdvances; // ids: what a read-back must not take for a new record
    QSet<qint64> m_loadedRuns;
    QWidget* m_identity = nullptr;
    QWidget* m_noAccess = nullptr;
    QWidget* m_payroll = nullptr;
    QVBoxLayout* m_body = nullptr;
    std::unique_ptr<Section> m_sections[3];
    ProviderSubscription m_userSubscription;
};

} // namespace zantiro

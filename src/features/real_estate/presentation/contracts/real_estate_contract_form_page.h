#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "core/network/write_once.h"
#include "features/clients/public/client.h"
#include "features/real_estate/domain/real_estate_sale.h"
#include "features/real_estate/domain/real_estate_unit.h"
#include "features/real_estate/presentation/contracts/contract_form_dialogs.h"
#include "features/real_estate/presentation/contracts/contract_form_general_tab.h"
#include "features/real_estate/presentation/contracts/contract_form_math.h"
#include "features/real_estate/presentation/contracts/contract_form_schedule_tab.h"
#include "features/real_estate/presentation/contracts/contract_form_side_panel.h"
#include "features/real_estate/presentation/contracts/contract_form_units_tab.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;

namespace zantiro {

class EntityHeader;
class EntityTabScaffold;
class ProviderContainer;
class TabSelection;
template <class T> class SearchablePicker;

// A new sale contract of one project: buyer, units at their agreed prices, terms, a simulated
// schedule. It is saved as a draft, or as a draft signed at once, and then gives its place to the
// stored contract's sheet. Opened again over a draft whose storing is unconfirmed, it shows that
// draft as it was sent.
class RealEstateContractFormPage : public QWidget {
    Q_OBJECT

public:
    struct Arguments {
        qint64 projectId = 0;
        std::optional<QString> projectName;
        std::optional<RealEstateReservation> reservation; // imported at once, silently
        std::optional<qint64> unitId; // pre-selected unless a reservation is given
    };
    static constexpr int kUnitsTab = 1;
    static constexpr int kScheduleTab = 2;

    RealEstateContractFormPage(ProviderContainer& container, Arguments arguments, QWidget* parent = nullptr);
    ~RealEstateContractFormPage() override;

    const Arguments& arguments() const { return m_args; }
    ContractTotals totals() const;
    ScheduleInputMode scheduleMode() const { return m_mode; }
    ScheduleResult schedule() const;
    int installmentCount() const { return schedule().count; }
    RealEstateClientContract buildContract() const;

    EntityHeader* header() const { return m_header; }
    TabSelection* tabs() const { return m_tabs; }
    SearchablePicker<Client>* clientPicker() const { return m_general->clientPicker(); }
    QPushButton* newClientButton() const { return m_general->newClientButton(); }
    QPushButton* importButton() const { return m_general->importButton(); }
    QPushButton* dateButton() const { return m_general->dateButton(); }
    QPushButton* addUnitButton() const { return m_unitsTab->addUnitButton(); }
    QPushButton* firstDueButton() const { return m_scheduleTab->firstDueButton(); }
    QLineEdit* discountField() const { return m_side->discountField(); }
    QLineEdit* downPaymentField() const { return m_side->downPaymentField(); }
    QLineEdit* vatField() const { return m_general->vatField(); }
    QLineEdit* salesAgentField() const { return m_general->salesAgentField(); }
    QTextEdit* notesField() const { return m_notes; }
    QComboBox* currencyBox() const { return m_general->currencyBox(); }
    QComboBox* modeBox() const { return m_general->modeBox(); }
    QComboBox* frequencyBox() const { return m_general->frequencyBox(); }
    QLineEdit* countField() const { return m_scheduleTab->countField(); }
    QLineEdit* amountField() const { return m_scheduleTab->amountField(); }
    QLineEdit* durationField() const { return m_scheduleTab->durationField(); }
    // The price field of a selected unit; null for another one.
    QLineEdit* priceField(qint64 unitId) const { return m_unitsTab->priceField(unitId); }
    const QList<RealEstateUnit>& selectedUnits() const { return m_unitsTab->units(); }
    const std::optional<Client>& buyer() const { return m_buyer; }
    QDateTime contractDate() const { return m_contractDate; }
    void setContractDate(const QDate& day);
    // The side panel's value on that row; empty when the row is not shown.
    QString sideValue(const QString& label) const { return m_side->value(label); }
    QString vatLine() const { return m_general->vatLine(); }
    QString previewTitle() const { return m_scheduleTab->previewTitle(); }
    QTableWidget* preview() const { return m_scheduleTab->preview(); }
    QString unitsTotalOf(qint64 unitId) const { return m_unitsTab->totalOf(unitId); }
    // Under the schedule field: its error, else its hint.
    QString countNote() const { return m_scheduleTab->countNote(); }
    QString amountNote() const { return m_scheduleTab->amountNote(); }
    QString durationNote() const { return m_scheduleTab->durationNote(); }
    bool isSaving() const { return m_savingDraft; }
    // The stored draft this form edits since its first storing was settled in place of a change.
    std::optional<qint64> draftId() const { return m_draftId; }
    bool isValidating() const { return m_validating; }

    void setBuyer(std::optional<Client> buyer);
    void removeUnit(qint64 unitId);
    QCoro::Task<> openAddUnitsDialog();
    QCoro::Task<> importFromReservation();
    QCoro::Task<> applyReservation(RealEstateReservation reservation, bool silent = false);
    QCoro::Task<> applyUnitId(qint64 unitId);
    QCoro::Task<> openQuickClientDialog();
    QCoro::Task<> pickDate();
    QCoro::Task<> saveDraft();
    QCoro::Task<> validateContract();

signals:
    // The read of the available units ended, well or not.
    void availableUnitsSettled();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadAvailableUnits();
    bool validateBeforeSave();
    void appendUnits(const QList<RealEstateUnit>& units);
    void replaceBySheet(RealEstateClientContract contract);
    // What the form holds, as typed, kept with an unconfirmed draft to show it again.
    struct Typed {
        RealEstateClientContract sent;
        std::optional<Client> buyer;
        QList<RealEstateUnit> units;
        QStringList prices;
        QString discount, downPayment, vat, agent, notes;
        int currency = 0, mode = 0, frequency = 0;
        QDateTime date;
        ScheduleInputMode scheduleMode = ScheduleInputMode::count;
        QString count, amount, duration;
    };
    Typed typed() const;
    void restore(const Typed& typed);
    QString draftSlot() const;
    QCoro::Task<std::optional<RealEstateClientContract>> storeDraft();
    QCoro::Task<WriteResult<RealEstateClientContract>> updateDraft(qint64 id, RealEstateClientContract sent);
    void reportFailure(const std::exception_ptr& failure);

    EntityHeader* buildHeader();
    void showHeader();
    void showBanner();
    void refresh();

    ProviderContainer& m_container;
    Arguments m_args;
    QDateTime m_contractDate;
    std::optional<Client> m_buyer;
    ScheduleInputMode m_mode = ScheduleInputMode::count;
    // The available units, read once; read again only after a failed read.
    std::optional<QList<RealEstateUnit>> m_available;
    std::exception_ptr m_availableFailure;
    bool m_availableLoading = false;
    bool m_focusedOnce = false;
    bool m_addUnitsOpening = false; // a press while the dialog is on its way opens no second one
    bool m_savingDraft = false;
    bool m_validating = false;
    bool m_restored = false;
    // Storing the draft (both buttons store one), its updates and its signature, for the session:
    // a form opened again over an unconfirmed draft finds it, the sheet that follows a lost
    // signature retries it under its key. A retry stores or signs nothing twice.
    UnconfirmedWrites m_slots;
    std::optional<qint64> m_draftId;

    TabSelection* m_tabs = nullptr;
    EntityTabScaffold* m_scaffold = nullptr;
    EntityHeader* m_header = nullptr;
    QWidget* m_bannerBox = nullptr;
    QWidget* m_banner = nullptr;
    ContractFormGeneralTab* m_general = nullptr;
    ContractFormUnitsTab* m_unitsTab = nullptr;
    ContractFormScheduleTab* m_scheduleTab = nullptr;
    ContractFormSidePanel* m_side = nullptr;
    QTextEdit* m_notes = nullptr;
};

} // namespace zantiro

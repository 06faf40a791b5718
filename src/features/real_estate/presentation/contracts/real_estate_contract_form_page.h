#pragma once

#include "features/clients/public/client.h"
#include "features/real_estate/domain/real_estate_sale.h"
#include "features/real_estate/domain/real_estate_unit.h"
#include "features/real_estate/presentation/contracts/contract_form_math.h"

#include <QCoroTask>
#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTextEdit;
class QVBoxLayout;

namespace zantiro {

class EntityHeader;
class EntityTabScaffold;
class ProviderContainer;
class TabSelection;
template <class T> class SearchablePicker;

// Ticks some of the project's available units to add to the contract.
class AddUnitsDialog final : public QDialog {
    Q_OBJECT

public:
    AddUnitsDialog(QList<RealEstateUnit> candidates, const QString& currency, QWidget* parent);
    QListWidget* list() const { return m_list; }
    QPushButton* addButton() const { return m_add; }
    // The ticked candidates, in the candidates' order.
    QList<RealEstateUnit> ticked() const;

private:
    QList<RealEstateUnit> m_candidates;
    QListWidget* m_list;
    QPushButton* m_add;
};

// Picks one confirmed reservation of the project.
class ReservationPickerDialog final : public QDialog {
    Q_OBJECT

public:
    ReservationPickerDialog(
        QList<RealEstateReservation> reservations, const QString& currency, QWidget* parent);
    QListWidget* list() const { return m_list; }
    std::optional<RealEstateReservation> chosen() const { return m_chosen; }

private:
    QList<RealEstateReservation> m_reservations;
    QListWidget* m_list;
    std::optional<RealEstateReservation> m_chosen;
};

// A new sale contract of one project: buyer, units at their agreed prices, terms, a simulated
// schedule. It is saved as a draft, or as a draft signed at once, and then gives its place to the
// stored contract's sheet.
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
    SearchablePicker<Client>* clientPicker() const { return m_clientPicker; }
    QPushButton* newClientButton() const { return m_newClient; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* dateButton() const { return m_dateButton; }
    QPushButton* addUnitButton() const { return m_addUnit; }
    QPushButton* firstDueButton() const { return m_firstDue; }
    QLineEdit* discountField() const { return m_discount; }
    QLineEdit* downPaymentField() const { return m_downPayment; }
    QLineEdit* vatField() const { return m_vat; }
    QLineEdit* salesAgentField() const { return m_agent; }
    QTextEdit* notesField() const { return m_notes; }
    QComboBox* currencyBox() const { return m_currency; }
    QComboBox* modeBox() const { return m_paymentMode; }
    QComboBox* frequencyBox() const { return m_frequency; }
    QLineEdit* countField() const { return m_count; }
    QLineEdit* amountField() const { return m_amount; }
    QLineEdit* durationField() const { return m_duration; }
    // The price field of a selected unit; null for another one.
    QLineEdit* priceField(qint64 unitId) const;
    const QList<RealEstateUnit>& selectedUnits() const { return m_units; }
    const std::optional<Client>& buyer() const { return m_buyer; }
    QDateTime contractDate() const { return m_contractDate; }
    void setContractDate(const QDate& day);
    // The side panel's value on that row; empty when the row is not shown.
    QString sideValue(const QString& label) const;
    QString vatLine() const;
    QString previewTitle() const;
    QTableWidget* preview() const { return m_preview; }
    QString unitsTotalOf(qint64 unitId) const;
    // Under the schedule field: its error, else its hint.
    QString countNote() const;
    QString amountNote() const;
    QString durationNote() const;
    bool isSaving() const { return m_savingDraft; }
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

private:
    void loadAvailableUnits();
    bool validateBeforeSave();
    void appendUnits(const QList<RealEstateUnit>& units);
    void replaceBySheet(RealEstateClientContract contract);
    void reportFailure(const std::exception_ptr& failure);

    EntityHeader* buildHeader();
    void showHeader();
    void showBanner();
    QWidget* buildGeneralTab();
    QWidget* buildUnitsTab();
    QWidget* buildScheduleTab();
    QWidget* buildSidePanel();
    void showUnits();
    void refresh();

    ProviderContainer& m_container;
    Arguments m_args;
    QDateTime m_contractDate;
    std::optional<Client> m_buyer;
    QList<RealEstateUnit> m_units;
    QHash<qint64, QLineEdit*> m_prices; // one field per selected unit
    QHash<qint64, QLabel*> m_rowTotals;
    ScheduleInputMode m_mode = ScheduleInputMode::count;
    // The available units, read once; read again only after a failed read.
    std::optional<QList<RealEstateUnit>> m_available;
    std::exception_ptr m_availableFailure;
    bool m_availableLoading = false;
    bool m_savingDraft = false;
    bool m_validating = false;

    TabSelection* m_tabs = nullptr;
    EntityTabScaffold* m_scaffold = nullptr;
    EntityHeader* m_header = nullptr;
    QWidget* m_bannerBox = nullptr;
    QWidget* m_banner = nullptr;
    SearchablePicker<Client>* m_clientPicker = nullptr;
    QPushButton* m_newClient = nullptr;
    QPushButton* m_import = nullptr;
    QLabel* m_buyerContact = nullptr;
    QPushButton* m_dateButton = nullptr;
    QLineEdit* m_agent = nullptr;
    QComboBox* m_currency = nullptr;
    QComboBox* m_paymentMode = nullptr;
    QComboBox* m_frequency = nullptr;
    QLineEdit* m_vat = nullptr;
    QLabel* m_vatLine = nullptr;
    QTextEdit* m_notes = nullptr;
    QPushButton* m_addUnit = nullptr;
    QVBoxLayout* m_unitsBox = nullptr;
    QWidget* m_unitsContent = nullptr;
    QLineEdit* m_count = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_duration = nullptr;
    QLabel* m_countNote = nullptr;
    QLabel* m_amountNote = nullptr;
    QLabel* m_durationNote = nullptr;
    QPushButton* m_firstDue = nullptr;
    QLabel* m_previewTitle = nullptr;
    QLabel* m_previewEmpty = nullptr;
    QLabel* m_previewNote = nullptr;
    QTableWidget* m_preview = nullptr;
    QLineEdit* m_discount = nullptr;
    QLineEdit* m_downPayment = nullptr;
    QWidget* m_summary = nullptr;
    QGridLayout* m_summaryGrid = nullptr;
    QLabel* m_recap = nullptr;
};

} // namespace zantiro

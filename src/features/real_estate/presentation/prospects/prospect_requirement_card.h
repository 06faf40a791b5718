#pragma once

#include "features/real_estate/domain/real_estate_prospect.h"
#include "features/real_estate/presentation/prospects/prospect_project_field.h"
#include "features/real_estate/public/real_estate_project.h"

#include <QFrame>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace zantiro {

class AppErrorState;
class ProviderContainer;

// What a prospect is looking for, read and saved on its own. Numbers show rounded to whole ones;
// a field still showing what was shown sends the stored value. An archived prospect's card is
// dimmed and takes no input; its matching units still open.
class ProspectRequirementCard final : public QFrame {
    Q_OBJECT

public:
    enum class Load { loading, failed, loaded };

    ProspectRequirementCard(ProviderContainer& container, RealEstateProspect prospect,
        ProspectProjectList* projects, QWidget* parent = nullptr);

    // Reads the stored requirement; what arrives replaces what the card shows.
    void load();
    QCoro::Task<> save();

    Load loadState() const { return m_load; }
    bool hasRequirement() const { return m_hasRequirement; }
    bool isSaving() const { return m_saving; }
    bool isReadOnly() const { return m_readOnly; }
    // The requirement to send, from what the card shows.
    RealEstateProspectRequirement requirement() const;
    // The first refusal of the checks, empty when all pass.
    QString refusal() const;

    // "budgetMin", "budgetMax", "surfaceMin", "surfaceMax", "roomsMin", "roomsMax", "floorMin",
    // "floorMax", "downPayment".
    QLineEdit* numberField(const QString& key) const { return m_numbers.value(key).edit; }
    ProspectProjectField* projectField() const { return m_project; }
    QComboBox* unitTypeCombo() const { return m_unitType; }
    QComboBox* orientationCombo() const { return m_orientation; }
    QComboBox* financingCombo() const { return m_financing; }
    QCheckBox* parkingCheck() const { return m_parking; }
    QCheckBox* cellarCheck() const { return m_cellar; }
    QPushButton* dateButton() const { return m_dateButton; }
    QLabel* pastDateWarning() const { return m_pastWarning; }
    QPlainTextEdit* notesField() const { return m_notes; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* matchingButton() const { return m_matching; }
    QWidget* groups() const { return m_groups; }
    AppErrorState* errorState() const { return m_error; }
    void setDesiredPurchaseDate(const QDate& day);

signals:
    void matchingRequested();

private:
    struct NumberField {
        QLineEdit* edit = nullptr;
        bool whole = false;
        QString shownText {};
        std::optional<double> storedValue {};
    };

    QWidget* buildGroups();
    QWidget* numberRow(const char* firstKey, const QString& first, const char* secondKey,
        const QString& second, bool whole, QWidget* parent);
    QLineEdit* addNumber(const char* key, const QString& label, bool whole, QWidget* parent, QWidget** box);
    void apply(const std::optional<RealEstateProspectRequirement>& requirement);
    void showNumber(const char* key, std::optional<double> value);
    std::optional<double> decimalOf(const char* key) const;
    std::optional<qint64> wholeOf(const char* key) const;
    void showDate();
    void pickDesiredPurchaseDate();
    void showState();

    ProviderContainer& m_container;
    RealEstateProspect m_prospect;
    bool m_readOnly;
    Load m_load = Load::loading;
    bool m_loadedOnce = false;
    bool m_hasRequirement = false;
    bool m_saving = false;
    std::optional<QDate> m_desiredPurchaseDate;
    QHash<QString, NumberField> m_numbers;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_groups = nullptr;
    AppErrorState* m_error = nullptr;
    ProspectProjectField* m_project = nullptr;
    QComboBox* m_unitType = nullptr;
    QComboBox* m_orientation = nullptr;
    QComboBox* m_financing = nullptr;
    QCheckBox* m_parking = nullptr;
    QCheckBox* m_cellar = nullptr;
    QPushButton* m_dateButton = nullptr;
    QLabel* m_pastWarning = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_matching = nullptr;
    int m_loadGeneration = 0;
};

// A whole-number field read: "3" or "-1"; nothing for "2.5", letters or a blank.
std::optional<qint64> prospectWholeOrNull(const QString& text);

} // namespace zantiro

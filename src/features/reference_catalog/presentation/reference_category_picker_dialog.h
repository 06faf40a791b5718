#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "core/network/write_intent.h"
#include "core/state/provider_base.h"
#include "features/reference_catalog/data/reference_models.h"

#include <QCoroTask>
#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace zantiro {

class BusyButton;
class ProviderContainer;
class ReferenceCategoryController;

// Choosing a FOOD category of the catalogue, or creating one; it ends with the chosen or created
// category, or with none. The list is read afresh at each opening.
class ReferenceCategoryPickerDialog final : public QDialog {
    Q_OBJECT

public:
    explicit ReferenceCategoryPickerDialog(ProviderContainer& container, QWidget* parent = nullptr);

    std::optional<ReferenceCategoryAdminModel> chosen() const { return m_chosen; }
    bool isCreating() const { return m_creating; }
    bool isBusy() const { return m_busy; }
    void setCreating(bool creating);
    QLineEdit* codeField() const { return m_code; }
    QLineEdit* nameField() const { return m_name; }
    BusyButton* createButton() const { return m_create; }

    // Opens the picker over `context`, window-modal; onChosen runs only for a category, while
    // `context` exists.
    static void ask(ProviderContainer& container, QWidget* context,
        std::function<void(ReferenceCategoryAdminModel)> onChosen);

private:
    void renderChoices();
    void choose(const ReferenceCategoryAdminModel& category);
    void submitCreate();
    QCoro::Task<> create(QString code, QString name);
    void showBusy();

    ReferenceCategoryController* m_controller = nullptr;
    ProviderSubscription m_state;
    QLabel* m_title = nullptr;
    QStackedWidget* m_pages = nullptr;
    QVBoxLayout* m_choices = nullptr;
    QWidget* m_choicesContent = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_newCategory = nullptr;
    QPushButton* m_back = nullptr;
    BusyButton* m_create = nullptr;
    std::optional<ReferenceCategoryAdminModel> m_chosen;
    bool m_creating = false;
    bool m_busy = false;
    // Where a press of "Créer" keeps its intent while its outcome is unknown: past this dialog,
    // so that the dialog opened again sends it under the same key.
    UnconfirmedWrites m_writes;
};

} // namespace zantiro

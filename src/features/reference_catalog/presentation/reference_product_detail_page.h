#pragma once

#include "common/widgets/busy_button.h"
#include "core/state/provider_base.h"
#include "features/reference_catalog/data/reference_models.h"
#include "features/reference_catalog/presentation/reference_price_section.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <optional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace zantiro {

class ProviderContainer;
class ReferenceProductDetailController;

// "Référence produit": one product of the catalogue under review. A pending product offers its
// correction, approval and rejection; an approved one its reference prices; a rejected one nothing.
// The form is filled from the first answer only, so what the user typed survives a refresh.
class ReferenceProductDetailPage final : public QWidget {
    Q_OBJECT

public:
    ReferenceProductDetailPage(ProviderContainer& container, qint64 productId, QWidget* parent = nullptr);
    ~ReferenceProductDetailPage() override;

    ReferenceProductDetailController* controller() const { return m_controller; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* brandField() const { return m_brand; }
    QLineEdit* countryField() const { return m_country; }
    // Null while the form is not shown, as the buttons below.
    QLineEdit* categoryField() const { return m_categoryField; }
    BusyButton* saveButton() const { return m_save; }
    QPushButton* approveButton() const { return m_approveButton; }
    QPushButton* rejectButton() const { return m_rejectButton; }
    ReferencePriceSection* priceSection() const { return m_prices; }
    std::optional<ReferenceCategoryAdminModel> pickedCategory() const { return m_picked; }
    bool isSaving() const { return m_saving; }

    void saveCorrection();
    void approve();
    void reject();
    void pickCategory();
    // As a choice in the category picker.
    void setPickedCategory(const ReferenceCategoryAdminModel& category);

private:
    void render();
    void keepFields();
    QWidget* dataView(const ReferenceProductAdminDetailModel& product);
    void addForm(QVBoxLayout* column, const ReferenceProductAdminDetailModel& product);
    void addReadOnly(QVBoxLayout* column, const ReferenceProductAdminDetailModel& product);
    void addContributions(QVBoxLayout* column, const ReferenceProductAdminDetailModel& product);
    void addDecision(QVBoxLayout* column, const ReferenceProductAdminDetailModel& product);
    void addDecisionButtons(QVBoxLayout* column);
    QString categoryText() const;
    void showSaving();
    void setDeciding(bool deciding);
    void handleError(const std::exception_ptr& error);

    ProviderContainer& m_container;
    qint64 m_productId;
    ReferenceProductDetailController* m_controller = nullptr;
    ProviderSubscription m_state;
    QScrollArea* m_scroll = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_brand = nullptr;
    QLineEdit* m_country = nullptr;
    QPointer<QLineEdit> m_categoryField;
    QPointer<BusyButton> m_save;
    QPointer<QPushButton> m_approveButton;
    QPointer<QPushButton> m_rejectButton;
    QPointer<ReferencePriceSection> m_prices;
    std::optional<ReferenceCategoryAdminModel> m_picked;
    std::optional<ReferenceCategorySummaryModel> m_currentCategory;
    bool m_filled = false;
    bool m_saving = false;
    bool m_deciding = false;
};

} // namespace zantiro

#pragma once

#include "common/widgets/day_range_filter_sheet.h"
#include "features/purchase/supplier_payment/domain/supplier_payment_list_rules.h"

#include <QFrame>
#include <QList>

#include <functional>
#include <optional>

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zantiro {

class DayField;

// The search and filter card of the payment list. From 820 pixels wide, and as soon as they all
// fit, it holds in one row the search, the status, both days, "Masquer annulés" and "Reset";
// narrower, the search, "Filtres" and "Reset". The page owns the criteria: the card tells what
// the user changed and shows what the page gives back.
class SupplierPaymentFilterCard : public QFrame {
    Q_OBJECT

public:
    static constexpr int kRowWidth = 820;

    struct Callbacks {
        std::function<void(const QString&)> onKeyword; // every edit of the search
        std::function<void(std::optional<QString>)> onStatus;
        std::function<void(std::optional<QDate>)> onStartDate;
        std::function<void(std::optional<QDate>)> onEndDate;
        std::function<void(bool)> onHideCancelled;
        std::function<void()> onReset;
        std::function<void()> onOpenFilters;
        std::function<QDate()> today;
    };

    explicit SupplierPaymentFilterCard(Callbacks callbacks, QWidget* parent = nullptr);

    // Shows the criteria without telling anyone; the search text is left as typed.
    void showCriteria(const SupplierPaymentCriteria& criteria);
    void setSearchText(const QString& text);
    bool isOneRow() const { return m_oneRow; }
    // What the narrow arrangement needs: the one row never keeps the window from narrowing.
    QSize minimumSizeHint() const override;

    QLineEdit* searchField() const { return m_search; }
    QComboBox* statusDropDown() const { return m_status; }
    DayField* startField() const { return m_start; }
    DayField* endField() const { return m_end; }
    QPushButton* hideCancelledChip() const { return m_hideCancelled; }
    QPushButton* filtersButton() const { return m_filters; }
    QPushButton* resetButton() const { return m_reset; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();
    // The least width the one row takes whole, never less than kRowWidth.
    int oneRowWidth() const;

    Callbacks m_callbacks;
    bool m_oneRow = true;
    QBoxLayout* m_row = nullptr;
    QLineEdit* m_search = nullptr;
    QComboBox* m_status = nullptr;
    DayField* m_start = nullptr;
    DayField* m_end = nullptr;
    QPushButton* m_hideCancelled = nullptr;
    QPushButton* m_filters = nullptr;
    QPushButton* m_reset = nullptr;
};

// The criteria under the card, each with a cross: the keyword, the status, "Du …", "Au …".
QList<QWidget*> supplierPaymentCriterionChips(const SupplierPaymentCriteria& criteria,
    std::function<void(SupplierPaymentCriteria)> onRemove, QWidget* parent);

// "Filtres avancés" of the narrow card: the search, the status and both days on copies of their
// own until "Appliquer", which a start after the end disables. "Reset" clears the sheet only;
// "Fermer" and every other close give nothing.
class SupplierPaymentFiltersSheet : public DayRangeFilterSheet {
    Q_OBJECT

public:
    struct Result {
        QString keyword; // trimmed
        std::optional<QString> status;
        std::optional<QDate> startDate;
        std::optional<QDate> endDate;
    };

    SupplierPaymentFiltersSheet(
        const SupplierPaymentCriteria& current, std::function<QDate()> today, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    QComboBox* statusDropDown() const { return m_status; }
    const std::optional<Result>& result() const { return m_result; }

private:
    QLineEdit* m_search = nullptr;
    QComboBox* m_status = nullptr;
    std::optional<Result> m_result;
};

} // namespace zantiro

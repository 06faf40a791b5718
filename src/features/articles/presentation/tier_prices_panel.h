#pragma once

#include "features/articles/domain/article_pricing.h"
#include "features/articles/public/product_upsert_model.h"

#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class CustomFormTextFieldForm;

// The article's quantity tiers being edited. Each edit replaces the tier at its position by a
// copy; a missing price is computed from the other through the tax factor and follows it, key by
// key, until the user types it. Its subtitle tells the first problem of the list, which blocks
// nothing: the server judges the tiers it receives.
class TierPricesPanel : public QWidget {
    Q_OBJECT

public:
    // `factor` gives the current (1 + FODEC) x (1 + VAT).
    TierPricesPanel(
        QList<TierPriceUpsertModel> tiers, std::function<double()> factor, QWidget* parent = nullptr);

    const QList<TierPriceUpsertModel>& tiers() const { return m_tiers; }
    // After a VAT or FODEC change: every tier's computed or missing price follows the new factor.
    void completeFromRates();

    QToolButton* header() const { return m_header; }
    QLabel* subtitle() const { return m_subtitle; }
    QPushButton* addButton() const { return m_add; }
    // The fields of the row at a position: "min", "max", "ht", "ttc", "priority".
    CustomFormTextFieldForm* rowField(int row, const QString& key) const;
    QCheckBox* rowActive(int row) const;
    QPushButton* rowDelete(int row) const;
    int rowCount() const { return int(m_rows.size()); }

private:
    struct Row {
        QWidget* card = nullptr;
        CustomFormTextFieldForm* min = nullptr;
        CustomFormTextFieldForm* max = nullptr;
        CustomFormTextFieldForm* ht = nullptr;
        CustomFormTextFieldForm* ttc = nullptr;
        CustomFormTextFieldForm* priority = nullptr;
        QCheckBox* active = nullptr;
        QPushButton* remove = nullptr;
    };

    void rebuildRows();
    Row buildRow(int index);
    void change(int index, const TierPriceUpsertModel& tier, const CustomFormTextFieldForm* typing);
    void typePrice(int index, TierPriceSide side, double value, const CustomFormTextFieldForm* typing);
    // Every row shows its tier again, except the field being typed in.
    void refresh(const CustomFormTextFieldForm* typing = nullptr);
    void showMessage();

    QList<TierPriceUpsertModel> m_tiers;
    QList<DerivedTierPrice> m_derived; // beside m_tiers: which price of each tier was computed
    std::function<double()> m_factor;
    QList<Row> m_rows;
    QToolButton* m_header = nullptr;
    QLabel* m_subtitle = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_rowsColumn = nullptr;
    QPushButton* m_add = nullptr;
};

} // namespace zantiro

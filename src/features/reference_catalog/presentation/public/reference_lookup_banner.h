#pragma once

#include "features/reference_catalog/public/reference_lookup_controller.h"

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zantiro {

// What a barcode lookup found, above a product form: nothing when idle or ineligible, a thin bar
// while loading, a short notice when the barcode is unknown or the catalogue unavailable, and a
// card whose button runs `onApply` when the product is known.
class ReferenceLookupBanner : public QWidget {
    Q_OBJECT

public:
    explicit ReferenceLookupBanner(std::function<void()> onApply, QWidget* parent = nullptr);

    void setState(const ReferenceLookupState& state);

    QLabel* notice() const { return m_notice; }
    QWidget* card() const { return m_card; }
    QLabel* productLine() const { return m_product; }
    QLabel* categoryLine() const { return m_category; }
    QPushButton* applyButton() const { return m_apply; }
    QProgressBar* progress() const { return m_progress; }

private:
    std::function<void()> m_onApply;
    QProgressBar* m_progress = nullptr;
    QLabel* m_notice = nullptr;
    QWidget* m_card = nullptr;
    QLabel* m_product = nullptr;
    QLabel* m_category = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace zantiro

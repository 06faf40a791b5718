#pragma once

#include "core/theme/theme_roles.h"

#include "features/manufacturing/public/product_bom.h"

#include <QFrame>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zantiro {

// The bill's head: the finished product (opens the picker; "Effacer" clears it), the version,
// the active switch and the description. The page owns the values; the card shows them.
class ProductBomHeaderCard : public QFrame {
    Q_OBJECT

public:
    static constexpr int kWideRow = 700;

    struct Callbacks {
        std::function<void()> onOpenPicker;
        std::function<void()> onClearProduct;
        std::function<void(bool)> onActiveToggled;
    };

    explicit ProductBomHeaderCard(Callbacks callbacks, QWidget* parent = nullptr);

    void show(const std::optional<BomProductPick>& product, bool active, const QString& status);

    // The header chip's tone of a status, compared upper-cased.
    static Tone statusTone(const QString& status);

    QLineEdit* productField() const { return m_product; }
    QAction* productButton() const { return m_productButton; }
    QLineEdit* versionField() const { return m_version; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    QCheckBox* activeSwitch() const { return m_switch; }
    QLabel* statusChip() const { return m_chip; }
    QLabel* activeLine() const { return m_activeLine; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();

    Callbacks m_callbacks;
    bool m_hasProduct = false;
    std::optional<bool> m_wide;
    QWidget* m_productCell = nullptr;
    QWidget* m_versionCell = nullptr;
    QFrame* m_activeCard = nullptr;
    QWidget* m_fieldsArea = nullptr;
    QLineEdit* m_product = nullptr;
    QAction* m_productButton = nullptr;
    QLineEdit* m_version = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QCheckBox* m_switch = nullptr;
    QLabel* m_chip = nullptr;
    QLabel* m_activeIcon = nullptr;
    QLabel* m_activeLine = nullptr;
};

} // namespace zantiro

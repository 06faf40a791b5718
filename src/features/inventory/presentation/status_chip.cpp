#include "features/inventory/presentation/status_chip.h"

#include "features/inventory/presentation/inventory_texts.h"

namespace zantiro {

StatusChip::StatusChip(
    const QString& status, bool selected, std::function<void(bool selected)> onSelected, QWidget* parent)
    : ChoiceChip(InventoryTexts::statusWord(status), parent)
    , m_status(status)
{
    setObjectName(QStringLiteral("inventoryStatusChip"));
    setChecked(selected);
    connect(this, &QPushButton::clicked, this,
        [onSelected = std::move(onSelected)](bool checked) { onSelected(checked); });
}

} // namespace zantiro

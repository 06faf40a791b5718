/*
 * Makes a ChoiceChip report its new checked flag through a callback.
 */
#include "features/inventory/presentation/status_chip.h"

namespace zantiro {

StatusChip::StatusChip(
    const QString& label, bool selected, std::function<void(bool selected)> onSelected, QWidget* parent)
    : ChoiceChip(label, parent)
{
    setObjectName(QStringLiteral("inventoryStatusChip"));
    // setChecked() does not emit clicked, so the initial state never calls onSelected.
    setChecked(selected);
    connect(this, &QPushButton::clicked, this,
        [onSelected = std::move(onSelected)](bool checked) { onSelected(checked); });
}

} // namespace zantiro

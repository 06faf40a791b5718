/*
 * Arranges up to four ready-made controls of the till in one of two ways, chosen once from the
 * layout mode when the bar is built. Both ways fill the same horizontal row, so the step after the
 * branch serves either.
 */
#include "features/pos/presentation/shell/pos_shell_command_bar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zantiro {

namespace {

constexpr int kCompactRowHeight = 44;

} // namespace

PosShellCommandBar::PosShellCommandBar(const PosLayoutSpec& spec, QWidget* quickAdd, QWidget* modeControl,
    QWidget* clientChip, QWidget* salesControl, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pos-command-bar"));
    setRole(this, Role::surface);
    const bool compact = spec.mode == PosLayoutMode::compact;
    setFixedHeight(compact ? kCompactHeight : kHeight);
    // Created without a parent because its owner differs: the bar itself in the single row, the
    // inner widget in compact, where the column is already the bar's layout.
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    if (compact) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 4, 8, 4);
        column->addWidget(quickAdd);
        auto* second = new QWidget(this);
        second->setObjectName(QStringLiteral("pos-compact-command-row"));
        second->setFixedHeight(kCompactRowHeight);
        second->setLayout(row);
        row->addWidget(modeControl);
        row->addStretch();
        row->addWidget(clientChip);
        column->addWidget(second);
    } else {
        setLayout(row);
        row->setContentsMargins(8, 4, 8, 4);
        row->addWidget(quickAdd, 1);
        row->addWidget(modeControl);
        row->addWidget(clientChip);
    }
    if (salesControl)
        row->addWidget(salesControl);
}

} // namespace zantiro

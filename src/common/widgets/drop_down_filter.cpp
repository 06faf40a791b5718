/*
 * Presents one combo box as a list filter in three forms: an inline bar, a dialog and a chip for
 * the filter in force. The caller builds the combo box and supplies the actions; the bar and the
 * dialog adopt it, lay it out and run those actions. None of them keeps the filter's value, which
 * remains with the caller's callbacks and the combo box.
 */
#include "common/widgets/drop_down_filter.h"

#include "core/theme/app_icons.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace zantiro {

// `filtered` is read only here: the reset button is created or left out for the life of the bar,
// so showing the other state takes a new bar.
DropDownFilterBar::DropDownFilterBar(const QString& caption, QComboBox* dropDown, int width, bool filtered,
    const QString& resetName, std::function<void()> picked, std::function<void()> reset, QWidget* parent)
    : QWidget(parent)
    , m_dropDown(dropDown)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, this);
    row->addWidget(label);
    // Reparenting hands the combo box to the bar, which deletes it with its other children.
    m_dropDown->setParent(this);
    m_dropDown->setFixedWidth(width);
    label->setBuddy(m_dropDown);
    row->addWidget(m_dropDown);
    // activated fires only for a choice made by the user, even of the current entry, so filling
    // the box or setting its index from code does not run `picked`.
    connect(m_dropDown, &QComboBox::activated, this, [picked = std::move(picked)] { picked(); });
    if (filtered) {
        m_reset = new QPushButton(AppIcons::icon(AppIcon::close), QStringLiteral("Réinitialiser"), this);
        m_reset->setObjectName(resetName);
        m_reset->setProperty("variant", QStringLiteral("text"));
        connect(m_reset, &QPushButton::clicked, this, [reset = std::move(reset)] { reset(); });
        row->addWidget(m_reset);
    }
    row->addStretch(1);
}

// Takes over the drop-down as the bar does. `reset` and `apply` must both be callable.
DropDownFilterSheet::DropDownFilterSheet(const QString& name, const QString& caption, QComboBox* dropDown,
    std::function<void()> reset, std::function<void()> apply, QWidget* parent)
    : QDialog(parent)
    , m_dropDown(dropDown)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Filtres"));
    auto* column = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("Filtres"), this);
    column->addWidget(m_title);
    auto* label = new QLabel(caption, this);
    setRole(label, Role::fieldLabel);
    column->addWidget(label);
    m_dropDown->setParent(this);
    label->setBuddy(m_dropDown);
    column->addWidget(m_dropDown);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_reset = new QPushButton(QStringLiteral("Réinitialiser"), this);
    m_reset->setObjectName(name + QStringLiteral("Reset"));
    m_reset->setProperty("variant", QStringLiteral("text"));
    m_apply = new QPushButton(QStringLiteral("Appliquer"), this);
    m_apply->setObjectName(name + QStringLiteral("Apply"));
    m_apply->setDefault(true);
    buttons->addWidget(m_reset);
    buttons->addWidget(m_apply);
    column->addLayout(buttons);
    // The action runs before accept(), because accept() emits finished, the signal on which
    // openFilterSheet() reads the sheet's result. In the other order that result would be read too
    // early.
    connect(m_reset, &QPushButton::clicked, this, [this, reset = std::move(reset)] {
        reset();
        accept();
    });
    // Same order as for the reset: act, then close.
    connect(m_apply, &QPushButton::clicked, this, [this, apply = std::move(apply)] {
        apply();
        accept();
    });
}

QWidget* dropDownFilterChip(
    const QString& name, const QString& text, std::function<void()> clear, QWidget* parent)
{
    auto* chip = new QFrame(parent);
    chip->setObjectName(name);
    chip->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 4, 2);
    auto* label = new QLabel(text, chip);
    label->setObjectName(name + QStringLiteral("Text"));
    row->addWidget(label);
    // An empty `clear` gives a chip that only informs, without a cross.
    if (clear) {
        auto* remove = new QToolButton(chip);
        remove->setObjectName(name + QStringLiteral("Delete"));
        remove->setIcon(AppIcons::icon(AppIcon::close));
        remove->setIconSize(QSize(14, 14));
        remove->setToolTip(QStringLiteral("Effacer"));
        remove->setAutoRaise(true);
        QObject::connect(remove, &QToolButton::clicked, remove, [clear = std::move(clear)] { clear(); });
        row->addWidget(remove);
    }
    return chip;
}

} // namespace zantiro

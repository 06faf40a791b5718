/*
 * Stacks a caption label over the caller's field inside a new container widget and returns that
 * container for the caller to place.
 */
#include "common/widgets/labelled_field.h"

#include "common/widgets/ui_locale.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QLabel>

namespace zantiro {

QWidget* labelledField(const QString& caption, QWidget* field, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* label = new QLabel(caption, box);
    setRole(label, Role::fieldLabel);
    label->setBuddy(field);
    keepAlignedToLayout(label, Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(label);
    // The layout reparents the field to the box, so deleting the box deletes it too.
    column->addWidget(field);
    return box;
}

} // namespace zantiro

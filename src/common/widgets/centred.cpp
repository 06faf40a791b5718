/*
 * Puts the content between two equal stretches in a new parentless holder, which the caller must
 * place or delete.
 */
#include "common/widgets/centred.h"

#include <QVBoxLayout>
#include <QWidget>

namespace zantiro {

QWidget* centred(QWidget* content)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->addStretch();
    column->addWidget(content, 0, Qt::AlignCenter);
    column->addStretch();
    return holder;
}

} // namespace zantiro

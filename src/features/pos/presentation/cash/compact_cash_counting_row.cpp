/*
 * Lays out one payment type's count on two lines for a narrow dialog: glyph, name and expected
 * amount above, counting field and difference below. The labels are built here, while the field
 * comes from the caller and is moved into the row.
 */
#include "features/pos/presentation/cash/compact_cash_counting_row.h"

#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace zantiro {

CompactCashCountingRow::CompactCashCountingRow(const Options& options, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    auto* first = new QHBoxLayout;
    auto* glyph = new QLabel(this);
    glyph->setPixmap(MaterialIcons::icon(options.icon, AppTheme::colors().textSecondary).pixmap(20, 20));
    first->addWidget(glyph);
    auto* label = new QLabel(this);
    setRole(label, Role::emphasis);
    // The cut is made once, with the label's font as it is now, so the role is set first; the
    // tooltip keeps the whole name.
    label->setText(label->fontMetrics().elidedText(options.label, Qt::ElideRight, 180));
    label->setToolTip(options.label);
    first->addWidget(label, 1);
    first->addWidget(new QLabel(QStringLiteral("Attendu ") + options.expectedText, this));
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    options.field->setParent(this);
    options.field->setPlaceholderText(QStringLiteral("Compté"));
    // Qt hides a widget when its parent changes, so without this call the field would stay
    // invisible.
    options.field->show();
    second->addWidget(options.field, 1);
    auto* difference = new QLabel(QStringLiteral("Écart ") + options.differenceText, this);
    difference->setObjectName(QStringLiteral("difference"));
    setRole(difference, Role::strong);
    setTone(difference, options.differenceTone);
    second->addWidget(difference);
    column->addLayout(second);
}

} // namespace zantiro

#pragma once

#include "core/theme/theme_roles.h"

#include "common/dates/day_text.h"

#include <QBoxLayout>
#include <QDate>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <optional>

namespace zantiro {

// The days the date pickers of the real-estate forms offer.
inline const QDate kFirstDay(2000, 1, 1);
inline const QDate kLastDay(2100, 1, 1);

// The text without its surrounding blanks; none when nothing is left.
inline std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// dd/MM/yyyy; "Non définie" when unset.
inline QString dayTextOrUndefined(const std::optional<QDate>& day)
{
    return day ? DayText::slashed(*day) : QStringLiteral("Non définie");
}

// The field under its caption in the theme's field-label look, 4 apart; the caption's buddy is the
// field, and both are children of the returned box.
inline QWidget* labelledFormField(const QString& caption, QWidget* field, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* label = new QLabel(caption, box);
    setRole(label, Role::fieldLabel);
    label->setBuddy(field);
    field->setParent(box);
    column->addWidget(label);
    column->addWidget(field);
    return box;
}

} // namespace zantiro

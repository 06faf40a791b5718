#pragma once

#include "core/theme/app_icons.h"
#include "core/theme/theme_roles.h"

#include <QColor>
#include <QString>

#include <optional>

class QFrame;
class QLabel;
class QWidget;

namespace zantiro::payment_parts {

// The small pieces the supplier-payment editor's views share.

QString amount3(double value); // rounded to 3 decimals, with a point
QString dinars(double value); // the same and " DT"
// The payment type's French name from its code.
QString typeLabel(const std::optional<QString>& code);
// "Ligne Espèces — 12.000 DT"
QString lineHeading(const QString& type, double amount);

// The first tone that holds, else neutral.
Tone toneFor(bool danger, bool warning, bool success);
// A rounded pill in its tone: the label, ": ", the value to 3 decimals and the unit.
QLabel* infoChip(const QString& label, double value, Tone tone, QWidget* parent,
    const QString& unit = QStringLiteral("DT"));
QLabel* miniChip(const QString& text, QWidget* parent);
QFrame* card(QWidget* parent, const QString& name);
QLabel* wrapped(const QString& text, QWidget* parent);
// A row of an icon and a text.
QWidget* iconRow(AppIcon glyph, const QColor& color, const QString& text, QWidget* parent);
// Every text shown under `widget`, in creation order, one per line.
QString textsUnder(const QWidget* widget);

} // namespace zantiro::payment_parts

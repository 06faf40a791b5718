/*
 * Builds the labels, notes field, buttons and divider for the cash dialogs, each a heap-allocated
 * widget that the caller places.
 */
#include "features/pos/presentation/cash/cash_dialog_parts.h"

#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zantiro {

QLabel* mutedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setRole(label, Role::muted);
    label->setWordWrap(true);
    return label;
}

// The height is worked out once from the font at creation: a line spacing of 17 gives 17 * 2 + 16
// = 50 pixels. A later font change does not resize the field.
QPlainTextEdit* twoLineNotes(const QString& hint, QWidget* parent)
{
    auto* notes = new QPlainTextEdit(parent);
    notes->setPlaceholderText(hint);
    // Tab moves on to the next field instead of typing a tab into the notes.
    notes->setTabChangesFocus(true);
    const int line = QFontMetrics(notes->font()).lineSpacing();
    notes->setFixedHeight(line * 2 + 16);
    return notes;
}

// Created without a parent, so the caller must hand it to a layout or owner. Auto-default is off
// so that Enter in a dialog does not press it.
QPushButton* textButton(const QString& text, const QString& key)
{
    auto* button = new QPushButton(text);
    button->setObjectName(key);
    button->setAutoDefault(false);
    button->setFlat(true);
    return button;
}

QPushButton* filledButton(const QString& text, const QString& key, const QString& icon)
{
    auto* button = new QPushButton(MaterialIcons::icon(icon, AppTheme::colors().onPrimary), text);
    button->setObjectName(key);
    button->setAutoDefault(false); // the theme's plain button is the filled one
    return button;
}

QFrame* cashDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    return line;
}

} // namespace zantiro

/*
 * Small factories for the labels, inputs, buttons and icons of a settings page, so that they look
 * alike. Nothing here gives a returned widget a parent: the caller owns it until it is put in a
 * layout or under another widget.
 */
#include "features/pos/settings/presentation/settings_fields.h"

#include "common/money/text_input_formatters.h"
#include "common/widgets/formatter_validator.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zantiro::settings_fields {

QLabel* sectionTitle(const QString& text)
{
    auto* label = new QLabel(text);
    AppTheme::applyTextStyle(label, TextStyle::titleMedium);
    return label;
}

QWidget* labelled(const QString& label, QWidget* field, const QString& hint)
{
    // Adding the field to this layout makes the box its parent, so the field is deleted with the
    // box and is not to be placed elsewhere by the caller.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new QLabel(label));
    column->addWidget(field);
    if (!hint.isEmpty()) {
        auto* line = new QLabel(hint);
        AppTheme::applyTextStyle(line, TextStyle::subtitle);
        column->addWidget(line);
    }
    return box;
}

QLineEdit* lineEdit(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1StringView(name));
    return edit;
}

QLineEdit* digitsField(const char* name)
{
    QLineEdit* edit = lineEdit(name);
    // The hint only tells an on-screen keyboard which keys to show; it is the formatter attached
    // next that acts on what a physical keyboard types.
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    FormatterValidator::attach(
        edit, { std::make_shared<CharacterFilterFormatter>(QStringLiteral("0123456789")) });
    return edit;
}

QPushButton* button(const QString& text, const QIcon& icon, const char* name)
{
    auto* b = new QPushButton(icon, text);
    b->setObjectName(QLatin1StringView(name));
    return b;
}

QIcon material(const char* name)
{
    return MaterialIcons::icon(QLatin1StringView(name), AppTheme::colors().primary);
}

} // namespace zantiro::settings_fields

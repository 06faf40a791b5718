#include "features/pos/presentation/payment/payment_sheet_parts.h"

#include "core/theme/app_theme.h"
#include "features/pos/presentation/cart/cart_style.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zantiro::payment_parts {

using cart_style::css;

QLabel* label(const QString& text, QWidget* parent, const QString& style, const QString& name)
{
    auto* l = new QLabel(text, parent);
    if (!style.isEmpty())
        l->setStyleSheet(style);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QPushButton* button(const QString& text, const QString& name, QWidget* parent, const QString& style)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (!style.isEmpty())
        b->setStyleSheet(style);
    b->setMinimumHeight(44);
    return b;
}

QPushButton* themeButton(const QString& text, const QString& name, QWidget* parent, const char* variant)
{
    QPushButton* b = button(text, name, parent);
    b->setProperty("variant", QString::fromLatin1(variant));
    return b;
}

QString filled(const QColor& background, const QColor& text)
{
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; "
                          "font-weight: 600; padding: 8px 12px; } QPushButton:disabled { background: %3; "
                          "color: %4; }")
        .arg(css(background), css(text), css(AppTheme::colors().divider), css(AppTheme::colors().disabled));
}

QWidget* figure(const QString& caption, QLabel*& value, const QString& name, QWidget* parent, int size)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(label(caption, box,
        QStringLiteral("font-size: 12px; color: %1;").arg(css(AppTheme::colors().textSecondary))));
    value = label(QString(), box, QStringLiteral("font-size: %1px; font-weight: 800;").arg(size), name);
    column->addWidget(value);
    return box;
}

} // namespace zantiro::payment_parts

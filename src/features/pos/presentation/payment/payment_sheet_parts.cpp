/*
 * Small factories for the payment sheet's labels, buttons and captioned figures. The specialised
 * ones build on the plain ones: the sized label styles a plain label, both button variants start
 * from the plain button, and a figure stacks two labels. Each widget is created under the parent
 * it is given, which then owns it.
 */
#include "features/pos/presentation/payment/payment_sheet_parts.h"

#include "core/theme/app_theme.h"
#include "features/pos/presentation/cart/cart_style.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zantiro::payment_parts {

QLabel* label(const QString& text, QWidget* parent, const QString& name)
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QLabel* sizedLabel(const QString& text, int pixelSize, int weight, QWidget* parent, const QString& name)
{
    QLabel* l = label(text, parent, name);
    cart_style::setText(l, pixelSize, weight, AppTheme::colors().textPrimary);
    return l;
}

QPushButton* button(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter could then
    // press it.
    b->setAutoDefault(false);
    b->setMinimumHeight(44);
    return b;
}

QPushButton* themeButton(const QString& text, const QString& name, QWidget* parent, const char* variant)
{
    QPushButton* b = button(text, name, parent);
    b->setProperty("variant", QString::fromLatin1(variant));
    return b;
}

QPushButton* printButton(const QString& text, QWidget* parent)
{
    // In the secondary colour, not the theme's brand one (drawn by its name).
    return button(text, QStringLiteral("pos-payment-validate-print"), parent);
}

QWidget* figure(const QString& caption, QLabel*& value, const QString& name, QWidget* parent, int size)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* title = label(caption, box);
    cart_style::setText(title, 12, 400, AppTheme::colors().textSecondary);
    column->addWidget(title);
    // The caller gets this label through the reference, still empty, to fill in later. The box
    // owns it, so the pointer is good only as long as the figure lives.
    value = sizedLabel(QString(), size, 800, box, name);
    column->addWidget(value);
    return box;
}

} // namespace zantiro::payment_parts

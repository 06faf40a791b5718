#include "support/snackbar_probe.h"

#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace zantiro::test {

QString shownSnackbar(QWidget* anyWidget)
{
    SnackbarHost* host = SnackbarHost::of(anyWidget);
    return host && host->current() ? host->current()->message() : QString();
}

namespace {

// Where the widget shows, in global coordinates: its rectangle cut by every widget it lies in.
QRect seenRect(const QWidget* widget, const QWidget* root)
{
    QRect seen(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    for (const QWidget* up = widget->parentWidget(); up && seen.isValid(); up = up->parentWidget()) {
        seen &= QRect(up->mapToGlobal(QPoint(0, 0)), up->size());
        if (up == root)
            break;
    }
    return seen;
}

QString wordsOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().isEmpty() ? button->toolTip() : button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    return widget->objectName();
}

} // namespace

QStringList coveredBySnackbar(QWidget* anyWidget)
{
    SnackbarHost* host = SnackbarHost::of(anyWidget);
    Snackbar* bar = host ? host->current() : nullptr;
    if (!bar || !bar->isVisible())
        return { QStringLiteral("<no message shown>") };
    const QRect message
        = bar->isWindow() ? bar->frameGeometry() : QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    QWidget* root = host->dialogAbove() ? host->dialogAbove() : bar->window();
    QStringList covered;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(widget);
        const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget)
            || qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)
            || qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)
            || (label && !label->text().trimmed().isEmpty());
        if (!control || widget == bar || bar->isAncestorOf(widget) || widget->window() != root
            || !widget->isVisible())
            continue;
        const QRect seen = seenRect(widget, root);
        if (seen.isValid() && seen.intersects(message))
            covered.append(QStringLiteral("%1 \"%2\" %3,%4 %5x%6")
                               .arg(QString::fromLatin1(widget->metaObject()->className()), wordsOf(widget))
                               .arg(seen.x())
                               .arg(seen.y())
                               .arg(seen.width())
                               .arg(seen.height()));
    }
    return covered;
}

} // namespace zantiro::test

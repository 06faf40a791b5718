/*
 * Filters the whole application's events to keep label and tooltip texts from being read as
 * markup. A label is switched to plain text when it is polished; a tooltip request is answered
 * here, with the text escaped, only when that text looks like markup, and is otherwise left to Qt.
 */
#include "core/ui/plain_texts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QTextDocument>
#include <QToolTip>

namespace zantiro {

namespace {

class PlainTexts final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            auto* label = qobject_cast<QLabel*>(watched);
            // The tooltip's own label is left as it is: its texts come through the filter below.
            if (label && label->textFormat() == Qt::AutoText && !label->inherits("QTipLabel"))
                label->setTextFormat(Qt::PlainText);
        } else if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
            return showPlain(static_cast<QWidget*>(watched), static_cast<QHelpEvent*>(event));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool showPlain(QWidget* widget, const QHelpEvent* help)
    {
        QString text = widget->toolTip();
        QRect area;
        auto* view
            = widget->parentWidget() ? qobject_cast<QAbstractItemView*>(widget->parentWidget()) : nullptr;
        // An item view's tooltip event arrives at its viewport, so the text comes from the item
        // under the mouse, and that item's rectangle bounds the tip.
        if (view && view->viewport() == widget) {
            const QModelIndex index = view->indexAt(help->pos());
            text = index.data(Qt::ToolTipRole).toString();
            area = view->visualRect(index);
        }
        if (text.isEmpty() || !Qt::mightBeRichText(text) || widget->property("richToolTip").toBool()
            || (view && view->property("richToolTip").toBool()))
            return false;
        QToolTip::showText(help->globalPos(), plainToolTip(text), widget, area, widget->toolTipDuration());
        // Taking the event keeps Qt from showing the unescaped text as well.
        return true;
    }
};

} // namespace

void installPlainTexts(QApplication& app)
{
    // Null again once the application, its parent, has deleted the filter.
    static QPointer<PlainTexts> installed;
    if (installed)
        return;
    installed = new PlainTexts(&app);
    app.installEventFilter(installed);
}

QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // The paragraph makes the tip rich text on purpose, so the escapes are drawn as the characters
    // they stand for; pre-wrap keeps line breaks and still wraps long lines.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped()
        + QStringLiteral("</p>");
}

} // namespace zantiro

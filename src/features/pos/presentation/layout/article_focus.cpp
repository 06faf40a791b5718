#include "features/pos/presentation/layout/article_focus.h"

#include <QPointer>
#include <QWidget>

namespace zantiro {

namespace {
// Lives as long as the program; a destroyed field clears it by itself.
QPointer<QWidget>& node()
{
    static QPointer<QWidget> field;
    return field;
}
} // namespace

void ArticleFocus::attach(QWidget* field) { node() = field; }

QWidget* ArticleFocus::field() { return node(); }

bool ArticleFocus::focusArticleField()
{
    QWidget* field = node();
    if (!field || field->focusPolicy() == Qt::NoFocus || !field->isEnabled() || !field->isVisible())
        return false;
    field->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace zantiro

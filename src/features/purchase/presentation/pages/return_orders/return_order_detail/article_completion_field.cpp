/*
 * Suggests articles while the user types and reports the one chosen. Each edit goes through
 * search(), which asks the controller, and showOptions() stores the answer and opens the popup.
 * The popup's rows and m_options share one order, so a row number is enough to find the article.
 */
#include "features/purchase/presentation/pages/return_orders/return_order_detail/article_completion_field.h"

#include "features/articles/public/article_controller.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStringListModel>

namespace zantiro {

ArticleCompletionField::ArticleCompletionField(ArticleController& articles, QWidget* parent)
    : QLineEdit(parent)
    , m_articles(articles)
    , m_model(new QStringListModel(this))
{
    // Not set as the field's own completer: it shows the server's answer, never filters it.
    m_completer = new QCompleter(m_model, this);
    m_completer->setWidget(this);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setMaxVisibleItems(kOptions);
    m_completer->popup()->setObjectName(QStringLiteral("articleCompletionList"));
    // With unfiltered completion the row activated is also the row in m_options.
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
        [this](const QModelIndex& index) { chooseOption(index.row()); });
    // textEdited ignores setText(), so filling in a chosen label starts no search.
    connect(this, &QLineEdit::textEdited, this, &ArticleCompletionField::search);
}

QString ArticleCompletionField::label(const Article& article)
{
    return article.reference + QStringLiteral(" - ") + article.name;
}

QStringList ArticleCompletionField::optionLabels() const
{
    return optionsShown() ? m_model->stringList() : QStringList();
}

bool ArticleCompletionField::optionsShown() const { return m_completer->popup()->isVisible(); }

void ArticleCompletionField::chooseOption(int row)
{
    if (row < 0 || row >= m_options.size())
        return;
    // A copy, because a slot of articleChosen could lead to m_options being replaced.
    const Article chosen = m_options.at(row);
    m_completer->popup()->hide();
    setText(label(chosen));
    m_asked = text().trimmed();
    emit articleChosen(chosen);
}

void ArticleCompletionField::search(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Typing a space after "vis" leaves the trimmed text unchanged and asks nothing.
    if (trimmed == m_asked)
        return;
    m_asked = trimmed;
    if (trimmed.isEmpty()) {
        // Keeps a late answer from reopening the list under an emptied field.
        m_search.cancel();
        showOptions({});
        return;
    }
    m_search.start(
        this, m_articles.searchByReferenceOrName(trimmed, kOptions),
        [this](const PaginatedResponse<Article>& page) { showOptions(page.content.mid(0, kOptions)); },
        [this](const std::exception_ptr&) { showOptions({}); });
}

void ArticleCompletionField::showOptions(QList<Article> found)
{
    m_options = std::move(found);
    QStringList labels;
    for (const Article& article : std::as_const(m_options))
        labels.append(label(article));
    m_model->setStringList(labels);
    // An answer may arrive after the user has left the field; it must not open a popup then.
    if (m_options.isEmpty() || !hasFocus()) {
        m_completer->popup()->hide();
        return;
    }
    // Under the field from its start side, whatever the field's width.
    const int x = layoutDirection() == Qt::RightToLeft ? width() - kListWidth : 0;
    // Right to left, a field 300 wide gives x = 300 - 480 = -180, so the right edges line up.
    m_completer->complete(QRect(x, 0, kListWidth, height()));
}

} // namespace zantiro

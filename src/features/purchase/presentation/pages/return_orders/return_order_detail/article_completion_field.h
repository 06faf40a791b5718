#pragma once

#include "core/async/widget_task.h"
#include "features/articles/public/article.h"

#include <QLineEdit>
#include <QList>

class QCompleter;
class QStringListModel;

namespace zantiro {

class ArticleController;

// The article of a return line: a text field whose options, at most 10 products matching the
// trimmed text, are asked at each change of it and listed under it. Only the answer for the
// latest text is shown; choosing an option reports the product.
class ArticleCompletionField final : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int kOptions = 10;
    static constexpr int kListWidth = 480;

    ArticleCompletionField(ArticleController& articles, QWidget* parent = nullptr);

    // The reference, " - " and the name.
    static QString label(const Article& article);

    // The options shown, in order; empty while none are.
    QStringList optionLabels() const;
    bool optionsShown() const;
    // What choosing the option does; one that does not exist does nothing.
    void chooseOption(int row);

signals:
    void articleChosen(const Article& article);

private:
    void search(const QString& text);
    void showOptions(QList<Article> found);

    ArticleController& m_articles;
    QCompleter* m_completer = nullptr;
    QStringListModel* m_model = nullptr;
    QList<Article> m_options;
    QString m_asked;
    LatestAnswer m_search;
};

} // namespace zantiro

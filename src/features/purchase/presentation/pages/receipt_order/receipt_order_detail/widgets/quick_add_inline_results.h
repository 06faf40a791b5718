#pragma once

#include "features/articles/public/article.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <optional>

class QIcon;
class QLabel;
class QListWidget;
class QStackedLayout;

namespace zantiro {

class CircularProgressIndicator;

// The results box of the compact line entry: a progress indicator, the hint, an error, "Aucun
// résultat." or the list of articles found, each with its code, the chosen one checked.
class QuickAddInlineResults final : public QFrame {
    Q_OBJECT

public:
    struct State {
        bool loading = false;
        QString query; // the last query; blank shows the hint
        std::optional<QString> error; // shown instead of the list
        QList<Article> results;
        std::optional<qint64> selectedId; // the article chosen, checked in the list
    };

    explicit QuickAddInlineResults(QWidget* parent = nullptr);

    void display(const State& state);
    // The text shown instead of the list; empty while the list or the progress shows.
    QString message() const;
    bool isLoading() const;
    QListWidget* list() const { return m_list; }
    // A row's title: reference and name without the empty ones, " - " between, "—" for none.
    static QString titleOf(const Article& article);

signals:
    void rowTapped(int row);

private:
    void showMessage(const QIcon& icon, const QString& text);

    QStackedLayout* m_stack = nullptr;
    CircularProgressIndicator* m_progress = nullptr;
    QWidget* m_messagePage = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_message = nullptr;
    QListWidget* m_list = nullptr;
};

} // namespace zantiro

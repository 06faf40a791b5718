#pragma once

#include "core/network/completion.h"
#include "features/articles/public/article.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace zantiro::test {

// An article search whose answers the test gives, one call at a time and in any order.
struct ScriptedSearch {
    struct Call {
        QString query;
        QList<Article> answer;
        Completion done;
    };
    QList<std::shared_ptr<Call>> calls;

    std::function<QCoro::Task<QList<Article>>(QString)> function()
    {
        return [this](QString query) {
            auto call = std::make_shared<Call>();
            call->query = std::move(query);
            calls.append(call);
            return wait(call);
        };
    }
    QStringList queries() const
    {
        QStringList asked;
        for (const std::shared_ptr<Call>& call : calls)
            asked.append(call->query);
        return asked;
    }
    void answer(qsizetype index, QList<Article> articles)
    {
        calls[index]->answer = std::move(articles);
        calls[index]->done.complete();
    }
    // Every call still waiting ends with no article, so no coroutine outlives the test.
    ~ScriptedSearch()
    {
        for (const std::shared_ptr<Call>& call : calls)
            call->done.complete();
    }

private:
    static QCoro::Task<QList<Article>> wait(std::shared_ptr<Call> call)
    {
        co_await call->done.wait();
        co_return call->answer;
    }
};

inline Article article(
    qint64 id, const QString& name, std::optional<double> price = std::nullopt, const QString& reference = {})
{
    Article a;
    a.id = id;
    a.name = name;
    a.reference = reference;
    a.sellingPriceTtc = price;
    return a;
}

} // namespace zantiro::test

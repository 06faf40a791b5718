#pragma once

#include "features/articles/public/article.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

namespace zantiro {

class ArticleController;

// How the documents' keyboard line entries (sale, quotation, purchase) find the article a text
// names and read its details. QuickAddEntry drops an answer that comes after a reset.
namespace QuickAddLookup {

// After a pause in the article field: a code is looked up, a name opens the pick sheet.
constexpr std::chrono::milliseconds kCodeDelay { 120 };
constexpr std::chrono::milliseconds kPickDelay { 180 };
// A second add within this gap of the first is a double press.
constexpr std::chrono::milliseconds kAddGap { 200 };
constexpr int kCodeSearchSize = 20;

enum class Pause { nothing, lookUpCode, openPick };
// What a pause after typing `typed` does: nothing for a blank text.
Pause afterPause(const QString& typed);

// The article a scanned or typed code names: the first one whose code, then whose reference, is
// exactly the code, else the first found; none when nothing is found. A failed search throws.
QCoro::Task<std::optional<Article>> articleOfCode(ArticleController* articles, QString code);
// The first article a search for `query` finds; none when nothing is found. A failed search throws.
QCoro::Task<std::optional<Article>> firstFound(ArticleController* articles, QString query);
// The article's details (prices, rates); none without an id or when they could not be read.
QCoro::Task<std::optional<Article>> detailsOf(ArticleController* articles, Article article);

} // namespace QuickAddLookup

} // namespace zantiro

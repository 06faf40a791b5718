#pragma once

namespace zantiro::standin {

class ArticleBook;

// The demo articles the sale editor is tried with: "ABC-123456", a code that reads as a scan, sold
// 11.900 including a VAT of 19 % (10.000 before tax). It takes the place of one demo article, so
// the catalogue keeps its size.
void seedSaleEditorArticles(ArticleBook& book);

} // namespace zantiro::standin

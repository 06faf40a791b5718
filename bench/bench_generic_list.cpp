// The list page's cost of showing 50 records in each layout, each measured to a painted frame:
// opening a new page whose first answer holds 50 records (every widget built), a reload and a page
// change (rows refilled). Paging must fit in one 16 ms frame.
#include "common/paging/scripted_pages.h"

#include "common/widgets/generic_list/generic_list_page.h"
#include "common/widgets/ui_locale.h"
#include "core/platform/clock.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QTest>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zantiro;

namespace {

struct Article {
    int id = 0;
    QString reference;
    QString label;
    QString family;
    QString price;
    QString stock;
};

QList<Article> makeArticles(int count)
{
    QList<Article> articles;
    for (int i = 1; i <= count; ++i)
        articles.append(Article { i, QStringLiteral("ART-%1").arg(i, 5, 10, QLatin1Char('0')),
            QStringLiteral("Article de démonstration numéro %1").arg(i), QStringLiteral("Famille %1").arg(i % 7),
            QStringLiteral("%1,250").arg(i * 3), QString::number(i * 11) });
    return articles;
}

// A list page of 1000 articles, 50 per page, with edit and delete on every row.
struct Page {
    ManualScheduler time;
    test::ScriptedPages<Article> pages;
    QList<Article> all = makeArticles(1000);
    std::unique_ptr<GenericListPage<Article>> list;

    // firstSize: the records of the first answer, whatever the page asks.
    explicit Page(int width, int firstSize = 0)
    {
        pages.answerAtOnce = [this, firstSize](int page, int size, const QString&) {
            return test::slicePage(all, page, pages.calls.size() == 1 && firstSize > 0 ? firstSize : size);
        };
        GenericListPage<Article>::Params p;
        p.title = QStringLiteral("Articles");
        p.columns = { "Référence", "Désignation", "Famille", "Prix", "Stock" };
        p.rowCells = [](const Article& a) {
            return QList<GenericListCell> { a.reference, a.label, a.family, a.price, a.stock };
        };
        p.searchPage = [this](int page, int size, QString query) { return pages.load(page, size, query); };
        p.onEdit = [](const Article&) { };
        p.onDelete = [](const Article&) { };
        p.onAdd = [] { };
        p.scheduler = &time;
        p.clock = &time;
        list = std::make_unique<GenericListPage<Article>>(std::move(p));
        list->resize(width, 800);
        list->show();
        if (firstSize == 0)
            QTest::keyClick(list->findChild<QComboBox*>("generic_list_page_size"), Qt::Key_End); // 50
        settle();
    }
    // One frame: the layout, a paint of the whole page into its window, and the deletion of
    // the controls replaced.
    void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        list->repaint();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

void open(benchmark::State& state, int width)
{
    for (auto _ : state) {
        Page page(width, 50);
        benchmark::DoNotOptimize(page.list->shownLayout());
        state.PauseTiming(); // the page's destruction is not part of opening it
        page.list.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void fill(benchmark::State& state, int width)
{
    Page page(width);
    int key = 0;
    for (auto _ : state) {
        page.list->setReloadKey(++key);
        page.settle();
    }
    state.counters["rows"] = double(page.list->shownLayout()->rowWidgets().size());
}

void switchPage(benchmark::State& state, int width)
{
    Page page(width);
    auto* next = page.list->findChild<QToolButton*>("generic_list_next");
    auto* previous = page.list->findChild<QToolButton*>("generic_list_previous");
    bool forward = true;
    for (auto _ : state) {
        QTest::mouseClick(forward ? next : previous, Qt::LeftButton);
        page.settle();
        forward = !forward;
    }
    state.counters["rows"] = double(page.list->shownLayout()->rowWidgets().size());
}

} // namespace

BENCHMARK_CAPTURE(open, table, 1280)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open, medium, 900)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(open, cards, 420)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill, table, 1280)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill, medium, 900)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill, cards, 420)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(switchPage, table, 1280)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(switchPage, medium, 900)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(switchPage, cards, 420)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::apply(app);
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

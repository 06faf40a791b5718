// The list page's cost of showing records, each measured to a painted frame: opening a new page
// whose first answer holds 50 records, a reload and a page change of 50 rows in each layout (the
// table's page change has a goal of 5 ms), and a first answer of 1 000 to 100 000 records (time
// to the first frame, the bytes it keeps and its peak, the row widgets made).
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

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

// Every allocation counted, so a benchmark can say what the list keeps and its peak.
namespace {
// What the allocator gave a block, asked again when it is freed: glibc and the Windows C runtime
// each say it their own way; elsewhere the counts stay at zero.
std::size_t usableSize(void* block)
{
#if defined(__GLIBC__)
    return malloc_usable_size(block);
#elif defined(_WIN32)
    return _msize(block);
#else
    (void)block;
    return 0;
#endif
}

std::atomic<long long> liveBytes { 0 };
std::atomic<long long> peakBytes { 0 };

void* counted(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    const long long now = liveBytes += (long long)usableSize(block);
    long long peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) { }
    return block;
}

void uncounted(void* block) noexcept
{
    if (!block)
        return;
    liveBytes -= (long long)usableSize(block);
    std::free(block);
}
} // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void operator delete(void* block) noexcept { uncounted(block); }
void operator delete[](void* block) noexcept { uncounted(block); }
void operator delete(void* block, std::size_t) noexcept { uncounted(block); }
void operator delete[](void* block, std::size_t) noexcept { uncounted(block); }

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
            QStringLiteral("Article de démonstration numéro %1").arg(i),
            QStringLiteral("Famille %1").arg(i % 7), QStringLiteral("%1,250").arg(i * 3),
            QString::number(i * 11) });
    return articles;
}

// A list page of articles (1000 unless given), 50 per page, with edit and delete on every row.
struct Page {
    ManualScheduler time;
    test::ScriptedPages<Article> pages;
    QList<Article> all;
    std::unique_ptr<GenericListPage<Article>> list;

    // firstSize: the records of the first answer, whatever the page asks.
    explicit Page(int width, int firstSize = 0, QList<Article> articles = makeArticles(1000))
        : all(std::move(articles))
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
        p.onEdit = [](const Article&) {};
        p.onDelete = [](const Article&) {};
        p.onAdd = [] {};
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

int rowWidgets(const Page& page) { return int(page.list->findChildren<QWidget*>("generic_list_row").size()); }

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
    state.counters["rows"] = double(page.list->visibleRecordCount());
    state.counters["rowWidgets"] = double(rowWidgets(page));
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
    state.counters["rows"] = double(page.list->visibleRecordCount());
    state.counters["rowWidgets"] = double(rowWidgets(page));
}

// A first answer of state.range(0) records in the table, to its first painted frame.
void manyRecords(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QList<Article> articles = makeArticles(count);
    long long kept = 0;
    long long peak = 0;
    int widgets = 0;
    for (auto _ : state) {
        const long long before = liveBytes;
        peakBytes = before;
        auto page = std::make_unique<Page>(1280, count, articles);
        benchmark::DoNotOptimize(page->list->visibleRecordCount());
        state.PauseTiming();
        kept = liveBytes - before;
        peak = peakBytes - before;
        widgets = rowWidgets(*page);
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["keptMB"] = double(kept) / (1024.0 * 1024.0);
    state.counters["peakMB"] = double(peak) / (1024.0 * 1024.0);
    state.counters["rowWidgets"] = widgets;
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
BENCHMARK(manyRecords)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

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

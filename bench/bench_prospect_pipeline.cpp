// A keystroke in the prospect pipeline's search until the frame is painted: the whole list
// filtered again, the figures recomputed and the view rebound, over 2,000 prospects against 50,
// in the table and on the board. Printed in milliseconds and as the ratio of the two sizes.
#include "core/state/provider_container.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/prospects/real_estate_prospects_page.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "widget_bench.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace zantiro;

namespace {

QJsonArray prospects(int count)
{
    const char* const statuses[] = { "NEW", "CONTACTED", "VISIT_SCHEDULED", "NEGOTIATION", "WON", "LOST" };
    QJsonArray out;
    // Read once, so the rows agree even across midnight; follow-ups then run from 5 days ago to 9
    // days ahead (row 7: 7 % 15 - 5 = 2 days ahead).
    const QDate today = QDate::currentDate();
    for (int i = 0; i < count; ++i)
        out.append(QJsonObject {
            { QStringLiteral("id"), i + 1 },
            { QStringLiteral("fullName"), QStringLiteral("Prospect %1 Demo").arg(i) },
            { QStringLiteral("phone"), QStringLiteral("+216 20 %1").arg(100000 + i) },
            { QStringLiteral("email"), QStringLiteral("p%1@exemple.tn").arg(i) },
            { QStringLiteral("status"), QString::fromLatin1(statuses[i % 6]) },
            { QStringLiteral("assignedTo"), QStringLiteral("Vente %1").arg(i % 7) },
            { QStringLiteral("source"), QStringLiteral("SOURCE_%1").arg(i % 5) },
            { QStringLiteral("interestedProjectId"), 1 },
            { QStringLiteral("interestedProjectName"), QStringLiteral("Résidence Les Jasmins") },
            { QStringLiteral("nextFollowUpDate"), today.addDays(i % 15 - 5).toString(Qt::ISODate) },
            { QStringLiteral("active"), true },
        });
    return out;
}

struct Fixture {
    test::AppFixture f;
    Fixture() { f.storeDemoAdminToken(); }
};

Fixture* g_fixture = nullptr;

// The page over `count` prospects, in a view mode, at a desktop size.
struct Pipeline {
    std::unique_ptr<RealEstateProspectsPage> page;
    QLineEdit* search = nullptr;

    Pipeline(int count, RealEstateProspectsPage::ViewMode mode)
    {
        g_fixture->f.server.answerWith("GET", QStringLiteral("/api/real-estate/prospects"),
            standin::Answer::json(200, prospects(count)));
        RealEstateProspectController* controller
            = g_fixture->f.container->notifier(realEstateProspectControllerProvider);
        test::awaitTask(controller->loadPage());
        page = std::make_unique<RealEstateProspectsPage>(*g_fixture->f.container);
        page->resize(1366, 768);
        page->show();
        // The view appears only after events have run, and the mode is set on the page after that.
        // WaitForMoreEvents sleeps between events instead of spinning.
        while (!page->view())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        page->setViewMode(mode);
        search = page->findChild<QLineEdit*>(QStringLiteral("prospect_search"));
        // Drains what the mode change queued, so the first key does not pay for it.
        QCoreApplication::processEvents();
    }

    // A null `text` sends `key` itself; otherwise the character is typed and `key` is ignored.
    // Only Latin-1 characters pass through toLatin1().
    double key(Qt::Key key, QChar text = {})
    {
        const auto start = std::chrono::steady_clock::now();
        if (text.isNull())
            QTest::keyClick(search, key);
        else
            QTest::keyClick(search, text.toLatin1());
        // repaint() paints at once, where update() would leave the frame for a later event,
        // outside the measure.
        page->repaint();
        return bench::msSince(start);
    }

    // "demo" typed then erased: eight keystrokes, the list kept whole by every one.
    double typing()
    {
        double total = 0;
        for (const QChar c : QStringLiteral("demo"))
            total += key(Qt::Key_unknown, c);
        for (int i = 0; i < 4; ++i)
            total += key(Qt::Key_Backspace);
        return total / 8;
    }
};

void run(benchmark::State& state, RealEstateProspectsPage::ViewMode mode)
{
    double small = 0;
    double large = 0;
    int rounds = 0;
    for (auto _ : state) {
        {
            // The block destroys the small page before the large one is built, so only one is
            // alive at a time.
            Pipeline few(50, mode);
            small += few.typing();
        }
        {
            Pipeline many(2000, mode);
            large += many.typing();
        }
        ++rounds;
    }
    // Each total adds one mean per round: 120 ms over 3 rounds is 40 ms a key, or 2.5 frames of 16
    // ms.
    state.counters["ms_50"] = small / rounds;
    state.counters["ms_2000"] = large / rounds;
    state.counters["frames16_2000"] = large / rounds / 16.0;
    state.counters["ratio_2000_over_50"] = large / small;
}

void BM_SearchKeyToFrameTable(benchmark::State& state)
{
    run(state, RealEstateProspectsPage::ViewMode::list);
}
void BM_SearchKeyToFrameBoard(benchmark::State& state)
{
    run(state, RealEstateProspectsPage::ViewMode::kanban);
}

} // namespace

BENCHMARK(BM_SearchKeyToFrameTable)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchKeyToFrameBoard)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench::runWidgetBenchmarks(argc, argv, g_fixture); }

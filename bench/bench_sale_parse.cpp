// Reading a page of 50 sales of 10 lines each into Sale records, against parsing the same bytes
// with QJsonDocument alone: what the sales list and the till's history add on top of the parser.
#include "common/paging/paginated_response.h"
#include "core/platform/clock.h"
#include "features/selling/public/sale_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

using namespace zantiro;

namespace {

// Compares decoding JSON with decoding it and building sales from it, on bytes generated before
// timing starts. `pageBytes` nests `line` in `sale` in a page; `readSales` then parses it, reads
// models and maps them to entities. Since that path includes the parse, the ratio counts the
// parser too: 1 would mean the mapping costs nothing. Two benchmarks time each path alone and the
// third times both side by side.
QJsonObject line(int sale, int index)
{
    return QJsonObject {
        { "id", sale * 100 + index },
        { "saleId", sale },
        { "productId", 1000 + index },
        { "productName", QStringLiteral("Article de démonstration %1").arg(index) },
        { "quantity", 1 + index % 4 },
        { "numberPiece", QJsonValue() },
        { "unitPriceHt", 12.345 + index },
        { "tvaRate", 0.19 },
        { "fodecRate", index % 3 == 0 ? 0.01 : 0.0 },
        { "discountRate", index % 5 == 0 ? 0.1 : 0.0 },
        { "discountAmount", 0 },
        { "totalHt", 24.69 },
        { "totalTva", 4.691 },
        { "totalFodec", 0.247 },
        { "totalTtc", 29.628 },
    };
}

QJsonObject sale(int id)
{
    QJsonArray lines;
    // Line ids are sale * 100 + index, so ten lines stay apart from the next sale's: sale 3 has
    // 300 to 309, sale 4 starts at 400.
    for (int i = 0; i < 10; ++i)
        lines.append(line(id, i));
    // The amounts agree: ten lines of 29.628 make 296.28, and 100 paid leaves 196.28, hence
    // PARTIAL_PAID.
    return QJsonObject {
        { "id", id },
        { "code", QJsonValue() },
        { "saleDate", "2026-01-02T10:15:30.123" },
        { "pointOfSale", 1 },
        { "totalAmount", 296.28 },
        { "paidAmount", 100 },
        { "remainingAmount", 196.28 },
        { "renderedAmount", 0 },
        { "documentNumber", QStringLiteral("FA-2026-%1").arg(id, 4, 10, QLatin1Char('0')) },
        { "active", true },
        { "username", "admin" },
        { "paymentStatus", "PARTIAL_PAID" },
        { "docStatus", "VALIDATED" },
        { "documentType", "INVOICE" },
        { "type", "SALE" },
        { "canceled", false },
        { "canceledAt", QJsonValue() },
        { "cancelReason", QJsonValue() },
        { "originalSaleId", QJsonValue() },
        { "shoppingCart", QJsonValue() },
        { "saleDetails", lines },
        { "payments", QJsonArray { QJsonObject { { "paymentType", "CASH" }, { "amount", 100 } } } },
        { "client",
            QJsonObject { { "id", 7 }, { "customerType", "INDIVIDUAL" }, { "walkIn", false },
                { "firstName", "Karim" }, { "lastName", "Mejri" }, { "creditAllowed", true },
                { "creditLimit", 1500 } } },
        { "clientId", 7 },
        { "warehouse",
            QJsonObject { { "id", 1 }, { "code", "DEP-001" }, { "name", "Dépôt central Tunis" },
                { "active", true }, { "central", true } } },
        { "warehouseId", 1 },
        { "relatedReturns", QJsonArray() },
        { "stampApplied", true },
        { "stampAmount", 1 },
    };
}

QByteArray pageBytes()
{
    QJsonArray content;
    for (int i = 1; i <= 50; ++i)
        content.append(sale(i));
    // The paging fields match the content: 200 elements at 50 a page give 4 pages, and this is
    // number 0.
    return QJsonDocument(QJsonObject { { "content", content }, { "totalPages", 4 }, { "totalElements", 200 },
                             { "number", 0 } })
        .toJson(QJsonDocument::Compact);
}

// Shared by every read and built before main runs, so no benchmark pays for making it.
const ManualScheduler g_clock;

PaginatedResponse<SalePtr> readSales(const QByteArray& bytes)
{
    const QJsonObject json = QJsonDocument::fromJson(bytes).object();
    // The page of models is a temporary that map() turns into a page of SalePtr within the same
    // expression; only the latter is returned.
    return PaginatedResponse<SaleModel>::fromJson(json, [](const QJsonObject& item) {
        return SaleModel::fromJson(item, g_clock);
    }).map([](const SaleModel& model) { return model.toEntity(); });
}

template <typename F> double microsecondsOf(F&& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    // Converted to double before the division, so a run of 1,500 ns reads 1.5 and not 1.
    return double(timer.nsecsElapsed()) / 1000.0;
}

void BM_ParseOnly(benchmark::State& state)
{
    const QByteArray bytes = pageBytes();
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_ReadSales(benchmark::State& state)
{
    const QByteArray bytes = pageBytes();
    for (auto _ : state) {
        PaginatedResponse<SalePtr> page = readSales(bytes);
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// Both in the same iterations, alternating, so drift hits them alike.
void BM_ReadOverParse(benchmark::State& state)
{
    const QByteArray bytes = pageBytes();
    double parse = 0;
    double read = 0;
    for (auto _ : state) {
        // The temporary result dies inside the lambda, so its release counts on both sides.
        parse += microsecondsOf([&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes)); });
        read += microsecondsOf([&] { benchmark::DoNotOptimize(readSales(bytes)); });
    }
    const double n = double(state.iterations());
    state.counters["parse_us"] = parse / n;
    state.counters["read_us"] = read / n;
    // A ratio of totals, not a mean of ratios: 400 µs parsing against 1,000 µs reading gives 2.5,
    // so the mapping adds 1.5 parses.
    state.counters["ratio"] = read / parse;
    state.SetLabel(QStringLiteral("%1 bytes, 50 sales x 10 lines").arg(bytes.size()).toStdString());
}

} // namespace

BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSales)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadOverParse)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Takes the library's own flags out of argv, so it has to run before the benchmarks are
    // started.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

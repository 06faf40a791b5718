// The client's own cost per request, against a bare QNetworkAccessManager GET of the same resource
// on the same loopback stand-in, sent as the client sends it (its six headers, in its order, and its
// attributes, the request made for each GET from its address) and read as a getJson reads it (the
// body parsed into an object), and the decoding of a large error body. The client is the app's,
// with the till's interceptors. The stand-in runs in this thread and reads a request's headers a
// byte at a time, about 100 instructions a byte: a bare GET without the client's headers left the
// stand-in's work on them counted as the client's.
#include "features/pos/public/pos_device_interceptors.h"
#include "support/http_fixture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <utility>

using namespace zantiro;

namespace {

const QString kPath = QStringLiteral("/api/products/42");
const QString kToken = QStringLiteral("token-0123456789");
const QString kTenant = QStringLiteral("acme");
const QString kDevice = QStringLiteral("5d2c8a0e-6a53-4a0b-9a57-2f1b1f0c9e11");
constexpr int kStore = 2;

QJsonObject product()
{
    return QJsonObject { { "id", 42 }, { "reference", "ART-0042" }, { "designation", "Café moulu 250 g" },
        { "prixVenteTTC", 7.5 }, { "tva", 19 }, { "fodec", 1 }, { "stock", 120.5 }, { "active", true },
        { "famille", QJsonObject { { "id", 3 }, { "libelle", "Épicerie" } } },
        { "codesBarres", QJsonArray { "6191234567890", "6191234567891" } } };
}

// One process-wide set-up: the stand-in, a signed-in, paired till and the client.
struct Bench : test::HttpFixture {
    QNetworkAccessManager bare;
    QEventLoop loop;
    QString url;
    QByteArray bearer;
    QByteArray tenant = kTenant.toUtf8();
    QByteArray device = kDevice.toUtf8();
    QByteArray store = QByteArray::number(kStore);

    Bench()
        : HttpFixture(std::chrono::milliseconds(10'000), nullptr, posDeviceInterceptors)
    {
        server.answerWith("GET", kPath, standin::Answer::json(200, product()));
        url = HttpFixture::url(kPath);
        preferences.setString(SessionService::kTenantId, kTenant);
        preferences.setString(QStringLiteral("pos.device_uuid"), kDevice);
        preferences.setInt(QStringLiteral("pos.store_id"), kStore);
        storeToken(kToken);
        bearer = "Bearer " + kToken.toUtf8();
    }

    // What the client puts on the wire for this request, made for each GET as any program that
    // asks for a resource by its address makes it (its values known beforehand).
    QNetworkRequest bareRequest() const
    {
        QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setTransferTimeout(0);
        request.setRawHeader(
            QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json; charset=utf-8"));
        request.setRawHeader(
            QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json, application/problem+json"));
        request.setRawHeader(QByteArrayLiteral("Authorization"), bearer);
        request.setRawHeader(QByteArrayLiteral("X-TenantID"), tenant);
        request.setRawHeader(QByteArrayLiteral("X-Device-Uuid"), device);
        request.setRawHeader(QByteArrayLiteral("X-Store-Id"), store);
        return request;
    }
};

Bench* g_bench = nullptr;

QCoro::Task<> clientGet(DioClient* client, QEventLoop* loop, bool* done)
{
    const QJsonObject answer = co_await client->getJson<QJsonObject>(kPath);
    benchmark::DoNotOptimize(answer.size());
    *done = true;
    loop->quit();
}

void runClientGet()
{
    bool done = false;
    QCoro::Task<> task = clientGet(g_bench->client.get(), &g_bench->loop, &done);
    if (!done)
        g_bench->loop.exec();
}

void runBareGet()
{
    QNetworkReply* reply = g_bench->bare.get(g_bench->bareRequest());
    QObject::connect(reply, &QNetworkReply::finished, &g_bench->loop, &QEventLoop::quit);
    g_bench->loop.exec();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    benchmark::DoNotOptimize(answer.size());
    reply->deleteLater();
}

double threadCpuMicroseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// Wall and this thread's processor time (the client's and the stand-in's work; what other
// processes take from this one leaves it alone).
std::pair<double, double> microsecondsOf(void (*run)())
{
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMicroseconds();
    run();
    return { std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count(),
        threadCpuMicroseconds() - cpuStart };
}

void BM_BareGet(benchmark::State& state)
{
    for (auto _ : state)
        runBareGet();
}

void BM_ClientGetJson(benchmark::State& state)
{
    for (auto _ : state)
        runClientGet();
}

// Both in the same iterations, alternating, so drift and the stand-in's own cost hit them alike.
void BM_ClientOverBare(benchmark::State& state)
{
    double bare = 0;
    double client = 0;
    double bareCpu = 0;
    double clientCpu = 0;
    for (auto _ : state) {
        const auto [bareWall, bareThread] = microsecondsOf(&runBareGet);
        const auto [clientWall, clientThread] = microsecondsOf(&runClientGet);
        bare += bareWall;
        client += clientWall;
        bareCpu += bareThread;
        clientCpu += clientThread;
    }
    const double n = double(state.iterations());
    state.counters["bare_us"] = bare / n;
    state.counters["client_us"] = client / n;
    state.counters["ratio"] = client / bare;
    state.counters["cpu_ratio"] = clientCpu / bareCpu;
}

QByteArray errorBody(bool latin1)
{
    QJsonArray errors;
    QJsonObject first { { "detail", "Quantité insuffisante pour l'article ART-0042" },
        { "field", "quantite" } };
    // Sized from one entry: writing the whole body again after each entry never ended.
    const qsizetype entry = QJsonDocument(first).toJson(QJsonDocument::Compact).size() + 1;
    for (qsizetype n = (1 << 20) / entry + 1; n > 0; --n)
        errors.append(first);
    QByteArray body = QJsonDocument(
        QJsonObject { { "status", 422 }, { "code", "VALIDATION" }, { "title", "Unprocessable Entity" },
            { "detail", "Données invalides" }, { "errors", errors } })
                          .toJson(QJsonDocument::Compact);
    // One byte above 127 that is no UTF-8 sequence sends the whole body down the Latin-1 path.
    return latin1 ? QString::fromUtf8(body).toLatin1() : body;
}

void BM_CoerceErrorBody(benchmark::State& state)
{
    const QByteArray body = errorBody(state.range(0) != 0);
    const ResponseBody bytes(body);
    for (auto _ : state) {
        std::optional<QJsonObject> map = DioClient::_coerceToMap(bytes);
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
    state.SetLabel(state.range(0) ? "1 MiB, Latin-1" : "1 MiB, UTF-8");
}

} // namespace

BENCHMARK(BM_BareGet)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ClientGetJson)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ClientOverBare)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_CoerceErrorBody)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Bench bench;
    g_bench = &bench;
    // Warm both connections so neither pays for its first connect.
    for (int i = 0; i < 20; ++i) {
        runBareGet();
        runClientGet();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The demo invoice of 200 lines as a PDF: the stand-in's time to write it, per page; the viewer's
// time from the bytes in hand to its first page drawn, in 16 ms frames; and the time of one frame
// while scrolling through all its pages.
#include "core/theme/app_theme.h"
#include "features/printing/documents/presentation/pdf_viewer_widget.h"
#include "standin/books/client_book.h"
#include "standin/books/sales_book.h"
#include "standin/demo_data.h"
#include "standin/pdf/document_pdf_writer.h"
#include "standin/pdf/printed_documents.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QPdfDocument>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace zantiro;

namespace {

constexpr double kFrameMs = 16.0;

standin::PrintedDocument longInvoice()
{
    standin::ClientBook clients;
    standin::SalesBook sales;
    sales.setClientReader([&clients](const QString& tenant, qint64 id) { return clients.find(tenant, id); });
    for (const QJsonObject& sale : sales.documents(standin::demo::companyCode.toString())) {
        if (sale.value(QStringLiteral("saleDetails")).toArray().size() == 200)
            return standin::printedSale(sale);
    }
    std::fprintf(stderr, "The demo sales have no invoice of 200 lines.\n");
    std::abort();
}

const standin::PrintedDocument& invoice()
{
    static const standin::PrintedDocument document = longInvoice();
    return document;
}

const QByteArray& invoiceBytes()
{
    static const QByteArray bytes = standin::writeDocumentPdf(invoice());
    return bytes;
}

int pageCountOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    return document.pageCount();
}

// A page is drawn once some of the viewport is dark (its text); the view renders on other threads.
bool showsInk(PdfViewerWidget& viewer)
{
    const QImage shot = viewer.view()->viewport()->grab().toImage();
    for (int y = 0; y < shot.height(); y += 3) {
        for (int x = 0; x < shot.width(); x += 3) {
            if (qGray(shot.pixel(x, y)) < 96)
                return true;
        }
    }
    return false;
}

void generation(benchmark::State& state)
{
    const int pages = pageCountOf(invoiceBytes());
    QElapsedTimer clock;
    qint64 nanoseconds = 0;
    for (auto _ : state) {
        clock.start();
        const QByteArray bytes = standin::writeDocumentPdf(invoice());
        nanoseconds += clock.nsecsElapsed();
        benchmark::DoNotOptimize(bytes.size());
    }
    state.counters["pages"] = pages;
    state.counters["msPerPage"] = double(nanoseconds) / 1e6 / double(state.iterations()) / pages;
    state.counters["kB"] = double(invoiceBytes().size()) / 1024.0;
}

// Each frame: what the event loop has (the document's status, the renders that came back), then
// the viewport painted; a frame that ends early waits for the next 16 ms tick.
void firstPageDrawn(benchmark::State& state)
{
    int frames = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        PdfViewerWidget viewer(invoiceBytes());
        viewer.resize(900, 1000);
        viewer.show();
        frames = 0;
        while (true) {
            ++frames;
            const qint64 frameEnd = qint64(frames * kFrameMs);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (viewer.state() == PdfViewerWidget::State::ready && showsInk(viewer))
                break;
            while (clock.elapsed() < frameEnd)
                QCoreApplication::processEvents(QEventLoop::AllEvents, int(frameEnd - clock.elapsed()));
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["frames"] = frames;
}

// One iteration is one frame: a scroll by a quarter of the viewport, then a paint; at the bottom
// it starts again from the top.
void scrollFrame(benchmark::State& state)
{
    PdfViewerWidget viewer(invoiceBytes());
    viewer.resize(900, 1000);
    viewer.show();
    while (viewer.state() != PdfViewerWidget::State::ready || !showsInk(viewer))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 16);
    QScrollBar* bar = viewer.view()->verticalScrollBar();
    const int step = std::max(1, viewer.view()->viewport()->height() / 4);
    QWidget* viewport = viewer.view()->viewport();
    double worstMs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + step);
        QCoreApplication::processEvents();
        viewport->repaint();
        worstMs = std::max(worstMs, double(clock.nsecsElapsed()) / 1e6);
    }
    state.counters["framesPerPass"] = std::ceil(double(bar->maximum()) / step) + 1;
    state.counters["worstFrameMs"] = worstMs;
}

} // namespace

BENCHMARK(generation)->Unit(benchmark::kMillisecond);
BENCHMARK(firstPageDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::apply(app);
    // The app's modules, beside its executable in the build folder this one sits in.
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app"));
    if (PdfViewerWidget(QByteArray()).state() == PdfViewerWidget::State::unavailable) {
        std::fprintf(stderr, "The PDF module is missing: build zantiro_pdf.\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

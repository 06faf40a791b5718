// The receipt builder's cost: a receipt of 10 and of 100 lines with a payment breakdown, in
// microseconds per ticket, and how the longer one compares (the layout should grow linearly).
#include "features/pos/public/pos_line.h"
#include "features/pos/public/ticket_printer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace zantiro;

namespace {

// Quantities cycle through 1, 2 and 3 and each price is one above the last, so i = 4 gives 2
// pieces at 6.5.
PosTicket ticketOf(int lines)
{
    PosTicket ticket;
    ticket.id = 1;
    ticket.documentNumber = QStringLiteral("T-000123");
    ticket.createdAt = QDateTime(QDate(2026, 3, 4), QTime(14, 7));
    for (int i = 0; i < lines; ++i) {
        PosLine line;
        line.productId = i;
        line.name = QStringLiteral("[REF%1] Article numéro %1 crème brûlée").arg(i);
        line.quantity = 1 + i % 3;
        line.unitPrice = 2.5 + i;
        ticket.cartItems.append(line);
    }
    return ticket;
}

// The ticket, the options and the printer are made before the loop, so an iteration times build()
// alone. range(0) is the number of lines, given by the Arg() calls below.
void BM_buildReceipt(benchmark::State& state)
{
    TicketConfig config;
    config.shopName = QStringLiteral("Épicerie Centrale");
    config.shopAddress = QStringLiteral("12 rue de Marseille");
    config.shopPhone = QStringLiteral("71 000 111");
    const PosTicket ticket = ticketOf(int(state.range(0)));
    TicketBuildOptions options;
    options.payments = PaymentModels {
        .totalToPay = ticket.total(), .cashGiven = 50, .cardAmount = ticket.total() / 2, .mealTicketGross = 10
    };
    const TicketPrinter printer(config);
    for (auto _ : state)
        benchmark::DoNotOptimize(printer.build(ticket, options));
}
BENCHMARK(BM_buildReceipt)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration for the summary line.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The key is a name such as BM_buildReceipt/10, and the time is in the unit set at
        // registration, microseconds here. A later run of the same name replaces the earlier
        // figure.
        for (const Run& run : runs)
            microseconds[run.run_name.str()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> microseconds;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A filter on the command line can leave either run out, and then no summary is printed. A
    // cost strictly proportional to the lines gives a ratio of 10; a fixed part pulls it down: 5
    // us plus 1 us a line gives 105 / 15 = 7.
    const auto ten = reporter.microseconds.find("BM_buildReceipt/10");
    const auto hundred = reporter.microseconds.find("BM_buildReceipt/100");
    if (ten != reporter.microseconds.end() && hundred != reporter.microseconds.end()) {
        std::printf("receipt of 10 lines: %.1f us, of 100 lines: %.1f us, ratio 100/10: %.2f\n", ten->second,
            hundred->second, hundred->second / ten->second);
    }
    benchmark::Shutdown();
    return 0;
}

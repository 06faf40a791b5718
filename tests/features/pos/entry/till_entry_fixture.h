#pragma once

#include "../../clients/client_fixture.h"
#include "../till_fixture.h"

#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/pos/state/pos_state_notifier.h"
#include "features/pos/state/pos_view.h"
#include "standin/answer.h"
#include "standin/books/article_book.h"

#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

namespace zantiro::test {

// What the till core told the screen.
class RecordingPosView final : public PosView {
public:
    void showToast(const QString& text) override { toasts.append(text); }
    void playAlert() override { ++alerts; }
    void focusArticleField() override { }
    QCoro::Task<bool> confirmEmptyCart() override { co_return false; }
    QCoro::Task<std::optional<LineEditResult>> editLine(LineEditParams) override { co_return std::nullopt; }
    QCoro::Task<std::optional<ClientPickerResult>> pickClient() override
    {
        ++pickerShown;
        co_return nextPick;
    }

    QStringList toasts;
    int alerts = 0;
    int pickerShown = 0;
    std::optional<ClientPickerResult> nextPick;
};

// The demo cashier at an open till of the demo company, with the till state holder started over
// a manual clock and a window to put the entry widgets in.
struct TillEntryFixture : TillFixture {
    std::shared_ptr<RecordingPosView> view = std::make_shared<RecordingPosView>();
    std::shared_ptr<InFlightCounter> inFlight = std::make_shared<InFlightCounter>();
    QWidget window;

    explicit TillEntryFixture(bool openCash = true, const QString& sector = QStringLiteral("RETAIL"))
    {
        container->overrideWithValue(schedulerProvider, static_cast<Scheduler*>(&scheduler));
        container->overrideWithValue(clockProvider, static_cast<Clock*>(&scheduler));
        preferences.setString(QStringLiteral("sectorType"), sector);
        if (openCash)
            openSession();
        client->dio().addInterceptor(inFlight);
        window.resize(1000, 700);
    }
    // Every request ends before the client and what waits for it go; held ones are refused.
    ~TillEntryFixture()
    {
        server.releaseHeld(standin::Answer::problem(503, QStringLiteral("Service Unavailable"), {}, {}, {}));
        if (!QTest::qWaitFor([this] { return inFlight->count == 0; }))
            qFatal("%d request(s) of the test still in flight", inFlight->count);
    }
    PosStateNotifier& notifier() { return *container->notifier(posStateProvider); }
    const PosState& state() { return notifier().state(); }
    // Start-up has ended: the sector rules are in.
    bool started() { return state().cfg.has_value(); }

    standin::Catalogue& catalogue()
    {
        return server.book<standin::ArticleBook>().catalogue(standin::demo::companyCode.toString());
    }
    // A product of the demo catalogue, appended; its id is returned.
    qint64 addProduct(const QString& name, const QString& reference, double priceTtc, qint64 familyId = 1)
    {
        standin::Catalogue& c = catalogue();
        standin::StandinProduct p;
        p.id = c.nextProductId++;
        p.code = QStringLiteral("ART%1").arg(p.id);
        p.name = name;
        p.reference = reference;
        p.familyId = familyId;
        p.sellingPriceTtc = priceTtc;
        p.sellingPriceHt = priceTtc;
        c.products.append(p);
        return p.id;
    }
    QList<QJsonObject> cartItemBodies() const
    {
        QList<QJsonObject> bodies;
        for (const standin::HttpRequest& r : server.requests())
            if (r.method == "POST" && r.path.startsWith(QStringLiteral("/api/cart-item/shopping-cart/")))
                bodies.append(r.json().object());
        return bodies;
    }
};

} // namespace zantiro::test

#pragma once

#include "../till_fixture.h"

#include "core/platform/preferences.h"
#include "core/session/session_service.h"
#include "features/pos/presentation/platform/alert_sound.h"
#include "features/pos/presentation/widgets/pos_widget_view.h"
#include "features/pos/state/pos_state_notifier.h"
#include "standin/books/article_book.h"
#include "standin/till_demo_data.h"

#include <QJsonDocument>
#include <QWidget>

#include <memory>

namespace zantiro::test {

// Counts the beeps in place of sounding them, so that a test can tell one beep from two or none.
class CountingAlertSound final : public AlertSound {
public:
    void play() override { ++played; }
    int played = 0;
};

// The till signed in as a cashier of one of the demo companies, with a window for its messages.
struct PosFixture : TillFixture {
    QWidget window;
    std::shared_ptr<CountingAlertSound> alert = std::make_shared<CountingAlertSound>();
    // Built from window and alert, so it has to stay declared after both.
    PosContext view = std::make_shared<PosWidgetView>(&window, alert);
    QString tenant = standin::demo::companyCode.toString();
    qint64 cashierId = kCashierId;

    PosFixture()
    {
        window.resize(1000, 700);
        window.show();
    }

    // Moves the helpers' tenant, the token and the stored preferences together; changing one alone
    // would have the test look in another company's book than the till's.
    void signInTo(const QString& company, const QString& username, qint64 userId, const QString& sector)
    {
        tenant = company;
        cashierId = userId;
        storeToken(server.issueToken(company, username));
        preferences.setString(
            SessionService::kUser, QStringLiteral(R"({"id":%1,"username":"%2"})").arg(userId).arg(username));
        preferences.setString(SessionService::kSectorType, sector);
    }
    void asJeweller()
    {
        signInTo(standin::demo::jewelryCompanyCode.toString(), standin::demo::jewelryCashierUser.toString(),
            standin::demo::jewelryCashierId, QStringLiteral("JEWELRY"));
    }
    void asRestaurant()
    {
        signInTo(standin::demo::restaurantCompanyCode.toString(),
            standin::demo::restaurantCashierUser.toString(), standin::demo::restaurantCashierId,
            QStringLiteral("RESTAURANT"));
    }
    // Writes the session straight into the server's book, for the tenant and cashier set at that
    // moment.
    standin::TillSession& openTill()
    {
        return book().startSession(tenant, kDevice, cashierId, 100, {}, QDateTime::currentDateTime());
    }

    // The till's holder: start-up begins on the first read.
    PosStateNotifier& pos() { return *container->notifier(posStateProvider); }
    // Reads pos(), so the first poll also sets start-up going.
    bool started() { return pos().state().cfg.has_value(); }
    const PosState& state() { return pos().state(); }

    // The server's lines of the till's cart.
    QList<QJsonObject> storedItems()
    {
        // No cart and an empty cart both give an empty list.
        const standin::TillCart* cart = book().cart(tenant, state().shoppingCartId);
        return cart ? cart->items : QList<QJsonObject> {};
    }
    // "POST /api/cart-item/shopping-cart/1", in the order sent.
    QStringList itemCalls() const
    {
        QStringList calls;
        for (const standin::HttpRequest& r : server.requests()) {
            if (r.path.startsWith(QStringLiteral("/api/cart-item")))
                calls << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
        }
        return calls;
    }
    // A reference into the server's catalogue: a test may change the product before the till reads
    // it. The id must exist for the tenant.
    standin::StandinProduct& product(qint64 id)
    {
        return *server.book<standin::ArticleBook>().catalogue(tenant).product(id);
    }
    standin::StandinProduct& productByReference(const QString& reference)
    {
        return *server.book<standin::ArticleBook>().catalogue(tenant).productByReference(reference);
    }
};

} // namespace zantiro::test

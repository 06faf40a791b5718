// The gallery's till as its cashier meets it: this computer paired with a register of the demo's
// store, its cash open, then a cart and the payment.
#include "features/pos/presentation/cart/pos_cart_panel.h"
#include "features/pos/presentation/entry/pos_quick_add_bar.h"
#include "features/pos/presentation/shell/pos_shell.h"
#include "page_gallery.h"
#include "standin/books/article_book.h"
#include "standin/books/till_book.h"
#include "standin/demo_data.h"

#include <QDateTime>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Used only when no session is open yet; a session already in the till book keeps its own user.
constexpr qint64 kCashierId = 2;
// The limit for one code, not for the whole scan: two codes may take up to 40 seconds. The wait
// ends as soon as the line shows.
constexpr int kWaitMs = 20000;
const QString kDevice = QStringLiteral("till-device-1");

// This computer is a till of the demo's store whose cash is open.
void pairedAndOpen(AppFixture& f)
{
    // The same kDevice goes into the preferences and the till book, so that both sides mean one
    // device.
    f.preferences.setString(QStringLiteral("pos.device_uuid"), kDevice);
    f.preferences.setInt(QStringLiteral("pos.store_id"), 1);
    const QString tenant = standin::demo::companyCode.toString();
    auto& till = f.server.book<standin::TillBook>();
    // Starting a session only when none is found lets the scenes run this on the same book again.
    if (!till.openSession(tenant, kDevice))
        till.startSession(tenant, kDevice, kCashierId, 100, QString(), QDateTime::currentDateTime());
}

// Null while the shell or its quick-add bar is missing, which tillScene reads as a page not loaded
// yet.
QLineEdit* articleField(QWidget* page)
{
    auto* till = page->findChild<PosShell*>();
    // findChild looks at descendants only, so a page that is itself the shell is recognised by its
    // class name, namespace included.
    if (!till && page->inherits("zantiro::PosShell"))
        till = static_cast<PosShell*>(page);
    return till && till->quickAddBar() ? till->quickAddBar()->articleField() : nullptr;
}

int cartLines(QWidget* page)
{
    // The largest panel counts, not the sum: two panels showing the same 2 lines give 2, not 4.
    // Without a panel the count is 0.
    int most = 0;
    for (PosCartPanel* panel : page->findChildren<PosCartPanel*>())
        most = std::max(most, int(panel->rows().size()));
    return most;
}

// Codes scanned into the article field, each once the line of the one before shows.
bool scanned(QWidget* page, const QStringList& codes)
{
    for (const QString& code : codes) {
        // Looked up again for each code, so no pointer is kept across the wait, during which the
        // page may change.
        QLineEdit* field = articleField(page);
        if (!field)
            return false;
        // Counted before the keys are sent. Success means one more row, so a code that adds none
        // runs into the time limit and returns false.
        const int before = cartLines(page);
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return cartLines(page) > before; }, kWaitMs))
            return false;
    }
    return true;
}

Scene tillScene(const QString& name)
{
    Scene scene = shellScene(name, QStringLiteral("pos"));
    scene.user = standin::demo::cashierUser.toString();
    scene.arrange = pairedAndOpen;
    scene.loaded = [](QWidget* page) { return articleField(page) != nullptr; };
    return scene;
}

// Handed to GallerySuite as a function; the list is built at the first call and then kept.
const QList<Scene>& scenes()
{
    static const QList<Scene> list {
        tillScene(QStringLiteral("till_paired")),
        [] {
            Scene cart = tillScene(QStringLiteral("till_cart"));
            // An empty cart is the condition for scanning, so a second call adds no lines to those
            // already there.
            cart.prepare = [](SceneContext&, QWidget* page) {
                if (cartLines(page) == 0)
                    scanned(page, { QStringLiteral("6191000197975"), QStringLiteral("6191000007919") });
            };
            return cart;
        }(),
        [] {
            Scene payment = tillScene(QStringLiteral("till_payment_sheet"));
            // Drops the article field condition taken over from tillScene; open below looks for
            // the field itself.
            payment.loaded = {};
            // F4 with the cart's lines: the payment.
            payment.open = [](QWidget* page) {
                // The scan runs only when the cart has no line, since the payment needs at least
                // one.
                if (cartLines(page) == 0 && !scanned(page, { QStringLiteral("6191000197975") }))
                    return false;
                QLineEdit* field = articleField(page);
                if (!field)
                    return false;
                field->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(field, Qt::Key_F4);
                // True says that the key was sent, not that the payment has appeared.
                return true;
            };
            return payment;
        }(),
    };
    return list;
}

} // namespace

class TestGalleryTill : public GallerySuite {
    Q_OBJECT

public:
    TestGalleryTill()
        : GallerySuite(scenes)
    {
    }
};

QTEST_MAIN(TestGalleryTill)
#include "test_gallery_till.moc"

#include "core/theme/app_theme.h"
#include "features/pos/presentation/payment/payment_credit_band.h"
#include "standin/books/till_credit_book.h"
#include "support/app_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

QString shown(const PaymentCreditBand& band, const QString& key)
{
    const QLabel* label = band.findChild<QLabel*>(key);
    return label && label->isVisibleTo(&band) ? label->text() : QString();
}

} // namespace

class TestPaymentCreditBand : public QObject {
    Q_OBJECT

private slots:
    // The look is the app's: the theme's roles draw the till's views.
    void initTestCase() { AppTheme::apply(*qApp); }
    void afterTheSale_data();
    void afterTheSale();
    void refusedOrUnknownCustomer_data();
    void refusedOrUnknownCustomer();
};

void TestPaymentCreditBand::afterTheSale_data()
{
    QTest::addColumn<double>("onAccount");
    QTest::addColumn<bool>("overLimit");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("excess");
    // The customer owes 950.000 of a 1000.000 ceiling.
    QTest::newRow("nothing on account") << 0.0 << false << QString() << QString();
    QTest::newRow("within the ceiling")
        << 40.0 << false << "Après la vente : 990,000 / 1000,000" << QString();
    QTest::newRow("over the ceiling") << 60.0 << true << "Après la vente : 1010,000 / 1000,000"
                                      << "Plafond dépassé de 10,000";
    QTest::newRow("half a thousandth over")
        << 50.0005 << false << "Après la vente : 1000,000 / 1000,000" << QString();
}

void TestPaymentCreditBand::afterTheSale()
{
    QFETCH(double, onAccount);
    QFETCH(bool, overLimit);
    QFETCH(QString, after);
    QFETCH(QString, excess);
    AppFixture f;
    f.storeDemoAdminToken();
    PaymentCreditBand band(*f.container, standin::seedTillCreditDemo(f.server).allowedClientId());
    band.show();
    QTRY_COMPARE(shown(band, QStringLiteral("pos-payment-credit-outstanding")), QStringLiteral("950,000"));
    QCOMPARE(shown(band, QStringLiteral("pos-payment-credit-limit")), QStringLiteral("1000,000"));
    QCOMPARE(shown(band, QStringLiteral("pos-payment-credit-available")), QStringLiteral("50,000"));
    band.setOnAccount(onAccount);
    QCOMPARE(band.isOverLimit(), overLimit);
    QCOMPARE(toneOf(band.findChild<QWidget*>(QStringLiteral("pos-payment-credit-box"))),
        overLimit ? Tone::danger : Tone::info);
    QCOMPARE(shown(band, QStringLiteral("pos-payment-credit-after")), after);
    QCOMPARE(shown(band, QStringLiteral("pos-payment-credit-excess")), excess);
}

void TestPaymentCreditBand::refusedOrUnknownCustomer_data()
{
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused credit") << true << "Crédit non autorisé pour ce client";
    QTest::newRow("unknown customer") << false << "Statut crédit indisponible";
}

void TestPaymentCreditBand::refusedOrUnknownCustomer()
{
    QFETCH(bool, known);
    QFETCH(QString, message);
    AppFixture f;
    f.storeDemoAdminToken();
    const qint64 client = known ? standin::seedTillCreditDemo(f.server).refusedClientId() : 999999;
    PaymentCreditBand band(*f.container, client);
    band.show();
    QTRY_COMPARE(shown(band, QStringLiteral("pos-payment-credit-message")), message);
    band.setOnAccount(500);
    QVERIFY(!band.isOverLimit());
    QCOMPARE(shown(band, QStringLiteral("pos-payment-credit-message")), message);
}

QTEST_MAIN(TestPaymentCreditBand)
#include "test_payment_credit_band.moc"

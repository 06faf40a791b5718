#include "features/pos/presentation/cash/preview_sheet.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace zantiro;

namespace {

CashPreviewResponse preview(AmountsByType expected)
{
    CashPreviewResponse p;
    p.sessionId = 12;
    p.cashRegisterId = 3;
    p.expectedByType = expected;
    p.openingCashAmount = 100;
    p.salesInTotal = 80;
    p.creditOutTotal = 15;
    p.creditInTotal = 7.5;
    p.refundOutTotal = 4;
    p.netExpectedTotal = 161;
    for (const double amount : expected)
        p.expectedTotal += amount;
    return p;
}

QString grouped(QString text) { return text.replace(QLatin1Char('~'), QChar(0x202F)); }

} // namespace

class TestCashDialogs : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        window->show();
    }
    void cleanup() { window.reset(); }

    void previewFigures();

private:
    std::unique_ptr<QWidget> window;
};

void TestCashDialogs::previewFigures()
{
    CashPreviewResponse p
        = preview({ { QStringLiteral("CREDIT_CARD"), 1500 }, { QStringLiteral("BANK_TRANSFER"), 20 } });
    PreviewSheet sheet(p, window.get());
    sheet.show();
    const auto amountOf = [&sheet](const QString& key) {
        const QWidget* row = sheet.findChild<QWidget*>(key);
        return row ? row->findChild<QLabel*>(QStringLiteral("amount"))->text() : QString();
    };
    // Without cash expected, the drawer holds the credit paid in.
    QCOMPARE(amountOf(QStringLiteral("pos-cash-preview-to-find")), QStringLiteral("7,500"));
    QCOMPARE(
        amountOf(QStringLiteral("pos-cash-preview-type-CREDIT_CARD")), grouped(QStringLiteral("1~500,000")));
    QCOMPARE(amountOf(QStringLiteral("pos-cash-preview-card-6")), QStringLiteral("7,500"));
    QCOMPARE(sheet.findChild<QLabel*>(QStringLiteral("pos-cash-preview-summary-Ventes à crédit"))->text(),
        QStringLiteral("-15,000"));
    QCOMPARE(sheet.findChild<QLabel*>(QStringLiteral("pos-cash-preview-summary-Retours"))->text(),
        QStringLiteral("-4,000"));
    // Codes in plain order.
    const QWidget* transfer
        = sheet.findChild<QWidget*>(QStringLiteral("pos-cash-preview-type-BANK_TRANSFER"));
    const QWidget* card = sheet.findChild<QWidget*>(QStringLiteral("pos-cash-preview-type-CREDIT_CARD"));
    QVERIFY(transfer->y() < card->y());
}

QTEST_MAIN(TestCashDialogs)
#include "test_cash_dialogs.moc"

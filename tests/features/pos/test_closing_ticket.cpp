#include "common/money/money3.h"
#include "features/pos/cash/closing_ticket.h"

#include <QTest>

using namespace zantiro;

namespace {

// "~" stands for the narrow no-break space that groups thousands.
QString grouped(QString text) { return text.replace(QLatin1Char('~'), QChar(0x202F)); }

QStringList grouped(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines)
        out.append(grouped(line));
    return out;
}

CashPreviewResponse preview()
{
    CashPreviewResponse p;
    p.sessionId = 7;
    p.cashRegisterId = 3;
    p.expectedByType = { { QStringLiteral("CASH"), 1250.5 }, { QStringLiteral("CREDIT_CARD"), 80 },
        { QStringLiteral("BANK_TRANSFER"), 20 } };
    p.expectedTotal = 1350.5;
    p.openingCashAmount = 100;
    p.salesInTotal = 1e15; // a very long amount still leaves one blank after its label
    p.creditOutTotal = 30;
    p.creditInTotal = 12.25;
    p.refundOutTotal = 0;
    p.netExpectedTotal = 1320.5;
    return p;
}

const QStringList kHead {
    QStringLiteral("        CLOTURE DE CAISSE"),
    QStringLiteral("------------------------------------------"),
    QStringLiteral("Date    : 15/12/2026 18:30"),
    QStringLiteral("Caisse  : 3"),
    QStringLiteral("Session : 7"),
    QStringLiteral("------------------------------------------"),
    QStringLiteral("RESUME ERP"),
    QStringLiteral("------------------------------------------"),
    QStringLiteral("Fonds initial                      100,000"),
    QStringLiteral("Ventes encaissées 1~000~000~000~000~000,000"),
    QStringLiteral("Crédit entrant                      12,250"),
    QStringLiteral("Crédit sortant                      30,000"),
    QStringLiteral("Retours/remb.                        0,000"),
    QStringLiteral("------------------------------------------"),
    QStringLiteral("Net attendu                      1~320,500"),
    // The cash expected plus the credit paid in.
    QStringLiteral("A trouver caisse                 1~262,750"),
    QStringLiteral("------------------------------------------"),
    QStringLiteral("COMPTAGE PAR MODE"),
    QStringLiteral("------------------------------------------"),
    QStringLiteral("Mode           Attendu   Compté    Ecart"),
    QStringLiteral("------------------------------------------"),
    // Code order: BANK_TRANSFER, CASH, CREDIT_CARD, then TRAITE, counted but not expected.
    QStringLiteral("Virement       20,000   20,000    0,000"),
    QStringLiteral("Espèces      1~250,500 1~260,000    9,500"),
    QStringLiteral("Carte bancai   80,000   79,500   -0,500"),
    QStringLiteral("Traite          0,000   45,000   45,000"),
    QStringLiteral("------------------------------------------"),
    QStringLiteral("Total attendu                    1~350,500"),
    QStringLiteral("Total compté                     1~404,500"),
    QStringLiteral("Ecart total                         54,000"),
    QStringLiteral("------------------------------------------"),
};

const QStringList kTail {
    QStringLiteral("Signature caissier :"),
    QString(),
    QString(),
    QStringLiteral("Signature manager :"),
    QString(),
    QStringLiteral("------------------------------------------"),
    QStringLiteral("Fin de journée"),
    QString(),
};

} // namespace

class TestClosingTicket : public QObject {
    Q_OBJECT

private slots:
    void money3_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0,000");
        QTest::newRow("tiny negative") << -0.0004 << QStringLiteral("0,000");
        QTest::newRow("thousands") << 1234.5 << QStringLiteral("1~234,500");
        QTest::newRow("negative millions") << -1234567.891 << QStringLiteral("-1~234~567,891");
        QTest::newRow("rounds up a group") << 999.9995 << QStringLiteral("1~000,000");
        QTest::newRow("tie away from zero") << 0.0625 << QStringLiteral("0,063");
    }

    void money3()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(zantiro::money3(amount), grouped(text));
    }

    void lines_data()
    {
        QTest::addColumn<std::optional<QString>>("notes");
        QTest::addColumn<QStringList>("notesBlock");
        QTest::newRow("no notes") << std::optional<QString>() << QStringList();
        QTest::newRow("blank notes") << std::optional(QStringLiteral("  \t ")) << QStringList();
        QTest::newRow("notes trimmed")
            << std::optional(QStringLiteral("  écart ticket resto \n"))
            << QStringList { QStringLiteral("NOTES"), QStringLiteral("écart ticket resto"),
                   QStringLiteral("------------------------------------------") };
    }

    void lines()
    {
        QFETCH(std::optional<QString>, notes);
        QFETCH(QStringList, notesBlock);
        ClosingTicketInput input;
        input.preview = preview();
        input.countedByType = { { QStringLiteral("CASH"), 1260 }, { QStringLiteral("CREDIT_CARD"), 79.5 },
            { QStringLiteral("BANK_TRANSFER"), 20 }, { QStringLiteral("TRAITE"), 45 } };
        input.notes = notes;
        input.differenceTotal = 54;
        input.printedAt = QDateTime(QDate(2026, 12, 15), QTime(18, 30, 59));

        const QStringList lines = closingTicketLines(input);
        const QStringList expected = grouped(kHead) + notesBlock + kTail;
        for (qsizetype i = 0; i < std::min(lines.size(), expected.size()); ++i)
            QCOMPARE(lines.at(i), expected.at(i));
        QCOMPARE(lines.size(), expected.size());
    }

    void labels_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::newRow("lower case") << QStringLiteral("cash") << QStringLiteral("Espèces");
        QTest::newRow("meal ticket") << QStringLiteral("MEAL_TICKET") << QStringLiteral("Ticket resto");
        QTest::newRow("on account") << QStringLiteral("ON_ACCOUNT") << QStringLiteral("Crédit client");
        QTest::newRow("unknown as given") << QStringLiteral("Voucher_x") << QStringLiteral("Voucher_x");
    }

    void labels()
    {
        QFETCH(QString, code);
        QFETCH(QString, label);
        QCOMPARE(closingPaymentLabel(code), label);
    }
};

QTEST_GUILESS_MAIN(TestClosingTicket)
#include "test_closing_ticket.moc"

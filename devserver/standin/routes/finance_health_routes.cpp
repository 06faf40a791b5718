/*
 * Answers two GET requests about a company's finances, one listing anomalies and one breaking down
 * the gap between expected and actual assets, with figures written into the code. Each handler
 * asks isDemo about the request: the demo gets troubled figures, and any other request gets a
 * green or all-zero answer with the same top-level keys. Nothing is kept between requests, and the
 * dates are counted back from the current time. Both answers give the demo's cash as -150.5, so a
 * change to one belongs in the other.
 */
#include "standin/demo_data.h"
#include "standin/routes/route_helpers.h"
#include "standin/routes/routes.h"
#include "standin/standin_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

// Qt::ISODate on a local time writes seconds but neither milliseconds nor an offset, as in
// 2025-03-31T18:05:00, so the reader has to take it as local time.
QString wire(const QDateTime& when) { return when.toString(Qt::ISODate); }

// The demo company is in the red: its recorded cash is negative and a supplier cheque is overdue.
QJsonObject health(const HttpRequest& request)
{
    // Read once, so that calculatedAt and the cheque's due date are counted from the same instant.
    const QDateTime now = QDateTime::currentDateTime();
    // The anomalies key stays, as an empty array, when there is nothing to report, so a client
    // reads the same four keys in both cases.
    if (!isDemo(request))
        return { { QStringLiteral("status"), QStringLiteral("GREEN") },
            { QStringLiteral("coverage"), QStringLiteral("PARTIAL_CASH_AND_SUPPLIER_INSTRUMENTS") },
            { QStringLiteral("calculatedAt"), wire(now) }, { QStringLiteral("anomalies"), QJsonArray() } };
    // This anomaly has no evidenceId, dueDate or supplier keys, while the cheque below has them,
    // so a reader must treat those keys as optional.
    const QJsonObject cash {
        { QStringLiteral("code"), QStringLiteral("CASH_NEGATIVE") },
        { QStringLiteral("severity"), QStringLiteral("CRITICAL") },
        { QStringLiteral("title"), QStringLiteral("Trésorerie négative") },
        { QStringLiteral("explanation"),
            QStringLiteral("La caisse enregistrée est négative : plus de sorties que d'entrées.") },
        { QStringLiteral("recommendedAction"),
            QStringLiteral("Vérifiez les entrées de caisse non enregistrées.") },
        { QStringLiteral("evidenceType"), QStringLiteral("CASH_LEDGER") },
        { QStringLiteral("amount"), -150.5 },
        { QStringLiteral("confidence"), 0.9 },
        { QStringLiteral("confidenceScope"), QStringLiteral("LEDGER_RECONSTRUCTION") },
    };
    // The due date is nine days before the request, which keeps the cheque overdue by the same
    // delay on whatever day the app is tried.
    const QJsonObject cheque {
        { QStringLiteral("code"), QStringLiteral("SUPPLIER_INSTRUMENT_OVERDUE") },
        { QStringLiteral("severity"), QStringLiteral("WARNING") },
        { QStringLiteral("title"), QStringLiteral("Chèque fournisseur échu") },
        { QStringLiteral("explanation"),
            QStringLiteral("Un chèque remis à un fournisseur a dépassé son échéance.") },
        { QStringLiteral("recommendedAction"),
            QStringLiteral("Confirmez son encaissement ou régularisez-le.") },
        { QStringLiteral("evidenceType"), QStringLiteral("SUPPLIER_INSTRUMENT") },
        { QStringLiteral("evidenceId"), 12 },
        { QStringLiteral("amount"), 1200.0 },
        { QStringLiteral("confidence"), 1.0 },
        { QStringLiteral("dueDate"), wire(now.addDays(-9)) },
        { QStringLiteral("supplierName"), QStringLiteral("Fournisseur Atlas") },
        { QStringLiteral("numberInstrument"), QStringLiteral("CHQ-004512") },
    };
    return { { QStringLiteral("status"), QStringLiteral("RED") },
        { QStringLiteral("coverage"), QStringLiteral("PARTIAL_CASH_AND_SUPPLIER_INSTRUMENTS") },
        { QStringLiteral("calculatedAt"), wire(now) },
        { QStringLiteral("anomalies"), QJsonArray { cash, cheque } } };
}

// The id and the reference are QJsonValue so that a caller can pass a number, a text or null. A
// null keeps its key in the object, with the value null.
QJsonObject explanation(const QString& code, double amount, const QString& type, const QJsonValue& id,
    const QJsonValue& reference, const QDateTime& date, const QString& text)
{
    return { { QStringLiteral("code"), code }, { QStringLiteral("amount"), amount },
        { QStringLiteral("documentType"), type }, { QStringLiteral("documentId"), id },
        { QStringLiteral("businessReference"), reference }, { QStringLiteral("documentDate"), wire(date) },
        { QStringLiteral("explanation"), text } };
}

// Seven unpaid receipt orders (one a real one), a sale not yet paid, a manual adjustment, and a
// code this client does not group, which it shows nowhere.
QJsonObject gapAnalysis(const HttpRequest& request, qint64 companyId)
{
    const QDateTime now = QDateTime::currentDateTime();
    QJsonArray explanations;
    if (isDemo(request)) {
        explanations.append(explanation(QStringLiteral("UNPAID_CUSTOMER_RECEIVABLE"), 420.75,
            QStringLiteral("Sale"), 1, QStringLiteral("Vente n° 1"), now.addDays(-3),
            QStringLiteral("Vente à crédit non encore encaissée.")));
        // Debts are negative, the receivable above positive. The amounts run from -310 at i = 0 to
        // -583 at i = 6, and the dates from 5 to 29 days ago. Only i = 0 has document id 1; the
        // others have 101 to 106, while the references run from BR-2025-101 to BR-2025-107.
        for (int i = 0; i < 7; ++i)
            explanations.append(explanation(QStringLiteral("UNPAID_SUPPLIER_DEBT"), -(310.0 + 45.5 * i),
                QStringLiteral("ReceiptOrder"), i == 0 ? QJsonValue(1) : QJsonValue(100 + i),
                QStringLiteral("BR-2025-%1").arg(101 + i, 3, 10, QLatin1Char('0')), now.addDays(-5 - 4 * i),
                QStringLiteral("Marchandise reçue, fournisseur non payé.")));
        // The edge case of the list: a zero amount and a null businessReference, which the client
        // has to show without a number or a name.
        explanations.append(
            explanation(QStringLiteral("MANUAL_CASH_ADJUSTMENT"), 0, QStringLiteral("CashMovement"), 31,
                QJsonValue(), now.addDays(-12), QStringLiteral("Ajustement manuel de caisse sans montant.")));
        explanations.append(explanation(QStringLiteral("STOCK_REVALUATION"), 99.0, QStringLiteral("Product"),
            7, QStringLiteral("Réévaluation"), now.addDays(-1), QStringLiteral("Code inconnu du client.")));
    }
    // These totals are constants, not computed from the list above, and must be changed together.
    // Expected wealth is 50000 + 8250.4 - 3000 = 55250.4, assets are -150.5 + 41230 = 41079.5, the
    // raw gap is their difference, 14170.9, and the unexplained part is 14170.9 + 2124.75 =
    // 16295.65.
    const bool demo = isDemo(request);
    return { { QStringLiteral("companyId"), companyId }, { QStringLiteral("calculatedAt"), wire(now) },
        { QStringLiteral("contributions"), demo ? 50000.0 : 0.0 },
        { QStringLiteral("cumulativeEstimatedResult"), demo ? 8250.4 : 0.0 },
        { QStringLiteral("validatedDistributions"), demo ? -3000.0 : 0.0 },
        { QStringLiteral("expectedWealth"), demo ? 55250.4 : 0.0 },
        { QStringLiteral("certifiedCash"), demo ? -150.5 : 0.0 },
        { QStringLiteral("stockValuation"), demo ? 41230.0 : 0.0 },
        { QStringLiteral("actualAssetsFound"), demo ? 41079.5 : 0.0 },
        { QStringLiteral("rawGap"), demo ? 14170.9 : 0.0 }, { QStringLiteral("explanations"), explanations },
        { QStringLiteral("totalExplained"), demo ? -2124.75 : 0.0 },
        { QStringLiteral("unexplained"), demo ? 16295.65 : 0.0 },
        { QStringLiteral("coverageMessage"),
            QStringLiteral(
                "Analyse fondée sur la trésorerie certifiée, le stock valorisé et les documents impayés.") },
        { QStringLiteral("unexplainedMessage"),
            demo ? QStringLiteral(
                "Une partie de l'écart reste inexpliquée : vérifiez les sorties de caisse non "
                "enregistrées.")
                 : QStringLiteral("Aucun écart à expliquer.") } };
}

} // namespace

void registerFinanceHealthRoutes(StandinServer& server)
{
    server.route("GET", QStringLiteral("/api/finance/integrity/company/{id}/health"),
        [](const HttpRequest& request) { return Answer::json(200, health(request)); });
    // The id is only echoed back as companyId; it does not choose the figures. A segment that is
    // not a number becomes 0.
    server.route(
        "GET", QStringLiteral("/api/finance/gap-analysis/company/{id}"), [](const HttpRequest& request) {
            return Answer::json(
                200, gapAnalysis(request, request.pathParams.value(QStringLiteral("id")).toLongLong()));
        });
}

} // namespace zantiro::standin

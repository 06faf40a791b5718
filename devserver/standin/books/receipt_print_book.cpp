/*
 * Keeps receipt headers in one hash, under a text key built from tenant, company and optional
 * store, and answers a lookup from the most specific entry there is. Reading and writing both
 * build the key the same way, and every stored entry has exactly the fields of the empty
 * configuration.
 */
#include "standin/books/receipt_print_book.h"

#include "standin/demo_data.h"

#include <QJsonValue>

namespace zantiro::standin {

namespace {

QJsonObject emptyConfig()
{
    return QJsonObject {
        { QStringLiteral("shopName"), QJsonValue() },
        { QStringLiteral("shopAddress"), QJsonValue() },
        { QStringLiteral("shopPhone"), QJsonValue() },
        { QStringLiteral("taxId"), QJsonValue() },
        { QStringLiteral("footer"), QJsonValue() },
        { QStringLiteral("is80mm"), true },
        { QStringLiteral("charsPerLineOverride"), QJsonValue() },
    };
}

} // namespace

ReceiptPrintBook::ReceiptPrintBook()
{
    // The demo company 1 and its store 1.
    QJsonObject demo = emptyConfig();
    demo[QStringLiteral("shopName")] = demo::companyName.toString();
    demo[QStringLiteral("shopAddress")] = QStringLiteral("12 avenue Habib Bourguiba, Tunis");
    demo[QStringLiteral("shopPhone")] = QStringLiteral("71 234 567");
    demo[QStringLiteral("taxId")] = QStringLiteral("1234567/A/M/000");
    demo[QStringLiteral("footer")] = QStringLiteral("Merci de votre visite");
    setConfig({ demo::companyCode.toString(), 1, 1 }, demo);
}

QString ReceiptPrintBook::key(const Scope& scope)
{
    // For a tenant T, store 1 of company 1 gives "T/1/1" and the company's own entry "T/1/", so
    // the two stay apart.
    return scope.tenant + QLatin1Char('/') + QString::number(scope.companyId) + QLatin1Char('/')
        + (scope.storeId ? QString::number(*scope.storeId) : QString());
}

QJsonObject ReceiptPrintBook::config(const Scope& scope) const
{
    // An entry is returned whole: a null field of the store's is not filled from its company's.
    if (const auto own = m_configs.constFind(key(scope)); own != m_configs.cend())
        return *own;
    if (const auto company = m_configs.constFind(key({ scope.tenant, scope.companyId, std::nullopt }));
        company != m_configs.cend())
        return *company;
    return emptyConfig();
}

void ReceiptPrintBook::setConfig(const Scope& scope, const QJsonObject& config)
{
    // Starting from the defaults drops unknown keys, and a field the caller leaves out returns to
    // its default rather than keeping its earlier value.
    QJsonObject stored = emptyConfig();
    for (auto it = config.begin(); it != config.end(); ++it) {
        if (stored.contains(it.key()))
            stored[it.key()] = it.value();
    }
    m_configs.insert(key(scope), stored);
}

} // namespace zantiro::standin

/*
 * Keeps one JSON record per company in memory, next to uploaded files, cost methods and
 * notification settings. A company's record is built from the Store by whichever call needs it
 * first; later calls work on that kept copy, so a change in the Store afterwards does not reach
 * it. Cost method and notifications work the other way: until set, they are answered from defaults
 * and nothing is stored.
 */
#include "standin/books/company_book.h"

#include "standin/store.h"

#include <QStringList>

namespace zantiro::standin {

namespace {

// update copies just these keys from the client's body, plus country and timezone under rules of
// their own. Adding a key here lets clients overwrite it.
const QStringList kEdited { QStringLiteral("name"), QStringLiteral("legalName"), QStringLiteral("email"),
    QStringLiteral("phoneNumber"), QStringLiteral("vatNumber"), QStringLiteral("addressLine"),
    QStringLiteral("city"), QStringLiteral("zip") };

// A tenant the store does not know still gets a record, with id 0, its code as name and an empty
// legal name and sector.
QJsonObject newRecord(const Store& store, const QString& tenant)
{
    const std::optional<Company> company = store.company(tenant);
    return QJsonObject {
        { QStringLiteral("id"), company ? company->id : 0 },
        { QStringLiteral("name"), company ? company->name : tenant },
        { QStringLiteral("legalName"), company ? company->name + QStringLiteral(" SARL") : QString() },
        { QStringLiteral("code"), tenant },
        { QStringLiteral("codeCompany"), tenant },
        { QStringLiteral("email"), QStringLiteral("contact@%1.example").arg(tenant) },
        { QStringLiteral("phoneNumber"), QStringLiteral("+216 71 000 000") },
        { QStringLiteral("sectorType"), company ? company->sectorType : QString() },
        { QStringLiteral("vatNumber"), QStringLiteral("1234567A/M/000") },
        { QStringLiteral("addressLine"), QStringLiteral("12, avenue Habib Bourguiba") },
        { QStringLiteral("city"), QStringLiteral("Tunis") },
        { QStringLiteral("zip"), QStringLiteral("1000") },
        { QStringLiteral("country"), QJsonValue() },
        { QStringLiteral("logoKey"), QString() },
        { QStringLiteral("active"), true },
    };
}

} // namespace

// The reference points into the hash, and inserting another tenant may move it, so use it before
// asking for another record.
QJsonObject& CompanyBook::record(const Store& store, const QString& tenant)
{
    auto found = m_companies.find(tenant);
    if (found == m_companies.end())
        found = m_companies.insert(tenant, newRecord(store, tenant));
    return *found;
}

QJsonObject CompanyBook::company(const Store& store, const QString& tenant) { return record(store, tenant); }

QJsonObject CompanyBook::update(const Store& store, const QString& tenant, const QJsonObject& body)
{
    QJsonObject& stored = record(store, tenant);
    for (const QString& key : kEdited) {
        // An absent key keeps the stored value, while a key holding null or a number is stored as
        // empty text.
        if (body.contains(key))
            stored.insert(key, body.value(key).toString());
    }
    // Unlike the keys above, a body without a country, or with a blank one, resets it to null.
    const QString country = body.value(QLatin1String("country")).toString().trimmed();
    stored.insert(QStringLiteral("country"), country.isEmpty() ? QJsonValue() : QJsonValue(country));
    // Without the key the zone stays: nothing the client sends clears it.
    const QString zone = body.value(QLatin1String("timezone")).toString().trimmed();
    if (!zone.isEmpty())
        stored.insert(QStringLiteral("timezone"), zone);
    return stored;
}

void CompanyBook::amend(const Store& store, const QString& tenant, const QJsonObject& values)
{
    QJsonObject& stored = record(store, tenant);
    for (auto it = values.begin(); it != values.end(); ++it)
        stored.insert(it.key(), it.value());
}

QJsonObject CompanyBook::storeLogo(
    const Store& store, const QString& tenant, const File& file, const QString& extension)
{
    // One counter serves all tenants, so a second upload never reuses a path: "acme-logo-1.png",
    // then "acme-logo-2.png". The earlier picture stays readable under its old name.
    const QString name = QStringLiteral("%1-logo-%2.%3").arg(tenant).arg(++m_logos).arg(extension);
    m_files.insert(name, file);
    QJsonObject& stored = record(store, tenant);
    stored.insert(QStringLiteral("logoKey"), QString(QStringLiteral("/files/") + name));
    return stored;
}

std::optional<CompanyBook::File> CompanyBook::file(const QString& name) const
{
    const auto found = m_files.constFind(name);
    return found == m_files.constEnd() ? std::nullopt : std::optional<File>(*found);
}

QString CompanyBook::costBasis(const QString& tenant) const
{
    return m_costBases.value(tenant, QStringLiteral("PMP"));
}

QJsonObject CompanyBook::notifications(const QString& tenant) const
{
    // The defaults stand in for the whole object and are not merged with a stored one, so
    // setNotifications must be given all four keys.
    return m_notifications.value(tenant,
        QJsonObject { { QStringLiteral("externalNotificationsEnabled"), false },
            { QStringLiteral("responsibleUserId"), QJsonValue() },
            { QStringLiteral("telegramChatId"), QJsonValue() },
            { QStringLiteral("alertEmail"), QJsonValue() } });
}

} // namespace zantiro::standin

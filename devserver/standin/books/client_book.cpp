/*
 * Keeps each tenant's customers as JSON records and works out their credit position. The
 * constructor turns a fixed table into the demo company's records and puts the debts in a separate
 * map by client id, so a record never shows what its seeded customer owes. The credit status joins
 * the two: allowance and limit come from the record it is given, the debt from a reader function
 * if one is set, otherwise from the seeded map.
 */
#include "standin/books/client_book.h"

#include "standin/books/book_helpers.h"
#include "standin/books/records.h"
#include "standin/demo_data.h"

#include <QJsonValue>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zantiro::standin {

namespace {

// One row of the demo table. A null text means the customer lacks that detail, and toJson then
// leaves out the members built from it.
struct DemoClient {
    int id;
    const char* type;
    // Independent of the type: client 59 has type "WALK_IN" with this flag false.
    bool walkIn;
    // Also decides for the last name: without a first name, neither name is written.
    const char* firstName;
    const char* lastName;
    const char* companyName;
    // Read only for rows with a company name.
    const char* taxIdentifier;
    // Null leaves out the phone number as well as the billing address.
    const char* city;
    bool creditAllowed;
    double creditLimit;
    // Not written to the JSON record; the constructor files it by client id.
    double outstanding; // owed on credit
    Active active;
    int loyaltyPoints; // -1: none
};

// The demo company's customers: two counter customers (one known only by its type), individuals
// and companies (some without tax id), a few inactive or without the flag, some on credit with
// debt outstanding. Three pages of twenty.
constexpr DemoClient kDemoClients[] = {
    { 1, "WALK_IN", true, nullptr, nullptr, nullptr, nullptr, nullptr, false, 0, 0, Active::yes, -1 },
    { 2, "INDIVIDUAL", false, "Amine", "Ben Salah", nullptr, nullptr, "Ariana", false, 0, 0, Active::yes,
        -1 },
    { 3, "INDIVIDUAL", false, "Sami", "Trabelsi", nullptr, nullptr, "Sfax", false, 0, 0, Active::yes, 111 },
    { 4, "INDIVIDUAL", false, "Leila", "Gharbi", nullptr, nullptr, "Sousse", false, 0, 0, Active::yes, -1 },
    { 5, "COMPANY", false, nullptr, nullptr, "Société Méditerranéenne de Distribution", "1234567A/M/000",
        "Nabeul", true, 10000, 0, Active::yes, -1 },
    { 6, "INDIVIDUAL", false, "Nour", "Jaziri", nullptr, nullptr, "Bizerte", false, 0, 0, Active::yes, 222 },
    { 7, "INDIVIDUAL", false, "Karim", "Mejri", nullptr, nullptr, "Monastir", true, 1500, 0, Active::yes,
        -1 },
    { 8, "INDIVIDUAL", false, "Yasmine", "Haddad", nullptr, nullptr, "Gabès", false, 0, 0, Active::absent,
        -1 },
    { 9, "INDIVIDUAL", false, "Walid", "Bouazizi", nullptr, nullptr, "Kairouan", true, 3000, 860, Active::yes,
        333 },
    { 10, "COMPANY", false, nullptr, nullptr, "Atlas Équipements SARL", "0987654B/A/M/000", "Ben Arous",
        false, 0, 0, Active::yes, -1 },
    { 11, "INDIVIDUAL", false, "Ines", "Chaabane", nullptr, nullptr, "Hammamet", false, 0, 0, Active::yes,
        -1 },
    { 12, "INDIVIDUAL", false, "Mehdi", "Hammami", nullptr, nullptr, "Tunis", false, 0, 0, Active::yes, 444 },
    { 13, "INDIVIDUAL", false, "Salma", "Ayari", nullptr, nullptr, "La Marsa", true, 2000, 310, Active::no,
        -1 },
    { 14, "INDIVIDUAL", false, "Hichem", "Khelifi", nullptr, nullptr, "Ariana", true, 3000, 0, Active::yes,
        -1 },
    { 15, "COMPANY", false, nullptr, nullptr, "Carthage Bureautique", nullptr, "Sfax", true, 15000, 480,
        Active::yes, -1 },
    { 16, "INDIVIDUAL", false, "Rim", "Sassi", nullptr, nullptr, "Sousse", false, 0, 0, Active::yes, -1 },
    { 17, "INDIVIDUAL", false, "Anis", "Dridi", nullptr, nullptr, "Nabeul", true, 1500, 1499.999, Active::yes,
        -1 },
    { 18, "INDIVIDUAL", false, "Sonia", "Mansouri", nullptr, nullptr, "Bizerte", false, 0, 0, Active::yes,
        666 },
    { 19, "INDIVIDUAL", false, "Fares", "Zouari", nullptr, nullptr, "Monastir", false, 0, 0, Active::yes,
        -1 },
    { 20, "COMPANY", false, nullptr, nullptr, "Olivier d'Or SA", "1122334C/P/M/000", "Gabès", false, 0, 0,
        Active::yes, -1 },
    { 21, "INDIVIDUAL", false, "Mariem", "Baccouche", nullptr, nullptr, "Kairouan", true, 1000, 0,
        Active::yes, 777 },
    { 22, "INDIVIDUAL", false, "Bilel", "Ferchichi", nullptr, nullptr, "Ben Arous", false, 0, 0, Active::yes,
        -1 },
    { 23, "INDIVIDUAL", false, "Houda", "Jlassi", nullptr, nullptr, "Hammamet", false, 0, 0, Active::yes,
        -1 },
    { 24, "INDIVIDUAL", false, "Slim", "Kefi", nullptr, nullptr, "Tunis", false, 0, 0, Active::yes, 888 },
    { 25, "COMPANY", false, nullptr, nullptr, "Sahel Matériaux", "5566778D/A/M/000", "La Marsa", true, 10000,
        0, Active::yes, -1 },
    { 26, "INDIVIDUAL", false, "Amel", "Oueslati", nullptr, nullptr, "Ariana", false, 0, 0, Active::yes, -1 },
    { 27, "INDIVIDUAL", false, "Oussama", "Riahi", nullptr, nullptr, "Sfax", false, 0, 0, Active::no, 99 },
    { 28, "INDIVIDUAL", false, "Rania", "Selmi", nullptr, nullptr, "Sousse", true, 2000, 0, Active::yes, -1 },
    { 29, "INDIVIDUAL", false, "Zied", "Tlili", nullptr, nullptr, "Nabeul", true, 3000, 120.75, Active::yes,
        -1 },
    { 30, "COMPANY", false, nullptr, nullptr, "Dar El Jeld Traiteur", nullptr, "Bizerte", false, 0, 0,
        Active::yes, -1 },
    { 31, "INDIVIDUAL", false, "Emna", "Mahjoub", nullptr, nullptr, "Monastir", false, 0, 0, Active::yes,
        -1 },
    { 32, "INDIVIDUAL", false, "Khaled", "Nasri", nullptr, nullptr, "Gabès", false, 0, 0, Active::yes, -1 },
    { 33, "INDIVIDUAL", false, "Asma", "Chebbi", nullptr, nullptr, "Kairouan", true, 2000, 0, Active::absent,
        321 },
    { 34, "INDIVIDUAL", false, "Nabil", "Amri", nullptr, nullptr, "Ben Arous", false, 0, 0, Active::yes, -1 },
    { 35, "COMPANY", false, nullptr, nullptr, "Nova Informatique SUARL", "2233445E/N/M/000", "Hammamet", true,
        15000, 480, Active::yes, -1 },
    { 36, "INDIVIDUAL", false, "Hela", "Belhadj", nullptr, nullptr, "Tunis", false, 0, 0, Active::yes, 432 },
    { 37, "INDIVIDUAL", false, "Tarek", "Guesmi", nullptr, nullptr, "La Marsa", true, 1500, 860, Active::yes,
        -1 },
    { 38, "INDIVIDUAL", false, "Wiem", "Hajji", nullptr, nullptr, "Ariana", false, 0, 0, Active::yes, -1 },
    { 39, "INDIVIDUAL", false, "Sofiene", "Jebali", nullptr, nullptr, "Sfax", false, 0, 0, Active::yes, 543 },
    { 40, "COMPANY", false, nullptr, nullptr, "Hôtel Les Palmiers", "3344556F/A/M/000", "Sousse", false, 0, 0,
        Active::yes, -1 },
    { 41, "INDIVIDUAL", false, "Olfa", "Labidi", nullptr, nullptr, "Nabeul", true, 1000, 310, Active::no,
        -1 },
    { 42, "INDIVIDUAL", false, "Hamza", "Maalej", nullptr, nullptr, "Bizerte", true, 1500, 0, Active::yes,
        654 },
    { 43, "INDIVIDUAL", false, "Dorra", "Romdhane", nullptr, nullptr, "Monastir", false, 0, 0, Active::yes,
        -1 },
    { 44, "INDIVIDUAL", false, "Ridha", "Saidi", nullptr, nullptr, "Gabès", false, 0, 0, Active::yes, -1 },
    { 45, "COMPANY", false, nullptr, nullptr, "Pharmacie Centrale Lac", "4455667G/P/M/000", "Kairouan", true,
        10000, 0, Active::yes, -1 },
    { 46, "INDIVIDUAL", false, "Safa", "Yahyaoui", nullptr, nullptr, "Ben Arous", false, 0, 0, Active::yes,
        -1 },
    { 47, "INDIVIDUAL", false, "Chokri", "Zribi", nullptr, nullptr, "Hammamet", false, 0, 0, Active::yes,
        -1 },
    { 48, "INDIVIDUAL", false, "Nesrine", "Abidi", nullptr, nullptr, "Tunis", false, 0, 0, Active::yes, 876 },
    { 49, "INDIVIDUAL", false, "Lotfi", "Bouslama", nullptr, nullptr, "La Marsa", true, 3000, 0, Active::yes,
        -1 },
    { 50, "COMPANY", false, nullptr, nullptr, "Boulangerie Ennour", nullptr, "Ariana", false, 0, 0,
        Active::no, -1 },
    { 51, "INDIVIDUAL", false, "Meriem", "Cherif", nullptr, nullptr, "Sfax", false, 0, 0, Active::yes, 87 },
    { 52, "INDIVIDUAL", false, "Imed", "Daoud", nullptr, nullptr, "Sousse", false, 0, 0, Active::no, -1 },
    { 53, "INDIVIDUAL", false, "Sarra", "Ellouze", nullptr, nullptr, "Nabeul", true, 2000, 45.5, Active::yes,
        -1 },
    { 54, "INDIVIDUAL", false, "Moez", "Fakhfakh", nullptr, nullptr, "Bizerte", false, 0, 0, Active::yes,
        198 },
    { 55, "COMPANY", false, nullptr, nullptr, "Transports Ben Ammar", "6677889H/A/M/000", "Monastir", true,
        15000, 480, Active::yes, -1 },
    { 56, "INDIVIDUAL", false, "Ahlem", "Gafsi", nullptr, nullptr, "Gabès", true, 1000, 0, Active::yes, -1 },
    { 57, "INDIVIDUAL", false, "Aymen", "Ben Youssef", nullptr, nullptr, "Kairouan", true, 1500, 120.75,
        Active::yes, 309 },
    { 58, "INDIVIDUAL", false, "Samia", "Kallel", nullptr, nullptr, "Ben Arous", false, 0, 0, Active::yes,
        -1 },
    { 59, "WALK_IN", false, nullptr, nullptr, nullptr, nullptr, "Sousse", false, 0, 0, Active::absent, -1 },
    { 60, "COMPANY", false, nullptr, nullptr, "Clinique El Amen", "7788990J/P/M/000", "Tunis", false, 0, 0,
        Active::yes, -1 },
};

// "Aïcha Ben Salah" -> "aicha.bensalah": letters of the e-mail's local part.
QString mailName(const QString& name)
{
    // Decomposition splits an accented letter into its base letter and a mark, so "é" becomes "e"
    // plus an accent that the filter below removes.
    QString folded = name.normalized(QString::NormalizationForm_D).toLower();
    // Spaces, hyphens and digits go too. A letter with no decomposition, such as "ø", is dropped
    // rather than replaced.
    folded.removeIf(
        [](QChar c) { return !(c >= QLatin1Char('a') && c <= QLatin1Char('z')) && c != QLatin1Char('.'); });
    return folded;
}

QJsonObject toJson(const DemoClient& c)
{
    // These members are present for every customer. invoiceRequired follows from having a company
    // name, and receiptOnly follows the walkIn flag, not the type, so client 59 gets false for it.
    QJsonObject json {
        { QStringLiteral("id"), c.id },
        { QStringLiteral("customerType"), text(c.type) },
        { QStringLiteral("walkIn"), c.walkIn },
        { QStringLiteral("invoiceRequired"), c.companyName != nullptr },
        { QStringLiteral("receiptOnly"), c.walkIn },
        { QStringLiteral("creditAllowed"), c.creditAllowed },
        { QStringLiteral("creditLimit"), c.creditLimit },
    };
    // Clients 8, 33 and 59 get no "active" key, so whoever reads these records has to choose a
    // meaning for a missing flag.
    if (c.active != Active::absent)
        json.insert(QStringLiteral("active"), c.active == Active::yes);
    if (c.firstName) {
        json.insert(QStringLiteral("firstName"), text(c.firstName));
        json.insert(QStringLiteral("lastName"), text(c.lastName));
        // Individuals whose id is a multiple of six, such as 6, 12 and 18, have no e-mail, which
        // gives the demo data records without that key. Companies are not affected: 30 and 60
        // receive theirs below.
        if (c.id % 6 != 0)
            json.insert(QStringLiteral("email"),
                QString(mailName(text(c.firstName)) + QLatin1Char('.') + mailName(text(c.lastName))
                    + QStringLiteral("@exemple.tn")));
    }
    if (c.companyName) {
        json.insert(QStringLiteral("companyName"), text(c.companyName));
        json.insert(QStringLiteral("email"), QStringLiteral("contact%1@entreprise.tn").arg(c.id));
        // The id is padded to four digits and followed by 2019, so client 5 gets "B00052019".
        json.insert(QStringLiteral("registrationNumber"),
            QStringLiteral("B%1%2").arg(c.id, 4, 10, QLatin1Char('0')).arg(2019));
        // Companies 15, 30 and 50 have no tax identifier and therefore no VAT number either.
        if (c.taxIdentifier) {
            json.insert(QStringLiteral("taxIdentifier"), text(c.taxIdentifier));
            // Only the first eight characters are used: "1234567A/M/000" becomes "TN1234567A".
            json.insert(
                QStringLiteral("vatNumber"), QString(QStringLiteral("TN") + text(c.taxIdentifier).left(8)));
        }
    }
    // Client 1 is the one row without a city, so it has neither address nor phone.
    if (c.city) {
        json.insert(QStringLiteral("billingAddress"),
            QStringLiteral("%1 rue de la Liberté, %2").arg(c.id).arg(text(c.city)));
        // The remainders keep the groups at two, three and three digits: 20 to 99, then 100 to 999
        // twice. Id 60 gives 80, 520 and 880.
        json.insert(QStringLiteral("phone"),
            QStringLiteral("+216 %1 %2 %3")
                .arg(20 + c.id % 80)
                .arg(100 + c.id * 7 % 900)
                .arg(100 + c.id * 13 % 900));
    }
    // Zero points would still count as having a card; only a negative value means none. Client 3
    // gets card "FID-00003" with 111 points.
    if (c.loyaltyPoints >= 0) {
        json.insert(
            QStringLiteral("loyaltyCardNo"), QStringLiteral("FID-%1").arg(c.id, 5, 10, QLatin1Char('0')));
        json.insert(QStringLiteral("loyaltyPoints"), c.loyaltyPoints);
    }
    return json;
}

} // namespace

ClientBook::ClientBook()
{
    const QString demo = demo::companyCode.toString();
    // Both references stay good through the loop because no further tenant is inserted into either
    // hash meanwhile.
    QList<QJsonObject>& records = m_clients[demo];
    QHash<qint64, double>& owed = m_seededOutstanding[demo];
    for (const DemoClient& c : kDemoClients) {
        records.append(toJson(c));
        // Customers without debt get no entry; seededOutstanding answers 0 for them.
        if (c.outstanding > 0)
            owed.insert(c.id, c.outstanding);
    }
}

// An unknown tenant yields an empty list, and value() adds no entry for it, unlike the operator[]
// used by the methods that change records.
QList<QJsonObject> ClientBook::clients(const QString& tenant) const { return m_clients.value(tenant); }

std::optional<QJsonObject> ClientBook::find(const QString& tenant, qint64 id) const
{
    return recordWithId(m_clients.value(tenant), id);
}

QJsonObject ClientBook::create(const QString& tenant, QJsonObject record)
{
    // operator[] makes the tenant's list when its first customer is created.
    return addRecord(m_clients[tenant], std::move(record));
}

std::optional<QJsonObject> ClientBook::update(const QString& tenant, qint64 id, QJsonObject record)
{
    return replaceRecord(m_clients[tenant], id, std::move(record));
}

bool ClientBook::remove(const QString& tenant, qint64 id) { return removeRecord(m_clients[tenant], id); }

// A reader that is set replaces the seeded amount entirely; the two are not added together.
double ClientBook::outstanding(const QString& tenant, qint64 clientId) const
{
    // No reader of its own by default: a copy of the book must not read the original's amounts.
    return m_outstanding ? m_outstanding(tenant, clientId) : seededOutstanding(tenant, clientId);
}

double ClientBook::seededOutstanding(const QString& tenant, qint64 clientId) const
{
    // An unknown tenant falls back to an empty map, and an unknown client to 0, without inserting
    // anything.
    return m_seededOutstanding.value(tenant).value(clientId, 0.0);
}

QString ClientBook::nameOf(const QJsonObject& record)
{
    // The company name wins even if the record also carries a person's name.
    const QString company = record.value(QStringLiteral("companyName")).toString();
    if (!company.isEmpty())
        return company;
    // Trimming removes the joining space when one of the names is missing. A counter customer with
    // no names at all, such as client 1, ends up with an empty string.
    return QStringList { record.value(QStringLiteral("firstName")).toString(),
        record.value(QStringLiteral("lastName")).toString() }
        .join(QLatin1Char(' '))
        .trimmed();
}

QJsonObject ClientBook::creditStatus(const QString& tenant, const QJsonObject& record) const
{
    const qint64 id = idOf(record);
    const bool allowed = record.value(QStringLiteral("creditAllowed")).toBool();
    // Without permission the limit counts as 0, whatever the record says, which also makes the
    // usage 0. The debt is still reported.
    const double limit = allowed ? record.value(QStringLiteral("creditLimit")).toDouble() : 0.0;
    // Rounded before it is used, so the available credit and the percentage agree with the
    // outstanding amount shown.
    const double owed = r3(outstanding(tenant, id));
    // Available credit stops at 0 but usage may pass 100: a limit of 1000 with 1200 owed gives 0
    // and 120. The test on the limit prevents a division by zero. With its seeded debt, client 17
    // owes 1499.999 of 1500, which leaves 0.001 available while the usage, 99.99993, rounds to
    // 100.
    return QJsonObject {
        { QStringLiteral("clientId"), id },
        { QStringLiteral("creditAllowed"), allowed },
        { QStringLiteral("creditLimit"), limit },
        { QStringLiteral("outstanding"), owed },
        { QStringLiteral("availableCredit"), allowed ? r3(std::max(0.0, limit - owed)) : 0.0 },
        { QStringLiteral("usagePercent"), limit > 0 ? r3(owed / limit * 100.0) : 0.0 },
    };
}

// Differs from ClientBook::nameOf in trimming the company name before testing it: a name made only
// of blanks falls through to the person's name here, while nameOf returns the blanks.
QString customerDisplayName(const QJsonObject& record)
{
    const QString company = record.value(QLatin1StringView("companyName")).toString().trimmed();
    if (!company.isEmpty())
        return company;
    // As the separator is always added, the trim is what cleans up a single or missing name; with
    // neither name the result is empty.
    return QString(record.value(QLatin1StringView("firstName")).toString() + QLatin1Char(' ')
        + record.value(QLatin1StringView("lastName")).toString())
        .trimmed();
}

} // namespace zantiro::standin

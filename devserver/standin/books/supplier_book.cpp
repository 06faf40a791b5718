/*
 * Keeps suppliers and their balances per company, and one list of withholding tax types shared by
 * all companies. The constructor fills the demo company from the tables below; other companies
 * start empty and gain a list at their first create. Supplier records and balances are separate
 * maps joined by supplier id, so a supplier can exist without a balance and then reads as all
 * zeros. Codes are handled apart from storing: a caller asks codeTaken or nextCode before it calls
 * create or update.
 */
#include "standin/books/supplier_book.h"

#include "standin/books/book_helpers.h"
#include "standin/books/records.h"
#include "standin/demo_data.h"

#include <QJsonValue>
#include <QRegularExpression>

#include <algorithm>

namespace zantiro::standin {

namespace {

// How the demo record carries its withholding type.
enum class Withholding { none, flat, nested };

// One row feeds two records: toJson takes the identity and withholding part, balanceJson the
// amounts.
struct DemoSupplier {
    int id;
    const char* name;
    const char* contact;
    const char* city;
    Active active;
    Withholding withholding;
    // Position in kDemoTypes counted from 1, or 0 together with Withholding::none.
    int typeId;
    double purchases; // validated purchases; what was paid and the open orders follow from it
    double paid;
    double advance;
    int openOrders;
};

// Thirty suppliers: a few inactive, one without "active", one sent with "name" and "telephone",
// some with a nested withholding type; FRS-003 still owes 1234.5.
constexpr DemoSupplier kDemoSuppliers[] = {
    { 1, "Société Tunisienne des Emballages", "Hatem Ben Ali", "Sfax", Active::yes, Withholding::nested, 1,
        18450, 18450, 0, 0 },
    { 2, "Grossiste El Amen", "Mourad Jaziri", "Tunis", Active::yes, Withholding::none, 0, 9200, 8700, 0, 1 },
    { 3, "Sahel Distribution SARL", "Lamia Trabelsi", "Sousse", Active::yes, Withholding::flat, 2, 6234.5,
        5000, 0, 2 },
    { 4, "Atlas Fournitures", "Nizar Gharbi", "Ben Arous", Active::no, Withholding::none, 0, 1200, 1200, 0,
        0 },
    { 5, "Médina Textiles", "Sonia Mejri", "Nabeul", Active::absent, Withholding::none, 0, 3400, 3000, 0, 1 },
    { 6, "Carthage Agro", "Kamel Haddad", "Bizerte", Active::yes, Withholding::none, 0, 0, 0, 0, 0 },
    { 7, "Olivier du Sahel", "Rim Chaabane", "Monastir", Active::yes, Withholding::nested, 3, 15400, 12000, 0,
        3 },
    { 8, "Tunis Papeterie", "Walid Hammami", "Tunis", Active::yes, Withholding::none, 0, 2750, 3000, 250, 0 },
    { 9, "Électro Cap Bon", "Anis Ayari", "Nabeul", Active::no, Withholding::flat, 1, 800, 800, 0, 0 },
    { 10, "Boissons du Nord", "Hela Khelifi", "Bizerte", Active::yes, Withholding::none, 0, 11200, 9800, 0,
        2 },
    { 11, "Laiterie Centrale", "Sami Sassi", "Kairouan", Active::yes, Withholding::nested, 2, 7600, 7600, 0,
        0 },
    { 12, "Quincaillerie Moderne", "Imen Dridi", "Sfax", Active::yes, Withholding::none, 0, 540, 0, 0, 1 },
    { 13, "Djerba Céramique", "Fares Mansouri", "Djerba", Active::yes, Withholding::none, 0, 4300, 4300, 0,
        0 },
    { 14, "Menzel Plastiques", "Amel Zouari", "Menzel Bourguiba", Active::no, Withholding::none, 0, 0, 0, 0,
        0 },
    { 15, "Huilerie Zitouna", "Bilel Baccouche", "Sfax", Active::yes, Withholding::flat, 3, 22000, 20000, 0,
        2 },
    { 16, "Cartonnerie du Centre", "Houda Ferchichi", "Kairouan", Active::yes, Withholding::none, 0, 1900,
        1900, 0, 0 },
    { 17, "Biscuiterie El Wafa", "Slim Jlassi", "Tunis", Active::yes, Withholding::none, 0, 3100, 2800, 0,
        1 },
    { 18, "Gafsa Phosphates Services", "Zied Kefi", "Gafsa", Active::yes, Withholding::nested, 1, 0, 0, 0,
        0 },
    { 19, "Hammamet Hôtellerie Fournitures", "Asma Oueslati", "Hammamet", Active::yes, Withholding::none, 0,
        6700, 6700, 120, 0 },
    { 20, "Sud Dattes Export", "Nabil Riahi", "Tozeur", Active::no, Withholding::none, 0, 950, 950, 0, 0 },
    { 21, "Imprimerie Ennour", "Olfa Selmi", "Ariana", Active::yes, Withholding::flat, 2, 2300, 2000, 0, 1 },
    { 22, "Froid Industriel Tunisien", "Hamza Tlili", "Ben Arous", Active::yes, Withholding::none, 0, 12800,
        12800, 0, 0 },
    { 23, "Mahdia Conserves", "Dorra Mahjoub", "Mahdia", Active::yes, Withholding::none, 0, 5400, 4400, 0,
        2 },
    { 24, "Textiles Ksar Hellal", "Ridha Nasri", "Ksar Hellal", Active::yes, Withholding::none, 0, 0, 0, 0,
        0 },
    { 25, "Pâtes Warda", "Safa Chebbi", "Sfax", Active::yes, Withholding::nested, 3, 8100, 8100, 0, 0 },
    { 26, "Nettoyage Pro Tunisie", "Chokri Amri", "Tunis", Active::yes, Withholding::none, 0, 1450, 1450, 0,
        0 },
    { 27, "Béja Céréales", "Nesrine Belhadj", "Béja", Active::no, Withholding::none, 0, 0, 0, 0, 0 },
    { 28, "Zaghouan Eaux Minérales", "Lotfi Guesmi", "Zaghouan", Active::yes, Withholding::none, 0, 3900,
        3500, 0, 1 },
    { 29, "Monastir Emballages", "Meriem Hajji", "Monastir", Active::yes, Withholding::flat, 1, 2600, 2600, 0,
        0 },
    { 30, "Kairouan Tapis", "Imed Jebali", "Kairouan", Active::yes, Withholding::none, 0, 700, 700, 0, 0 },
};

struct DemoType {
    int id;
    const char* code;
    const char* label;
    double rate;
    bool active = true;
};

// Rates are fractions, so 0.015 is 1.5%. Ids must stay equal to position plus one, because toJson
// finds a type by its index.
constexpr DemoType kDemoTypes[] = {
    { 1, "RS-HON", "Honoraires", 0.015 },
    { 2, "RS-MAR", "Marchés", 0.01 },
    { 3, "RS-LOY", "Loyers", 0.1 },
    { 4, "RS_1_5", "Retenue 1.5%", 0.015 },
    { 5, "RS_5", "Retenue 5% (ancien barème)", 0.05, false },
};

QJsonObject typeJson(const DemoType& t)
{
    return QJsonObject { { QStringLiteral("id"), t.id }, { QStringLiteral("code"), text(t.code) },
        { QStringLiteral("label"), text(t.label) }, { QStringLiteral("rate"), t.rate },
        { QStringLiteral("active"), t.active } };
}

// The products are reduced modulo 900 and raised by 100, so both groups stay between 100 and 999
// and have three digits. For id 3 they are 100 + 111 = 211 and 100 + 159 = 259.
QString phoneOf(int id)
{
    return QStringLiteral("+216 7%1 %2 %3").arg(id % 10).arg(100 + id * 37 % 900).arg(100 + id * 53 % 900);
}

// Derives everything from the row and its id, so the demo records are the same at each start.
QJsonObject toJson(const DemoSupplier& s)
{
    // One supplier uses the other pair of keys, so that readers of the records meet both forms;
    // nameOf copes with either.
    const bool alternativeKeys = s.id == 6;
    QJsonObject json {
        { QStringLiteral("id"), s.id },
        { QStringLiteral("code"), QStringLiteral("FRS-%1").arg(s.id, 3, 10, QLatin1Char('0')) },
        { alternativeKeys ? QStringLiteral("name") : QStringLiteral("raisonSociale"), text(s.name) },
        { alternativeKeys ? QStringLiteral("telephone") : QStringLiteral("phoneNumber"), phoneOf(s.id) },
        { QStringLiteral("contactNom"), text(s.contact) },
        { QStringLiteral("matriculeFiscal"),
            QStringLiteral("%1%2/A/M/000")
                .arg(1000000 + s.id * 7919)
                .arg(QLatin1Char(char('A' + s.id % 26))) },
        { QStringLiteral("registreCommerce"),
            QStringLiteral("B%1%2").arg(s.id, 4, 10, QLatin1Char('0')).arg(2015 + s.id % 9) },
        { QStringLiteral("email"), QStringLiteral("contact%1@fournisseur.tn").arg(s.id) },
        { QStringLiteral("description"), QStringLiteral("Fournisseur de %1").arg(text(s.city)) },
    };
    // Active::absent leaves the key out, which differs from sending false: readers must decide
    // what a missing "active" means.
    if (s.active != Active::absent)
        json.insert(QStringLiteral("active"), s.active == Active::yes);
    // max keeps the index at 0 when typeId is 0; that row is then unused, since such suppliers
    // have no withholding. A typeId of 2 gives index 1, RS-MAR.
    const DemoType& type = kDemoTypes[std::max(0, s.typeId - 1)];
    if (s.withholding == Withholding::nested) {
        // The type is copied into the supplier, whole here or as four flat keys below, so a later
        // change to the list of types does not alter the supplier's record.
        json.insert(QStringLiteral("withholdingTaxType"), typeJson(type));
    } else if (s.withholding == Withholding::flat) {
        json.insert(QStringLiteral("withholdingTaxTypeId"), type.id);
        json.insert(QStringLiteral("withholdingTaxCode"), text(type.code));
        json.insert(QStringLiteral("withholdingTaxLabel"), text(type.label));
        json.insert(QStringLiteral("withholdingTaxRate"), type.rate);
    }
    return json;
}

QJsonObject balanceJson(double purchases, double paid, double advance, int openOrders)
{
    // What is due never goes below zero: paying too much shows up only through the advance.
    // FRS-003 owes 6234.5 - 5000 = 1234.5. FRS-008 paid 3000 for 2750, so it is due 0 and, with
    // its advance of 250, has a net balance of -250.
    const double due = std::max(0.0, purchases - paid);
    return QJsonObject {
        { QStringLiteral("totalPurchases"), purchases },
        { QStringLiteral("totalPaid"), paid },
        { QStringLiteral("remainingDue"), due },
        { QStringLiteral("advanceAvailable"), advance },
        { QStringLiteral("netBalance"), due - advance },
        { QStringLiteral("openReceiptOrdersCount"), openOrders },
    };
}

} // namespace

// Records and balances are filled in the same pass under the same ids, which is what lets balance
// find a demo supplier's figures.
SupplierBook::SupplierBook()
{
    const QString demo = demo::companyCode.toString();
    QList<QJsonObject>& records = m_suppliers[demo];
    QHash<qint64, QJsonObject>& balances = m_balances[demo];
    for (const DemoSupplier& s : kDemoSuppliers) {
        records.append(toJson(s));
        balances.insert(s.id, balanceJson(s.purchases, s.paid, s.advance, s.openOrders));
    }
    for (const DemoType& t : kDemoTypes)
        m_types.append(typeJson(t));
}

QList<QJsonObject> SupplierBook::suppliers(const QString& tenant) const { return m_suppliers.value(tenant); }

std::optional<QJsonObject> SupplierBook::find(const QString& tenant, qint64 id) const
{
    return recordWithId(m_suppliers.value(tenant), id);
}

// No balance is made for the new supplier; balance answers zeros until setOpeningBalance is
// called.
QJsonObject SupplierBook::create(const QString& tenant, QJsonObject record)
{
    return addRecord(m_suppliers[tenant], std::move(record));
}

std::optional<QJsonObject> SupplierBook::update(const QString& tenant, qint64 id, QJsonObject record)
{
    return replaceRecord(m_suppliers[tenant], id, std::move(record));
}

// Compares without outer spaces and without regard to case, so " frs-003 " clashes with FRS-003. A
// supplier being edited passes its own id as exceptId, or its unchanged code would count as taken.
// A blank code is taken as soon as another supplier has none.
bool SupplierBook::codeTaken(const QString& tenant, const QString& code, qint64 exceptId) const
{
    const QString wanted = code.trimmed();
    for (const QJsonObject& r : m_suppliers.value(tenant)) {
        if (idOf(r) != exceptId
            && r.value(QStringLiteral("code")).toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString SupplierBook::nextCode(const QString& tenant) const
{
    // Only codes of exactly this form count; codes typed in another style are passed over. Being
    // static, the pattern is built once.
    static const QRegularExpression numbered(QStringLiteral("^FRS-(\\d+)$"));
    int highest = 0;
    for (const QJsonObject& r : m_suppliers.value(tenant)) {
        const QRegularExpressionMatch match
            = numbered.match(r.value(QStringLiteral("code")).toString().trimmed());
        // Digits too long for an int convert to 0 and so do not affect the highest.
        if (match.hasMatch())
            highest = std::max(highest, match.captured(1).toInt());
    }
    // One past the highest, so gaps are not filled again. The demo company gets FRS-031, an empty
    // one FRS-001, and after 999 the number simply grows to four digits.
    return QStringLiteral("FRS-%1").arg(highest + 1, 3, 10, QLatin1Char('0'));
}

QJsonObject SupplierBook::balance(const QString& tenant, qint64 supplierId) const
{
    // An unknown company or supplier gives a complete record of zeros, so callers need not test
    // for a missing balance, and nothing is stored by asking.
    return m_balances.value(tenant).value(supplierId, balanceJson(0, 0, 0, 0));
}

void SupplierBook::setOpeningBalance(
    const QString& tenant, qint64 supplierId, double purchases, double paid, int openOrders)
{
    // Replaces the whole balance, including any advance, which goes back to 0; the net balance
    // then equals what is due.
    m_balances[tenant].insert(supplierId, balanceJson(purchases, paid, 0, openOrders));
}

std::optional<QJsonObject> SupplierBook::withholdingTaxType(qint64 id) const
{
    return recordWithId(std::as_const(m_types), id);
}

// Types carry no company, so an addition, change or removal is seen by all of them.
QJsonObject SupplierBook::addWithholdingTaxType(QJsonObject type)
{
    return addRecord(m_types, std::move(type));
}

std::optional<QJsonObject> SupplierBook::updateWithholdingTaxType(qint64 id, QJsonObject type)
{
    return replaceRecord(m_types, id, std::move(type));
}

bool SupplierBook::removeWithholdingTaxType(qint64 id) { return removeRecord(m_types, id); }

QString SupplierBook::nameOf(const QJsonObject& record)
{
    // The fallback serves records sent with "name", and also those whose "raisonSociale" is
    // present but empty. With neither, the result is empty.
    const QString name = record.value(QStringLiteral("raisonSociale")).toString();
    return name.isEmpty() ? record.value(QStringLiteral("name")).toString() : name;
}

} // namespace zantiro::standin

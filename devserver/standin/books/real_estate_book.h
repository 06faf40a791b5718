#pragma once

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zantiro::standin {

// The real-estate records of each company, kept as the JSON the routes answer. Every record gets
// an id of its kind when created and keeps it: a POST then a PUT change one record, and every
// write shows in the next list. The demo company starts with three projects: "Résidence Les
// Jasmins" under way with every kind of record, "Villa Carthage" planned and empty, and a closed
// one without VAT holding 16 units of every status. Dates are set from the day the book is made,
// so the expiring reservation, the late phase and the late instalment stay so.
class RealEstateBook {
public:
    enum class Kind {
        project,
        budgetLine,
        phase,
        unit,
        reservation,
        contract,
        instalment,
        serviceExpense,
        expensePayment,
        stockAllocation,
        prospect,
        leasing, // one file per leasing sale, naming its "contractId"
    };

    static constexpr qint64 kJasmins = 1;
    static constexpr qint64 kCarthage = 2;
    static constexpr qint64 kClosedProject = 3;
    // The demo's budget line that another user is always changing: every change of it is refused
    // as a conflict, so the app's answer to one can be seen.
    static QString sharedLineLabel() { return QStringLiteral("Poste partagé"); }

    explicit RealEstateBook(QDate today = QDate::currentDate());

    QDate today() const { return m_today; }

    QList<QJsonObject> all(const QString& tenant, Kind kind) const;
    // The records whose member `key` holds the id, in creation order.
    QList<QJsonObject> where(const QString& tenant, Kind kind, const QString& key, qint64 id) const;
    std::optional<QJsonObject> find(const QString& tenant, Kind kind, qint64 id) const;
    // Gives the record the next id of its kind and returns it as stored.
    QJsonObject create(const QString& tenant, Kind kind, QJsonObject record);
    // Replaces the record, its id kept; none when there is no such record.
    std::optional<QJsonObject> replace(const QString& tenant, Kind kind, qint64 id, QJsonObject record);
    // Sets the given members of the record; none when there is no such record.
    std::optional<QJsonObject> merge(const QString& tenant, Kind kind, qint64 id, const QJsonObject& members);
    bool remove(const QString& tenant, Kind kind, qint64 id);
    // Removes every record of the kind the test accepts.
    void removeWhere(const QString& tenant, Kind kind, const std::function<bool(const QJsonObject&)>& test);

    // A date as the server writes it, YYYY-MM-DD.
    static QString day(const QDate& date) { return date.toString(Qt::ISODate); }

private:
    struct Records {
        QList<QJsonObject> items;
        qint64 lastId = 0;
    };
    using Company = QHash<int, Records>; // by Kind

    // The demo, in the order its records are made (their ids follow it).
    void seedDemo();
    void seedProjects(const QString& tenant);
    // The units of the project under way, by number.
    QHash<QString, qint64> seedUnits(const QString& tenant);
    QList<qint64> seedProspects(const QString& tenant);
    void seedSales(
        const QString& tenant, const QHash<QString, qint64>& units, const QList<qint64>& prospects);
    void seedSiteCosts(const QString& tenant);
    void seedClosedProjectUnits(const QString& tenant);

    QDate m_today;
    QHash<QString, Company> m_companies;
};

} // namespace zantiro::standin

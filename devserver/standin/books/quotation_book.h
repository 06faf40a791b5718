#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::standin {

struct QuotationLine {
    QString designation;
    double quantity = 0;
    double unitPriceHt = 0;
    double tvaRate = 0; // a fraction: 0.19
};

struct Quotation {
    qint64 id = 0;
    QString number;
    QString clientName;
    QDate date;
    QList<QuotationLine> lines;
};

// The quotations of each company; the demo company starts with three.
class QuotationBook {
public:
    QuotationBook();

    std::optional<Quotation> find(const QString& tenant, qint64 id) const;
    QList<Quotation> quotations(const QString& tenant) const { return m_byTenant.value(tenant); }

private:
    QHash<QString, QList<Quotation>> m_byTenant;
};

} // namespace zantiro::standin

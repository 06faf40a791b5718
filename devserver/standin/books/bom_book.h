#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace zantiro::standin {

struct Catalogue;

struct StandinBomLine {
    qint64 id = 0;
    qint64 componentProductId = 0;
    QString componentProductCode;
    QString componentProductName;
    double quantity = 0;
    QString unit; // empty: none
    double wasteRate = 0;
    qint64 lineIndex = 0; // 0: none
    QString note; // empty: none

    QJsonObject toJson() const;
};

struct StandinBom {
    qint64 id = 0;
    qint64 productId = 0;
    QString productCode; // empty: left out of the answer
    QString productName;
    QString version = QStringLiteral("V1");
    QString status = QStringLiteral("DRAFT");
    bool active = false;
    QString description; // empty: null
    QList<StandinBomLine> lines;

    QJsonObject toJson() const;
};

// Bills of materials, one list per tenant. The demo company's first look adds eight raw materials
// to its articles (kilos, litres and pieces) and finds six bills over its first finished products:
// one active, drafts, one "VALIDATED", one "archived" (lower case), one with waste rates of 0.05 and
// one whose product carries no code. The raw materials come only then, so the article figures of
// everything that never asks for a bill stay as they were.
class BomBook {
public:
    void setCatalogues(std::function<Catalogue&(const QString& tenant)> catalogueOf)
    {
        m_catalogueOf = std::move(catalogueOf);
    }
    QList<StandinBom>& boms(const QString& tenant);
    StandinBom* bom(const QString& tenant, qint64 id);
    qint64 nextId() { return ++m_lastId; }
    qint64 nextLineId() { return ++m_lastLineId; }

private:
    void seedDemo(QList<StandinBom>& boms, Catalogue& catalogue);

    std::function<Catalogue&(const QString&)> m_catalogueOf;
    QHash<QString, QList<StandinBom>> m_boms;
    qint64 m_lastId = 0;
    qint64 m_lastLineId = 0;
};

} // namespace zantiro::standin

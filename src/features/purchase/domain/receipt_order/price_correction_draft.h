#pragma once

#include "features/purchase/public/achat.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// The new purchase unit prices typed for a validated receipt order, and what they would make of
// its totals. Only lines with an id can be changed; the others count at their old cost.
class PriceCorrectionDraft {
public:
    explicit PriceCorrectionDraft(Achat order);

    // A whole number without decimals (12), any other in its shortest form with a point (12.5).
    static QString editable(double value);
    // The typed text as a price (decimal comma or point, blanks around ignored); none when it is
    // empty or not one number.
    static std::optional<double> parsed(const QString& text);

    const Achat& order() const { return m_order; }
    // The lines that have an id, in the order's order; each starts with its old cost.
    QList<qint64> lineIds() const { return m_ids; }
    QString text(qint64 lineId) const { return m_texts.value(lineId); }
    void setText(qint64 lineId, const QString& text);

    // The lines whose typed price is above 0 and not the old one, in line order.
    QList<PriceCorrection> effectiveChanges() const;
    // A field empty, unreadable, or not above 0.
    bool hasInvalidEntry() const;
    bool canConfirm() const { return !hasInvalidEntry() && !effectiveChanges().isEmpty(); }

    double oldTotalHt() const;
    double newTotalHt() const;
    double difference() const { return newTotalHt() - oldTotalHt(); }
    double paidAmount() const { return m_order.paidAmount.value_or(0); }
    // What the supplier would still be owed, never below 0.
    double newRemainder() const;

private:
    Achat m_order;
    QList<qint64> m_ids;
    QHash<qint64, QString> m_texts;
};

} // namespace zantiro

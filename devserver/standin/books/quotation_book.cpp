#include "standin/books/quotation_book.h"

#include "standin/demo_data.h"

namespace zantiro::standin {

QuotationBook::QuotationBook()
{
    m_byTenant.insert(demo::companyCode.toString(),
        {
            Quotation { 1, QStringLiteral("DV-2026-0001"), QStringLiteral("Société Horizon SARL"),
                QDate(2026, 1, 12),
                {
                    { QStringLiteral("Cahier 96 pages"), 50, 2.35, 0.19 },
                    { QStringLiteral("Stylo bille bleu (boîte de 50)"), 4, 18.9, 0.19 },
                    { QStringLiteral("Ramette papier A4 80 g"), 20, 11.5, 0.19 },
                } },
            Quotation { 2, QStringLiteral("DV-2026-0002"), QStringLiteral("Café des Arts"), QDate(2026, 2, 3),
                {
                    { QStringLiteral("Machine à café expresso"), 1, 1450, 0.19 },
                    { QStringLiteral("Moulin à café professionnel"), 1, 620, 0.19 },
                    { QStringLiteral("Tasses porcelaine (lot de 12)"), 6, 38, 0.19 },
                    { QStringLiteral("Installation et mise en service"), 1, 150, 0.07 },
                } },
            Quotation { 3, QStringLiteral("DV-2026-0003"), QStringLiteral("Mohamed Ben Salah"),
                QDate(2026, 2, 20),
                {
                    { QStringLiteral("Huile d'olive extra vierge 5 L"), 12, 42.5, 0 },
                    { QStringLiteral("Dattes Deglet Nour 1 kg"), 30, 9.8, 0 },
                } },
        });
}

std::optional<Quotation> QuotationBook::find(const QString& tenant, qint64 id) const
{
    for (const Quotation& quotation : m_byTenant.value(tenant)) {
        if (quotation.id == id)
            return quotation;
    }
    return std::nullopt;
}

} // namespace zantiro::standin

#include "features/purchase/supplier_payment/presentation/supplier_payment_detail_page.h"

#include "core/navigation/navigator.h"

#include <QBoxLayout>
#include <QLabel>

#include <cmath>
#include <utility>

namespace zantiro {

SupplierPaymentDetailPage::SupplierPaymentDetailPage(SupplierPaymentDetailPageParams params, QWidget* parent)
    : PlainTitlePage(titleFor(params), true, parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("supplierPaymentDetailPage"));
    auto* column = qobject_cast<QVBoxLayout*>(layout());
    // A payment opened from the list names its supplier once loaded.
    if (m_params.supplierId > 0 || m_params.supplierName) {
        auto* supplier = new QLabel(QStringLiteral("Fournisseur : ") + supplierLabel(), this);
        supplier->setObjectName(QStringLiteral("supplierPaymentSupplier"));
        column->insertWidget(column->count() - 1, supplier);
    }
    if (m_params.targetsReceiptOrder && m_params.prefillAmount > 0) {
        const double rounded = std::round(m_params.prefillAmount * 1000.0) / 1000.0;
        auto* amount = new QLabel(
            QStringLiteral("Espèces : ") + QString::number(rounded, 'f', 3) + QStringLiteral(" DT"), this);
        amount->setObjectName(QStringLiteral("supplierPaymentAmount"));
        column->insertWidget(column->count() - 1, amount);
    }
}

SupplierPaymentDetailPage::~SupplierPaymentDetailPage()
{
    if (!m_reported && m_params.onClosed)
        m_params.onClosed(false);
}

QString SupplierPaymentDetailPage::titleFor(const SupplierPaymentDetailPageParams& params)
{
    if (!params.targetsReceiptOrder)
        return QStringLiteral("Règlement fournisseur");
    const QString number = params.receiptOrderNumber.value_or(QString()).trimmed();
    return number.isEmpty() ? QStringLiteral("Ajouter un règlement pour ce BE")
                            : QStringLiteral("Ajouter un règlement au ") + number;
}

QString SupplierPaymentDetailPage::supplierLabel() const
{
    const QString name = m_params.supplierName.value_or(QString()).trimmed();
    return name.isEmpty() ? QStringLiteral("Fournisseur #%1").arg(m_params.supplierId) : name;
}

void SupplierPaymentDetailPage::finish(bool saved)
{
    if (!m_reported) {
        m_reported = true;
        if (m_params.onClosed)
            m_params.onClosed(saved);
    }
    if (Navigator* navigator = Navigator::of(this))
        navigator->pop();
}

} // namespace zantiro

#include "features/quotation/presentation/quotation_page.h"

#include "common/widgets/page_app_bar.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_icons.h"
#include "features/quotation/editor/presentation/quotation_detail_page.h"
#include "features/quotation/presentation/public/quotation_feature.h"

#include <QBoxLayout>
#include <QPushButton>

namespace zantiro {

QuotationPage::QuotationPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("quotationPage"));
    m_new = new QPushButton(AppIcons::icon(AppIcon::add, Qt::white), QStringLiteral("Nouveau"), this);
    m_new->setObjectName(QStringLiteral("quotationNew"));
    connect(m_new, &QPushButton::clicked, this, &QuotationPage::openNew);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->addWidget(new PageAppBar(QStringLiteral("Devis"), { m_new }, false, this));
    column->addStretch(1);
}

void QuotationPage::openNew()
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    navigator->push(std::make_unique<QuotationDetailPage>(m_container, QuotationDetailPageParams {}),
        QString::fromLatin1(kQuotationDetailRoute));
}

} // namespace zantiro

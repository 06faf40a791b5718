/*
 * Lays out a title with a button beside it, and opens the document editor on the Navigator found
 * from this page when the button is clicked.
 */
#include "features/selling/presentation/selling_page.h"

#include "core/navigation/navigator.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/selling/editor/presentation/selling_detail_page.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zantiro {

SellingPage::SellingPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("sellingPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    auto* row = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Ventes"), this);
    AppTheme::applyTextStyle(title, TextStyle::titleLarge);
    // The title takes the spare width, which pushes the button to the right edge.
    row->addWidget(title, 1);
    auto* add = new QPushButton(AppIcons::icon(AppIcon::add), QStringLiteral("Nouveau"), this);
    add->setObjectName(QStringLiteral("sellingNew"));
    connect(add, &QPushButton::clicked, this, &SellingPage::openNew);
    row->addWidget(add);
    column->addLayout(row);
    // Takes the spare height, so the row stays at the top.
    column->addStretch(1);
}

void SellingPage::openNew()
{
    // Looked up at each click, since the constructor may run before the page has its place in the
    // widget tree. Without a navigator the click does nothing.
    if (Navigator* navigator = Navigator::of(this))
        navigator->push(std::make_unique<SellingDetailPage>(m_container, SellingDetailPageParams {}),
            QStringLiteral("sellingDetail"));
}

} // namespace zantiro

#include "features/quotation/presentation/quotation_filters.h"

#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/quotation/presentation/quotation_list_format.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace zantiro {

namespace {

constexpr const char* kStatuses[] = { "DRAFT", "SENT", "ACCEPTED", "REJECTED", "CANCELED" };

} // namespace

QComboBox* quotationStatusDropDown(const QuotationStatusFilter& current, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("quotationStatusFilter"));
    box->setAccessibleName(QStringLiteral("Statut"));
    box->addItem(QStringLiteral("Tous"), QString());
    for (const char* status : kStatuses) {
        const QString code = QString::fromLatin1(status);
        box->addItem(QuotationListFormat::statusLabel(code), code);
    }
    const int index = current ? box->findData(*current) : 0;
    box->setCurrentIndex(index < 0 ? 0 : index);
    return box;
}

QuotationStatusFilter quotationStatusOf(const QComboBox* dropDown)
{
    const QString code = dropDown->currentData().toString();
    return code.isEmpty() ? QuotationStatusFilter() : QuotationStatusFilter(code);
}

DesktopQuotationFilters::DesktopQuotationFilters(const QuotationStatusFilter& current,
    std::function<void(QuotationStatusFilter)> onChosen, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("desktopQuotationFilters"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("Statut"), this);
    row->addWidget(caption);
    m_dropDown = quotationStatusDropDown(current, this);
    m_dropDown->setFixedWidth(180);
    caption->setBuddy(m_dropDown);
    row->addWidget(m_dropDown);
    connect(m_dropDown, &QComboBox::activated, this,
        [this, onChosen] { onChosen(quotationStatusOf(m_dropDown)); });
    if (current) {
        m_reset = new QPushButton(AppIcons::icon(AppIcon::close), QStringLiteral("Réinitialiser"), this);
        m_reset->setObjectName(QStringLiteral("quotationFiltersReset"));
        m_reset->setProperty("variant", QStringLiteral("text"));
        connect(m_reset, &QPushButton::clicked, this, [onChosen] { onChosen(std::nullopt); });
        row->addWidget(m_reset);
    }
    row->addStretch(1);
}

QuotationFiltersSheet::QuotationFiltersSheet(const QuotationStatusFilter& current, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("quotationFiltersSheet"));
    setWindowTitle(QStringLiteral("Filtres"));
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Filtres"), this);
    QFont bold = title->font();
    bold.setPixelSize(18);
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    auto* caption = new QLabel(QStringLiteral("Statut"), this);
    caption->setProperty("themeRole", QStringLiteral("fieldLabel"));
    column->addWidget(caption);
    m_dropDown = quotationStatusDropDown(current, this);
    caption->setBuddy(m_dropDown);
    column->addWidget(m_dropDown);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_reset = new QPushButton(QStringLiteral("Réinitialiser"), this);
    m_reset->setObjectName(QStringLiteral("quotationFiltersSheetReset"));
    m_reset->setProperty("variant", QStringLiteral("text"));
    m_apply = new QPushButton(QStringLiteral("Appliquer"), this);
    m_apply->setObjectName(QStringLiteral("quotationFiltersSheetApply"));
    m_apply->setDefault(true);
    buttons->addWidget(m_reset);
    buttons->addWidget(m_apply);
    column->addLayout(buttons);
    connect(m_reset, &QPushButton::clicked, this, [this] {
        m_result = QuotationStatusFilter();
        accept();
    });
    connect(m_apply, &QPushButton::clicked, this, [this] {
        m_result = quotationStatusOf(m_dropDown);
        accept();
    });
}

} // namespace zantiro

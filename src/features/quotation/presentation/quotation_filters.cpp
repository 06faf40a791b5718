/*
 * Builds the status drop-down and gives it to two hosts: a bar that hands the choice to a
 * callback, and a sheet that stores it as a result. The drop-down keeps each status code as item
 * data, with an empty text for "Tous", and quotationStatusOf turns that back into an optional.
 */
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

// The order here is the order shown. A code needs an entry in the label table too, or it appears
// as it stands.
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
    // "SENT" gives 2, after "Tous" and "DRAFT". findData gives -1 for an unlisted status, and the
    // box then falls back to "Tous".
    const int index = current ? box->findData(*current) : 0;
    box->setCurrentIndex(index < 0 ? 0 : index);
    return box;
}

QuotationStatusFilter quotationStatusOf(const QComboBox* dropDown)
{
    const QString code = dropDown->currentData().toString();
    return code.isEmpty() ? QuotationStatusFilter() : QuotationStatusFilter(code);
}

// The drop-down is created inside the base's argument list, so the callback reaches it through
// dropDown() when it runs.
DesktopQuotationFilters::DesktopQuotationFilters(const QuotationStatusFilter& current,
    std::function<void(QuotationStatusFilter)> onChosen, QWidget* parent)
    : DropDownFilterBar(
        QStringLiteral("Statut"), quotationStatusDropDown(current, nullptr), 180, current.has_value(),
        QStringLiteral("quotationFiltersReset"),
        [this, onChosen] { onChosen(quotationStatusOf(dropDown())); }, [onChosen] { onChosen(std::nullopt); },
        parent)
{
    setObjectName(QStringLiteral("desktopQuotationFilters"));
}

// emplace sets a result that holds no status, while assigning nullopt would clear the result
// itself and read as closed without an answer. m_result is constructed after the base, so these
// callbacks may run only once the sheet is built.
QuotationFiltersSheet::QuotationFiltersSheet(const QuotationStatusFilter& current, QWidget* parent)
    : DropDownFilterSheet(
        QStringLiteral("quotationFiltersSheet"), QStringLiteral("Statut"),
        quotationStatusDropDown(current, nullptr), [this] { m_result.emplace(std::nullopt); },
        [this] { m_result = quotationStatusOf(dropDown()); }, parent)
{
    QFont bold = titleLabel()->font();
    bold.setPixelSize(18);
    bold.setBold(true);
    titleLabel()->setFont(bold);
}

} // namespace zantiro

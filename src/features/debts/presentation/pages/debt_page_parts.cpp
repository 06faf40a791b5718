/*
 * Builds the widgets and texts the debt pages have in common. The paging footer keeps no page
 * number of its own: its signals report what the user did, drive() turns them into changes of the
 * caller's two variables followed by a call to show, and setPaging() writes the resulting position
 * back on the footer. The pills and the badge carry their state twice, as a tone for the eye and
 * as a dynamic property.
 */
#include "features/debts/presentation/pages/debt_page_parts.h"

#include "common/dates/day_text.h"
#include "common/widgets/icon_tool_button.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/debts/public/debt_payment_request.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

namespace zantiro {

namespace {

// setPaging() looks the current size up among these; a size that is not listed leaves the combo
// box with nothing selected.
const QList<int> kPageSizes = { 10, 20, 50 };

QLabel* pill(const char* name)
{
    // Made without a parent: the row layout of DebtSumPills takes it over when it is added.
    auto* label = new QLabel;
    label->setObjectName(QLatin1StringView(name));
    setRole(label, Role::chip);
    return label;
}

void setPill(QLabel* label, const QString& title, double sum, bool emphasized)
{
    label->setText(title + QStringLiteral(": ") + debtAmountText(sum));
    // What is still owed stands out.
    setTone(label, emphasized ? Tone::danger : Tone::neutral);
    label->setProperty("emphasized", emphasized);
}

} // namespace

QToolButton* debtIconButton(AppIcon glyph, const QString& tooltip, const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setAutoRaise(true);
    setReadingDirectionIcon(button, glyph);
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tooltip);
    return button;
}

QString debtCustomerLabel(const QString& name, qint64 customerId)
{
    const QString shown = shownField(name);
    // A name with nothing to show falls back on the id: customer 42 reads "Client #42".
    return shown.isEmpty() ? QStringLiteral("Client #%1").arg(customerId) : shown;
}

QString debtDayText(const std::optional<QDateTime>& date)
{
    return date ? DayText::slashed(*date) : QString();
}

DebtSumPills::DebtSumPills(QWidget* parent)
    : QWidget(parent)
    , m_total(pill("pillTotal"))
    , m_paid(pill("pillPaid"))
    , m_remaining(pill("pillRemaining"))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_total);
    row->addWidget(m_paid);
    row->addWidget(m_remaining);
    row->addStretch();
    // Gives the pills their text and neutral tone before the first real sums arrive.
    setSums(0, 0, 0);
}

void DebtSumPills::setSums(double total, double paid, double remaining)
{
    setPill(m_total, QStringLiteral("Total"), total, false);
    setPill(m_paid, QStringLiteral("Payé"), paid, false);
    // The remaining sum is shown as passed, not worked out from the other two. Zero or less stays
    // neutral.
    setPill(m_remaining, QStringLiteral("Reste"), remaining, remaining > 0);
}

QLabel* debtRemainingBadge(double amount, QWidget* parent)
{
    auto* badge = new QLabel(debtAmountText(amount), parent);
    badge->setObjectName(QStringLiteral("remainingBadge"));
    badge->setAlignment(Qt::AlignCenter);
    // The test is strict: 0 already counts as settled and takes the success tone.
    const bool owed = amount > 0;
    setRole(badge, Role::badge);
    setTone(badge, owed ? Tone::danger : Tone::success);
    setBordered(badge, true);
    badge->setProperty("owed", owed);
    return badge;
}

DebtPagingFooter::DebtPagingFooter(QWidget* parent)
    : QWidget(parent)
    , m_elements(new QLabel(this))
    , m_size(new QComboBox(this))
    , m_previous(debtIconButton(AppIcon::chevronLeft, {}, "pagePrevious", this))
    , m_pageText(new QLabel(this))
    , m_next(debtIconButton(AppIcon::chevronRight, {}, "pageNext", this))
{
    setObjectName(QStringLiteral("pagingFooter"));
    m_elements->setObjectName(QStringLiteral("pageElements"));
    m_size->setObjectName(QStringLiteral("pageSize"));
    m_pageText->setObjectName(QStringLiteral("pageText"));
    // The number travels as item data, so the handler below reads 20 directly instead of parsing
    // "20 / page".
    for (const int size : kPageSizes)
        m_size->addItem(QStringLiteral("%1 / page").arg(size), size);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->addStretch();
    row->addWidget(m_elements);
    row->addSpacing(12);
    row->addWidget(m_size);
    row->addWidget(m_previous);
    row->addWidget(m_pageText);
    row->addWidget(m_next);
    // activated answers the user's choice only, so the index set by setPaging() does not come back
    // as a sizeChosen.
    connect(m_size, &QComboBox::activated, this,
        [this](int index) { emit sizeChosen(m_size->itemData(index).toInt()); });
    connect(m_previous, &QToolButton::clicked, this, &DebtPagingFooter::previousPage);
    connect(m_next, &QToolButton::clicked, this, &DebtPagingFooter::nextPage);
}

// pageIndex counts from zero. Index 0 of 3 pages reads "Page 1 / 3" with only the next arrow
// enabled; index 2 reads "Page 3 / 3" with only the previous one. With one page or none, both
// arrows are off.
void DebtPagingFooter::setPaging(qint64 elements, int pageIndex, int pageCount, int pageSize)
{
    m_elements->setText(QStringLiteral("%1 éléments").arg(elements));
    const QSignalBlocker quiet(m_size);
    m_size->setCurrentIndex(m_size->findData(pageSize));
    m_pageText->setText(QStringLiteral("Page %1 / %2").arg(pageIndex + 1).arg(pageCount));
    m_previous->setEnabled(pageIndex >= 1);
    m_next->setEnabled(pageIndex < pageCount - 1);
}

// Call it once per footer: the connections add up, and a second call would move two pages per
// click. The variables are captured by reference, while show is copied into each handler.
void DebtPagingFooter::drive(int& page, int& pageSize, std::function<void()> show)
{
    connect(this, &DebtPagingFooter::sizeChosen, this, [&page, &pageSize, show](int size) {
        pageSize = size;
        // The old index would point at other rows under the new size.
        page = 0;
        show();
    });
    connect(this, &DebtPagingFooter::previousPage, this, [&page, show] {
        page = std::max(0, page - 1);
        show();
    });
    connect(this, &DebtPagingFooter::nextPage, this, [&page, show] {
        // No upper bound is checked here. The next arrow is off on the last page only if show ends
        // in a setPaging() with the new position.
        ++page;
        show();
    });
}

} // namespace zantiro

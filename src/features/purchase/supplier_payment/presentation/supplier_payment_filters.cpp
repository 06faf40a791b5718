/*
 * Builds the filter controls for supplier payments: a card that shows them in one row or folds to
 * search, "Filtres" and "Reset", a list of removable chips for the active criteria, and a sheet
 * that edits the criteria together. The card keeps no criteria of its own: user actions go out
 * through its callbacks, and the current values come back through showCriteria and setSearchText.
 * A chip hands its callback a full copy of the criteria with one field cleared. The sheet leaves
 * its choice in m_result. The card and the sheet build their search box and status list with the
 * same helpers.
 */
#include "features/purchase/supplier_payment/presentation/supplier_payment_filters.h"

#include "common/dates/day_text.h"
#include "common/widgets/choice_chip.h"
#include "common/widgets/day_field.h"
#include "common/widgets/filter_chip.h"
#include "common/widgets/kit/bottom_sheet.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_filters.h"
#include "features/purchase/presentation/purchase_widgets.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

namespace zantiro {

namespace {

// In one row the search is between 180 and 260 pixels wide; folded, it has no upper limit.
constexpr int kOneRowSearchWidth = 260;
// Where the row is short, the search gives up some of its width before the card folds.
constexpr int kOneRowLeastSearchWidth = 180;
// Room for the placeholder's first word beside the search icon.
constexpr int kNarrowSearchWidth = 140;

using purchase_widgets::caption;
using purchase_widgets::resetIcon;

// The card and the sheet both give their search box this same object name, so a lookup by name
// should start from the one that is meant.
QLineEdit* searchEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("supplier_payment_search"));
    edit->setPlaceholderText(QStringLiteral("Code, fournisseur..."));
    edit->setAccessibleName(QStringLiteral("Recherche"));
    edit->setToolTip(QStringLiteral("Recherche"));
    edit->setClearButtonEnabled(true);
    edit->addAction(
        AppIcons::icon(AppIcon::search, AppTheme::colors().textSecondary), QLineEdit::LeadingPosition);
    return edit;
}

// The purchase documents share their statuses and labels.
QComboBox* paymentStatusDropDown(
    const std::optional<QString>& current, const QString& allLabel, QWidget* parent)
{
    QComboBox* box = receiptOrderStatusDropDown(current, allLabel, parent);
    box->setObjectName(QStringLiteral("supplier_payment_status"));
    return box;
}

// Row 0 stands for no status. A status the list doesn't hold gives -1 from findData and also falls
// back to row 0, so the box is never left blank.
void selectStatus(QComboBox* box, const std::optional<QString>& status)
{
    const int index = status ? box->findData(*status) : 0;
    box->setCurrentIndex(index < 0 ? 0 : index);
}

} // namespace

// The callbacks are called without a test for an empty one, so the caller has to set them.
SupplierPaymentFilterCard::SupplierPaymentFilterCard(Callbacks callbacks, QWidget* parent)
    : QFrame(parent)
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("supplier_payment_filter_card"));
    setRole(this, Role::card);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(12, 10, 12, 10);
    m_row->setSpacing(8);

    m_search = searchEdit(this);
    connect(m_search, &QLineEdit::textChanged, this,
        [this](const QString& text) { m_callbacks.onKeyword(text); });
    m_status = paymentStatusDropDown(std::nullopt, QStringLiteral("Tous"), this);
    m_status->setFixedWidth(155);
    m_status->setToolTip(QStringLiteral("Statut"));
    // activated fires on a user's pick only, even of the entry already chosen, so selectStatus can
    // move the box without calling onStatus.
    connect(m_status, &QComboBox::activated, this,
        [this] { m_callbacks.onStatus(receiptOrderStatusOf(m_status)); });
    m_start = compactDayField(
        QStringLiteral("Du"), std::nullopt, m_callbacks.today,
        [this](std::optional<QDate> day) { m_callbacks.onStartDate(day); }, this);
    m_start->setObjectName(QStringLiteral("supplier_payment_start"));
    m_end = compactDayField(
        QStringLiteral("Au"), std::nullopt, m_callbacks.today,
        [this](std::optional<QDate> day) { m_callbacks.onEndDate(day); }, this);
    m_end->setObjectName(QStringLiteral("supplier_payment_end"));
    m_hideCancelled = new ChoiceChip(QStringLiteral("Masquer annulés"), this);
    m_hideCancelled->setObjectName(QStringLiteral("supplier_payment_hide_cancelled"));
    connect(m_hideCancelled, &QPushButton::toggled, this,
        [this](bool hide) { m_callbacks.onHideCancelled(hide); });
    m_filters = new QPushButton(MaterialIcons::icon(QStringLiteral("tune"), AppTheme::colors().primary),
        QStringLiteral("Filtres"), this);
    m_filters->setObjectName(QStringLiteral("supplier_payment_open_filters"));
    m_filters->setProperty("variant", QStringLiteral("outlined"));
    connect(m_filters, &QPushButton::clicked, this, [this] { m_callbacks.onOpenFilters(); });
    m_reset = new QPushButton(resetIcon(), QStringLiteral("Reset"), this);
    m_reset->setObjectName(QStringLiteral("supplier_payment_reset"));
    m_reset->setProperty("variant", QStringLiteral("outlined"));
    connect(m_reset, &QPushButton::clicked, this, [this] { m_callbacks.onReset(); });

    // arrange() reaches two items by position: the search must stay first and the stretch last. A
    // control added to the row goes between them, and into oneRowWidth() and arrange() too.
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_search, m_status, m_start, m_end, m_hideCancelled, m_filters, m_reset })
        m_row->addWidget(w);
    m_row->addStretch(0);
    showCriteria(SupplierPaymentCriteria {});
    // Sets m_oneRow and the visible controls together, so that the first resizeEvent has a true
    // state to compare with.
    arrange();
}

// Leaves the search box out: the keyword is set through setSearchText, as rewriting the text while
// the user types would move the cursor to the end.
void SupplierPaymentFilterCard::showCriteria(const SupplierPaymentCriteria& criteria)
{
    selectStatus(m_status, criteria.status);
    m_start->setDate(criteria.startDate);
    m_end->setDate(criteria.endDate);
    {
        // toggled also fires on setChecked from code; unblocked, showing the criteria would report
        // them back through onHideCancelled as a user's change.
        const QSignalBlocker quiet(m_hideCancelled);
        m_hideCancelled->setChecked(criteria.hideCancelled);
    }
    m_reset->setEnabled(criteria.hasFilters());
}

void SupplierPaymentFilterCard::setSearchText(const QString& text)
{
    // textChanged fires for setText as well, so without the blocker this would call onKeyword.
    const QSignalBlocker quiet(m_search);
    m_search->setText(text);
}

// The least width at which everything but "Filtres" fits in one row. It asks the controls for
// their hints, not the layout, which skips hidden widgets; the answer is thus the same folded or
// not, and the card doesn't flip between the two. With the margins and spacing set above, 24 + 180
// + 5 × 8 makes 244 pixels before the five other controls, and kRowWidth is the floor.
int SupplierPaymentFilterCard::oneRowWidth() const
{
    const QMargins margins = m_row->contentsMargins();
    int width = margins.left() + margins.right() + kOneRowLeastSearchWidth + 5 * m_row->spacing();
    // The minimum counts where it exceeds the hint: the status box, fixed at 155, takes 155 even
    // if its hint is 120.
    for (const QWidget* w :
        std::initializer_list<const QWidget*> { m_status, m_start, m_end, m_hideCancelled, m_reset })
        width += std::max(w->sizeHint().width(), w->minimumWidth());
    return std::max(width, int(kRowWidth));
}

// Gives the folded width whatever the present form: search, "Filtres", "Reset" and two gaps. The
// layout's own minimum in one row would let a parent layout keep the card too wide ever to fold.
QSize SupplierPaymentFilterCard::minimumSizeHint() const
{
    const QMargins margins = m_row->contentsMargins();
    const int width = margins.left() + margins.right() + 2 * m_row->spacing() + kNarrowSearchWidth
        + m_filters->sizeHint().width() + m_reset->sizeHint().width();
    return { width, QFrame::minimumSizeHint().height() };
}

void SupplierPaymentFilterCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Rearranges only when the width crosses the limit, not at every step of a resize.
    if ((event->size().width() >= oneRowWidth()) != m_oneRow)
        arrange();
}

void SupplierPaymentFilterCard::arrange()
{
    m_oneRow = width() >= oneRowWidth();
    for (QWidget* w : std::initializer_list<QWidget*> { m_status, m_start, m_end, m_hideCancelled })
        w->setVisible(m_oneRow);
    m_filters->setVisible(!m_oneRow);
    m_search->setMinimumWidth(m_oneRow ? kOneRowLeastSearchWidth : kNarrowSearchWidth);
    // QWIDGETSIZE_MAX lifts the 260 limit, so that the folded search fills what the two buttons
    // leave.
    m_search->setMaximumWidth(m_oneRow ? kOneRowSearchWidth : QWIDGETSIZE_MAX);
    // In one row the search takes the room first, up to its width; what is left stays at the end.
    m_row->setStretch(0, m_oneRow ? 10 : 1);
    m_row->setStretch(m_row->count() - 1, m_oneRow ? 1 : 0);
}

// Chips come in a fixed order: keyword, status, start, end. hideCancelled gets none, and a keyword
// of spaces alone gets none either.
QList<QWidget*> supplierPaymentCriterionChips(const SupplierPaymentCriteria& criteria,
    std::function<void(SupplierPaymentCriteria)> onRemove, QWidget* parent)
{
    QList<QWidget*> chips;
    // Each chip keeps the criteria as they were when it was built, so the chips must be rebuilt
    // after every change. With a status and a start date set, removing the status and then using
    // the old start chip would bring the status back.
    const auto without = [criteria, onRemove](auto clear) {
        return [criteria, onRemove, clear] {
            SupplierPaymentCriteria next = criteria;
            clear(next);
            onRemove(next);
        };
    };
    if (!criteria.keyword.trimmed().isEmpty())
        chips << deletableFilterChip(QStringLiteral("supplier_payment_keyword_chip"),
            QStringLiteral("search"), criteria.keyword.trimmed(),
            without([](SupplierPaymentCriteria& c) { c.keyword.clear(); }), parent);
    if (criteria.status)
        chips << deletableFilterChip(QStringLiteral("supplier_payment_status_chip"),
            QStringLiteral("check_circle_outline"), SupplierPaymentCodes::statusLabel(criteria.status),
            without([](SupplierPaymentCriteria& c) { c.status.reset(); }), parent);
    if (criteria.startDate)
        chips << deletableFilterChip(QStringLiteral("supplier_payment_start_chip"),
            QStringLiteral("calendar_today"), QStringLiteral("Du ") + DayText::slashed(*criteria.startDate),
            without([](SupplierPaymentCriteria& c) { c.startDate.reset(); }), parent);
    if (criteria.endDate)
        chips << deletableFilterChip(QStringLiteral("supplier_payment_end_chip"),
            QStringLiteral("date_range"), QStringLiteral("Au ") + DayText::slashed(*criteria.endDate),
            without([](SupplierPaymentCriteria& c) { c.endDate.reset(); }), parent);
    return chips;
}

// Starts from the current criteria, but hideCancelled has no control here and no place in the
// result: a caller building new criteria from it has to keep that flag itself.
SupplierPaymentFiltersSheet::SupplierPaymentFiltersSheet(
    const SupplierPaymentCriteria& current, std::function<QDate()> today, QWidget* parent)
    : DayRangeFilterSheet(
        QStringLiteral("supplier_payment"), current.startDate, current.endDate, std::move(today), parent)
{
    column()->setContentsMargins(16, 2, 16, 16);
    column()->setSpacing(10);
    column()->addWidget(BottomSheet::dragHandle(this));
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Filtres avancés"), this);
    AppTheme::applyTextStyle(title, TextStyle::titleMedium);
    header->addWidget(title, 1);
    header->addWidget(resetButton());
    column()->addLayout(header);

    m_search = searchEdit(this);
    m_search->setText(current.keyword);
    column()->addWidget(caption(QStringLiteral("Recherche"), m_search, this));
    column()->addWidget(m_search);
    m_status = paymentStatusDropDown(current.status, QStringLiteral("Tous les statuts"), this);
    column()->addWidget(caption(QStringLiteral("Statut"), m_status, this));
    column()->addWidget(m_status);

    // The first function resets the two fields added here and leaves the days alone; the second
    // gathers these fields and the base class's two days into m_result. The keyword is trimmed
    // there, so " abc " gives "abc", whereas the card passes on the text as typed.
    addDaysAndButtons(
        [this] {
            m_search->clear();
            m_status->setCurrentIndex(0);
        },
        [this] {
            m_result = Result { m_search->text().trimmed(), receiptOrderStatusOf(m_status), start(), end() };
        });
}

} // namespace zantiro

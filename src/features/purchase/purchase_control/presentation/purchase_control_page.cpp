/*
 * Shows the purchase anomalies of a period as header filters, four totals, a list and a pager,
 * drawn from the controller's state. The filters, the refresh button and the pager call the
 * controller, and the subscription made in the constructor answers state changes with render(). A
 * resize that crosses a width threshold lays the header out again and redraws totals and list from
 * the same state, without a new request. Totals and list are thrown away and rebuilt each time, so
 * no pointer to a widget inside them should be kept.
 */
#include "features/purchase/purchase_control/presentation/purchase_control_page.h"

#include "features/purchase/purchase_control/presentation/purchase_control_views.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
#include "core/platform/platform_providers.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/ui/date_filter/date_filter_sheet.h"
#include "features/analytics/presentation/public/kpi_card.h"
#include "features/purchase/purchase_control/purchase_control_controller.h"
#include "features/purchase/purchase_control/purchase_control_providers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro {

namespace {

using ControlState = PurchaseControlState;

constexpr int kTypeWidth = 240;

// Both areas fail together: the one whose own answer was fine says which answer failed.
QString failureIn(const ControlState& state, ControlState::Answer area, const std::exception_ptr& error)
{
    // An error with no named answer, or one that comes from this area's own answer, needs no
    // explanation beyond its words.
    const QString words = failureWords(error);
    if (!state.failedAnswer || *state.failedAnswer == area)
        return words;
    // The other area's answer failed. With failedAnswer at search, the summary area reads "Erreur
    // résumé: la liste des anomalies n'a pas pu être chargée : " and then the words.
    return (*state.failedAnswer == ControlState::Answer::search
                   ? QStringLiteral("la liste des anomalies n'a pas pu être chargée : ")
                   : QStringLiteral("le résumé n'a pas pu être chargé : "))
        + words;
}

} // namespace

// The widest form is tested first and the bounds are inclusive, so a width of exactly kWideFrom is
// already wide. This relies on kWideFrom being no smaller than kMediumFrom.
PurchaseControlPage::Form PurchaseControlPage::formFor(int width)
{
    return width >= kWideFrom ? Form::wide : width >= kMediumFrom ? Form::medium : Form::narrow;
}

QString PurchaseControlPage::typeLabel(const QString& type)
{
    return purchase_control::anomalyTypeLabel(type);
}

PurchaseControlPage::PurchaseControlPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(purchaseControlControllerProvider))
{
    setObjectName(QStringLiteral("purchaseControlPage"));
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(16);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("control_header"));
    m_title = new QLabel(QStringLiteral("Contrôle achats"), m_header);
    m_title->setObjectName(QStringLiteral("control_title"));
    setRole(m_title, Role::pageTitle);
    m_period = new QPushButton(
        MaterialIcons::icon(QStringLiteral("date_range"), AppTheme::colors().primary), {}, m_header);
    m_period->setObjectName(QStringLiteral("control_period"));
    m_period->setProperty("variant", QStringLiteral("outlined"));
    m_typeField = new QWidget(m_header);
    auto* typeColumn = new QVBoxLayout(m_typeField);
    typeColumn->setContentsMargins(0, 0, 0, 0);
    typeColumn->setSpacing(2);
    auto* typeCaption = new QLabel(QStringLiteral("Type anomalie"), m_typeField);
    setRole(typeCaption, Role::fieldLabel);
    typeColumn->addWidget(typeCaption);
    m_type = new QComboBox(m_typeField);
    m_type->setObjectName(QStringLiteral("control_type"));
    m_type->setAccessibleName(QStringLiteral("Type anomalie"));
    // An entry without a value stores an invalid QVariant, which the handler below turns into
    // nullopt, meaning no type filter.
    for (const purchase_control::TypeEntry& entry : purchase_control::anomalyTypes())
        m_type->addItem(entry.label, entry.value ? QVariant(QString::fromLatin1(entry.value)) : QVariant());
    typeCaption->setBuddy(m_type);
    typeColumn->addWidget(m_type);
    m_refresh = new QToolButton(m_header);
    m_refresh->setObjectName(QStringLiteral("control_refresh"));
    m_refresh->setIcon(AppIcons::icon(AppIcon::refresh));
    m_refresh->setIconSize(QSize(22, 22));
    m_refresh->setAutoRaise(true);
    m_refresh->setToolTip(QStringLiteral("Actualiser"));
    m_refresh->setAccessibleName(QStringLiteral("Actualiser"));
    m_column->addWidget(m_header);

    connect(m_period, &QPushButton::clicked, this, [this] { openPeriod(); });
    // QComboBox emits activated only when the user picks an entry, so the index that render() sets
    // does not come back here as a new request.
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_type->itemData(index);
        fireAndForget(m_controller->setAnomalyType(
            value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt));
    });
    connect(m_refresh, &QToolButton::clicked, this, [this] { fireAndForget(m_controller->load()); });

    auto* summary = new QWidget(this);
    summary->setObjectName(QStringLiteral("control_summary"));
    auto* summaryColumn = new QVBoxLayout(summary);
    summaryColumn->setContentsMargins(0, 0, 0, 0);
    m_summaryProgress = new QProgressBar(summary);
    m_summaryProgress->setObjectName(QStringLiteral("control_summary_progress"));
    // Equal bounds of 0 make Qt show a busy bar without a percentage.
    m_summaryProgress->setRange(0, 0);
    m_summaryProgress->setTextVisible(false);
    m_summaryProgress->setFixedHeight(3);
    summaryColumn->addWidget(m_summaryProgress);
    m_summaryError = new QLabel(summary);
    m_summaryError->setObjectName(QStringLiteral("control_summary_error"));
    m_summaryError->setWordWrap(true);
    setRole(m_summaryError, Role::notice);
    setTone(m_summaryError, Tone::danger);
    summaryColumn->addWidget(m_summaryError);
    m_cards = new QWidget(summary);
    m_cards->setObjectName(QStringLiteral("control_cards"));
    m_cardsGrid = new QGridLayout(m_cards);
    m_cardsGrid->setContentsMargins(0, 0, 0, 0);
    m_cardsGrid->setSpacing(purchase_control::kSectionGap);
    summaryColumn->addWidget(m_cards);
    m_column->addWidget(summary);

    m_listArea = new QVBoxLayout;
    m_listArea->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the list area the height that the header, totals and pager leave over.
    m_column->addLayout(m_listArea, 1);

    m_pager = new QWidget(this);
    m_pager->setObjectName(QStringLiteral("control_pager"));
    auto* pagerRow = new QHBoxLayout(m_pager);
    pagerRow->setContentsMargins(0, 0, 0, 0);
    pagerRow->addStretch(1);
    m_pageText = new QLabel(m_pager);
    m_pageText->setObjectName(QStringLiteral("control_page_text"));
    pagerRow->addWidget(m_pageText);
    // The buttons show only an icon, so the tip also serves as the name a screen reader speaks.
    auto pageButton = [this](const QString& tip, const QString& name) {
        auto* button = new QToolButton(m_pager);
        button->setObjectName(name);
        button->setIconSize(QSize(22, 22));
        button->setAutoRaise(true);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        return button;
    };
    m_previous = pageButton(QStringLiteral("Page précédente"), QStringLiteral("control_previous_page"));
    m_next = pageButton(QStringLiteral("Page suivante"), QStringLiteral("control_next_page"));
    pagerRow->addWidget(m_previous);
    pagerRow->addWidget(m_next);
    setReadingDirectionIcon(m_previous, AppIcon::chevronLeft);
    setReadingDirectionIcon(m_next, AppIcon::chevronRight);
    connect(m_previous, &QToolButton::clicked, this, [this] {
        // The pointer is null while there is no page, and the click then does nothing. Page
        // numbers count from 0, so the page before number 2 is 1, shown to the user as 2.
        if (const ControlState::Page* page = m_controller->state().page.value())
            fireAndForget(m_controller->load(page->number - 1));
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (const ControlState::Page* page = m_controller->state().page.value())
            fireAndForget(m_controller->load(page->number + 1));
    });
    m_column->addWidget(m_pager);

    // The form must be known before arrange(), which reads m_form to choose the layout.
    m_form = formFor(width());
    m_built = true;
    arrange();
    // Subscribed last, because render() touches the widgets and the form set up above. The
    // callback ignores the state it is handed, since the render methods read the controller's.
    m_subscription = container.listen(
        purchaseControlControllerProvider, [this](const ControlState&) { render(); }, true);
}

PurchaseControlPage::~PurchaseControlPage() = default;

// The four totals stand in one row, two by two, or one above the other.
int PurchaseControlPage::cardsPerRow() const
{
    return m_form == Form::wide ? 4 : m_form == Form::medium ? 2 : 1;
}

void PurchaseControlPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const Form form = formFor(width());
    if (form == Form::narrow)
        showPeriod();
    // Within one form the layouts stretch by themselves, so the totals and the list are not
    // rebuilt at each step of a window drag.
    if (form == m_form)
        return;
    m_form = form;
    arrange();
    renderSummary();
    renderList();
    tabInReadingOrder(this);
}

// Lays out the header for the present m_form. It moves only existing widgets, so it can run again
// whenever the form changes.
void PurchaseControlPage::arrange()
{
    const bool narrow = m_form == Form::narrow;
    m_column->setContentsMargins(narrow ? 12 : 16, narrow ? 16 : 56, narrow ? 12 : 16, 16);
    // A widget takes a new layout only once the old one is gone. Deleting the layout leaves its
    // widgets alive as children of m_header, and on the first call there is none to delete.
    delete m_header->layout();
    if (narrow) {
        auto* column = new QVBoxLayout(m_header);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        column->addWidget(m_title);
        column->addWidget(m_period);
        // Undoes setFixedWidth() of the wider forms, which sets both the minimum and the maximum;
        // otherwise the field would stay at kTypeWidth.
        m_typeField->setMinimumWidth(0);
        m_typeField->setMaximumWidth(QWIDGETSIZE_MAX);
        column->addWidget(m_typeField);
        column->addWidget(m_refresh, 0, Qt::AlignTrailing);
        // Ignored keeps a long period text from forcing a minimum width on the narrow page.
        m_period->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    } else {
        auto* flow = new FlowLayout(m_header, purchase_control::kSectionGap);
        m_typeField->setFixedWidth(kTypeWidth);
        m_period->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        for (QWidget* item : { static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_period), m_typeField,
                 static_cast<QWidget*>(m_refresh) })
            flow->addWidget(item);
    }
}

void PurchaseControlPage::showPeriod()
{
    const ControlState& state = m_controller->state();
    const QString period = purchase_control::fmtDate(state.fromDate) + QStringLiteral(" - ")
        + purchase_control::fmtDate(state.toDate);
    // The tip keeps the whole period readable when the button's text is cut.
    m_period->setToolTip(period);
    // Cut with an ellipsis when a narrow page leaves too little room.
    const int room = m_form == Form::narrow ? std::max(0, width() - 24 - 48) : QWIDGETSIZE_MAX;
    // In the narrow form a page 400 wide leaves 400 - 24 - 48 = 328 pixels for the text, and one
    // of 72 or less leaves 0, not a negative width.
    m_period->setText(m_period->fontMetrics().elidedText(period, Qt::ElideRight, room));
}

void PurchaseControlPage::render()
{
    const ControlState& state = m_controller->state();
    showPeriod();
    {
        // The box follows the state here, so its signals are blocked until the end of this scope
        // and nobody takes the change for a new choice.
        const QSignalBlocker quiet(m_type);
        int index = 0;
        // findData() gives -1 for a type the box does not hold. It is raised to 0, the first
        // entry, which also stands for no type.
        if (state.anomalyType)
            index = std::max(0, m_type->findData(*state.anomalyType));
        m_type->setCurrentIndex(index);
    }
    renderSummary();
    renderList();
    // The list is made again with each answer, after the pager: Tab reads it before the pager.
    tabInReadingOrder(this);
}

void PurchaseControlPage::renderSummary()
{
    const AsyncValue<PurchaseAnomalySummary>& summary = m_controller->state().summary;
    // Exactly one of progress, error and cards is visible. Loading wins over an old error or an
    // old value, so a refresh after a failure shows the bar and not the earlier message.
    const bool failed = summary.hasError() && !summary.isLoading();
    const bool shown = !failed && !summary.isLoading() && summary.hasValue();
    m_summaryProgress->setVisible(!failed && !shown);
    m_summaryError->setVisible(failed);
    m_cards->setVisible(shown);
    if (failed)
        m_summaryError->setText(QStringLiteral("Erreur résumé: ")
            + failureIn(m_controller->state(), ControlState::Answer::summary, summary.error()));
    // takeAt() hands over the layout item but not its widget, so each is disposed of separately.
    // The loop ends when the grid is empty and takeAt(0) returns null.
    while (QLayoutItem* item = m_cardsGrid->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr); // out of the page at once; freed once its events are done
            widget->deleteLater();
        }
        delete item;
    }
    // Leaves only after the grid is cleared, so old cards do not linger; past this point the
    // summary has a value to dereference.
    if (!shown)
        return;
    const PurchaseAnomalySummary& s = *summary.value();
    const QList<KpiCard::Content> tiles {
        { QStringLiteral("Total anomalies"), QString::number(s.totalAnomalies),
            QStringLiteral("warning_amber"), purchase_control::kMediumOrange, std::nullopt, std::nullopt },
        { QStringLiteral("Coût nul"), QString::number(s.unitCostZeroCount), QStringLiteral("payments"),
            purchase_control::kHighRed, std::nullopt, std::nullopt },
        { QStringLiteral("Total nul"), QString::number(s.lineTotalZeroCount), QStringLiteral("remove"),
            purchase_control::kLowBlue, std::nullopt, std::nullopt },
        { QStringLiteral("Écart cumulé"), purchase_control::three(s.totalGapAmount),
            QStringLiteral("calculate"), AppTheme::colors().primary, std::nullopt, std::nullopt },
    };
    const int perRow = cardsPerRow();
    // The grid outlives its cards and remembers its stretches. Going from four columns to two,
    // columns 2 and 3 must drop to 0 or they would keep half the width empty.
    for (int c = 0; c < 4; ++c)
        m_cardsGrid->setColumnStretch(c, c < perRow ? 1 : 0);
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        auto* card = new KpiCard(tiles.at(i), m_cards);
        card->setObjectName(QStringLiteral("control_card_%1").arg(i));
        // With their own widths ignored, the cards share the row evenly whatever the length of
        // their figures.
        card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Fills row by row: with two per row, tile 3 goes to row 3 / 2 = 1 and column 3 % 2 = 1.
        m_cardsGrid->addWidget(card, int(i) / perRow, int(i) % perRow);
    }
}

void PurchaseControlPage::renderList()
{
    // The old list goes first on every path, because each branch below puts one new widget in its
    // place. deleteLater() lets an event still running in the old list finish.
    if (m_list) {
        m_list->hide();
        m_list->setParent(nullptr);
        m_list->deleteLater();
        m_list = nullptr;
    }
    const AsyncValue<ControlState::Page>& page = m_controller->state().page;
    const bool failed = page.hasError() && !page.isLoading();
    const bool loaded = !failed && !page.isLoading() && page.hasValue();
    // The value is read only after loaded has been found true; the test below keeps the same
    // order, as there may be no value before.
    m_pager->setVisible(loaded && !page.value()->content.isEmpty());
    if (failed || !loaded || page.value()->content.isEmpty()) {
        QWidget* shown = nullptr;
        if (!failed && !loaded) {
            shown = new QWidget(this);
            shown->setObjectName(QStringLiteral("control_loading"));
            auto* row = new QHBoxLayout(shown);
            row->addWidget(new CircularProgressIndicator(shown), 0, Qt::AlignCenter);
        } else {
            // Reached after a failure or for a page that loaded without lines, so failed alone
            // decides between the two messages.
            auto* message = new QLabel(failed ? QStringLiteral("Erreur chargement: ")
                        + failureIn(m_controller->state(), ControlState::Answer::search, page.error())
                                              : QStringLiteral("Aucune anomalie détectée."),
                this);
            message->setObjectName(QStringLiteral("control_message"));
            message->setAlignment(Qt::AlignCenter);
            message->setWordWrap(true);
            shown = message;
        }
        m_list = shown;
        m_listArea->addWidget(shown, 1);
        return;
    }

    const ControlState::Page& shown = *page.value();
    const purchase_control::OpenReceipt open
        = [this](const PurchaseAnomaly& anomaly) { openReceipt(anomaly); };
    // Only the wide form has room for the table. The others show cards, which are told whether the
    // form is medium.
    m_list = m_form == Form::wide
        ? purchase_control::anomalyTable(shown.content, this, open)
        : purchase_control::anomalyCards(shown.content, m_form == Form::medium, this, open);
    m_listArea->addWidget(m_list, 1);

    // An answer that counts 0 pages still reads "Page 1 / 1" for number 0, not "Page 1 / 0".
    const int pages = shown.totalPages == 0 ? 1 : shown.totalPages;
    m_pageText->setText(QStringLiteral("Page %1 / %2").arg(shown.number + 1).arg(pages));
    // With 3 pages, number 2 reads "Page 3 / 3": previous is enabled, and next is not, since 2 + 1
    // is not below 3.
    m_previous->setEnabled(shown.number >= 1);
    m_next->setEnabled(shown.number + 1 < shown.totalPages);
}

void PurchaseControlPage::openPeriod()
{
    // The sheet may answer after the page is gone. The guarded pointer is then null and the choice
    // is dropped.
    QPointer<PurchaseControlPage> self = this;
    showDateFilterSheet(
        this,
        [self](const QDateTime& from, const QDateTime& to) {
            if (!self)
                return;
            // Whole days are asked for, whatever times the sheet returns: the 3rd to the 5th
            // becomes the 3rd at 00:00:00 to the 5th at 23:59:59, so the last day counts too.
            fireAndForget(self->m_controller->setDateRange(
                QDateTime(from.date(), QTime(0, 0)), QDateTime(to.date(), QTime(23, 59, 59))));
        },
        *m_container.read(clockProvider));
}

void PurchaseControlPage::openReceipt(const PurchaseAnomaly& a)
{
    SnackbarUtil::showInfo(this,
        QStringLiteral("Ouvrir le BE ") + a.receiptNumber + QStringLiteral(" puis corriger la ligne ")
            + purchase_control::productOf(a));
}

} // namespace zantiro

/*
 * Builds the card holding a stock exit's number, date, source depot, reason and destination, and
 * keeps its layout and editability up to date. The constructor creates the fields and lays them
 * out in two columns; later resizes rearrange the same boxes through place(). Picking a depot
 * emits the choice at once, then asks for focus to move to the article on a later turn of the
 * event loop. setState() decides what can be edited, and the date dialog and the delayed focus
 * request both consult the read-only flag it stores.
 */
#include "features/stock/stock_exit/presentation/stock_exit_header_card.h"

#include "common/widgets/day_field.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/picker/picker_keys.h"
#include "core/state/provider_container.h"
#include "features/depots/public/depot_controller.h"
#include "features/depots/public/providers.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>

namespace zantiro {

namespace {

// Card width in pixels from which two columns are used: 600 gives two, 599 gives one.
constexpr int kWideFrom = 600;

// Adding the field to the box's layout reparents it, so the card's grid holds these boxes, not the
// fields themselves.
QWidget* labelled(const QString& label, QWidget* field, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* caption = new QLabel(label, box);
    caption->setBuddy(field);
    column->addWidget(caption);
    column->addWidget(field);
    return box;
}

} // namespace

StockExitHeaderCard::StockExitHeaderCard(ProviderContainer& container, Scheduler& scheduler, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("stockExitHeaderCard"));
    setProperty("card", true);
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("stockExitNumber"));
    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("stockExitDate"));
    makeDatePickerField(m_date, [this] { openDatePicker(); });
    m_reason = new QLineEdit(this);
    m_reason->setObjectName(QStringLiteral("stockExitReason"));
    m_destination = new QLineEdit(this);
    m_destination->setObjectName(QStringLiteral("stockExitDestination"));

    SearchablePicker<Depot>::Params depots;
    // The search text is ignored: only page 0, of kDepotPageSize depots, is requested. The
    // container is captured by reference and must outlive the picker's loads.
    depots.load = [&container](QString) -> QCoro::Task<QList<Depot>> {
        DepotController* controller = container.notifier(depotControllerProvider);
        QCoro::Task<PaginatedResponse<Depot>> pending = controller->fetchPage(0, kDepotPageSize);
        co_return (co_await pending).content;
    };
    depots.label = [](const Depot& depot) { return depot.name; };
    depots.idOf = [](const Depot& depot) { return QVariant::fromValue(depot.id); };
    depots.options = { .placeholder = QStringLiteral("Dépôt source"),
        .debounce = std::chrono::milliseconds(0),
        .maxPopupHeight = 350,
        .scheduler = &scheduler };
    m_depot = new SearchablePicker<Depot>(std::move(depots), this);
    m_depot->setObjectName(QStringLiteral("stockExitDepotPicker"));
    new PickerKeys(m_depot, PickerKeys::Typing::opensPopup);
    connect(m_depot, &SearchablePickerBase::picked, this, [this] {
        if (!m_depot->selected())
            return;
        emit depotPicked(*m_depot->selected());
        // Once the pick's own event is over, the article comes next.
        QPointer<StockExitHeaderCard> self = this;
        // The zero timer fires after control returns to the event loop. The read-only flag is
        // tested then, not at the pick, because handling depotPicked may have changed it.
        QTimer::singleShot(0, this, [self] {
            if (self && !self->m_readonly)
                emit self->focusArticleRequested();
        });
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("Informations du bon de sortie"), this);
    title->setObjectName(QStringLiteral("stockExitHeaderTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    title->setFont(bold);
    column->addWidget(title);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(8);
    column->addLayout(m_grid);
    // place() finds the boxes by the order they are added here: number, date, depot, reason,
    // destination are 0 to 4. A new or moved field must be matched there.
    m_grid->addWidget(labelled(QStringLiteral("N° Bon de sortie"), m_number, this), 0, 0);
    m_grid->addWidget(labelled(QStringLiteral("Date"), m_date, this), 0, 1);
    m_grid->addWidget(labelled(QStringLiteral("Dépôt source"), m_depot, this), 1, 0);
    m_grid->addWidget(labelled(QStringLiteral("Motif / Raison"), m_reason, this), 1, 1);
    m_grid->addWidget(labelled(QStringLiteral("Destination"), m_destination, this), 2, 0, 1, 2);
    // Matches the layout just built, so a first resize to 600 or more changes nothing and a
    // narrower one rearranges.
    m_wide = true;
    tabInReadingOrder(this);
}

// Number and depot can be changed only on a new exit, while reason and destination stay editable
// until read-only. For the date only the cursor changes here; openDatePicker() does the refusing.
void StockExitHeaderCard::setState(bool isEdit, bool readonly, bool depotLocked)
{
    m_readonly = readonly;
    m_number->setEnabled(!isEdit && !readonly);
    m_date->setCursor(readonly ? Qt::ArrowCursor : Qt::PointingHandCursor);
    m_depot->setEnabled(!isEdit && !readonly && !depotLocked);
    m_reason->setReadOnly(readonly);
    m_destination->setReadOnly(readonly);
}

void StockExitHeaderCard::openDatePicker()
{
    if (m_readonly)
        return;
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("stockExitDateDialog"));
    // Each opening builds a new dialog, which frees itself and its calendar on closing; open()
    // returns without waiting for a choice.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Date"));
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(QStringLiteral("stockExitCalendar"));
    calendar->setMinimumDate(QDate(2000, 1, 1));
    calendar->setMaximumDate(QDate(2100, 1, 1));
    calendar->setSelectedDate(QDate::currentDate()); // always from today
    auto* column = new QVBoxLayout(dialog);
    column->addWidget(calendar);
    QPointer<QLineEdit> date = m_date;
    // Activation means Enter or a double click; a single click only moves the selection. Closing
    // the dialog otherwise leaves the field's text as it was.
    connect(calendar, &QCalendarWidget::activated, dialog, [dialog, date](QDate day) {
        if (date)
            date->setText(day.toString(QStringLiteral("yyyy-MM-dd")));
        dialog->accept();
    });
    dialog->open();
    calendar->setFocus();
}

void StockExitHeaderCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    place(event->size().width() >= kWideFrom);
}

void StockExitHeaderCard::place(bool wide)
{
    // Resizes that stay on the same side of the threshold, such as 700 to 650, leave the grid
    // alone.
    if (m_wide == wide)
        return;
    m_wide = wide;
    // Collected before any removal, since removing shifts the grid's indices. The boxes remain
    // children of the card, and both branches add them back in the same order, so the indices hold
    // at the next switch.
    QList<QWidget*> boxes;
    for (int i = 0; i < m_grid->count(); ++i)
        boxes.append(m_grid->itemAt(i)->widget());
    for (QWidget* box : boxes)
        m_grid->removeWidget(box);
    if (wide) {
        m_grid->addWidget(boxes.at(0), 0, 0);
        m_grid->addWidget(boxes.at(1), 0, 1);
        m_grid->addWidget(boxes.at(2), 1, 0);
        m_grid->addWidget(boxes.at(3), 1, 1);
        m_grid->addWidget(boxes.at(4), 2, 0, 1, 2);
    } else {
        // Each box takes its own row across both columns: the reason, box 3, moves from row 1,
        // column 1 to row 3.
        for (int i = 0; i < boxes.size(); ++i)
            m_grid->addWidget(boxes.at(i), i, 0, 1, 2);
    }
}

} // namespace zantiro

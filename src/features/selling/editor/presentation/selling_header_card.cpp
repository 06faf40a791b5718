/*
 * Builds the sale's header fields and keeps selection, signals and keyboard focus in step. The
 * pickers hold the chosen client and depot, while the document type lives in m_docType and is
 * mirrored on a button. A pick emits its signal first and moves the focus afterwards through a
 * queued call. The event filter handles the type button's keys and the click on the date, and the
 * flags that lock fields take effect in applyEnabled. Setting the type from code is silent; a
 * choice by the user also emits docTypeChanged.
 */
#include "features/selling/editor/presentation/selling_header_card.h"

#include "common/widgets/picker/picker_keys.h"
#include "common/widgets/picker/searchable_picker.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/clients/public/client_controller.h"
#include "features/clients/public/client_picks.h"
#include "features/clients/public/providers.h"
#include "features/depots/public/depot_controller.h"
#include "features/depots/public/depot_picks.h"
#include "features/depots/public/providers.h"
#include "features/selling/editor/sale_draft.h"
#include "features/selling/public/sale.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace zantiro {

namespace {

constexpr int kPageSize = 50;
// Card width under which each row stacks its fields: at 599 they stand one above the other, at 600
// side by side.
constexpr int kNarrowCard = 600;
// One order serves both the menu entries and the arrow keys.
constexpr std::array<DocType, 3> kCycle { DocType::receipt, DocType::deliveryNote, DocType::invoice };

// Adding the field to the box's layout also reparents it, so the box owns the field whatever
// parent it was created with.
QWidget* labelled(const QString& label, QWidget* field, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new QLabel(label, box));
    column->addWidget(field);
    return box;
}

// A type that is not in kCycle counts as the first one, which keeps the index valid for
// nextDocType and previousDocType.
int cycleIndex(DocType type)
{
    for (std::size_t i = 0; i < kCycle.size(); ++i)
        if (kCycle[i] == type)
            return int(i);
    return 0;
}

} // namespace

SellingHeaderCard::SellingHeaderCard(
    ProviderContainer& container, Scheduler& scheduler, bool isEdit, QWidget* parent)
    : QFrame(parent)
    , m_container(container)
    , m_isEdit(isEdit)
{
    setObjectName(QStringLiteral("sellingHeaderCard"));
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Informations vente"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);

    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("saleCode"));
    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("saleDate"));
    // Typing is off; the user changes the date through the calendar that a click opens.
    m_date->setReadOnly(true);

    SearchablePicker<Client>::Params clients;
    // The container is captured by reference and used at each later search, so it must outlive the
    // picker.
    clients.load = [&container](QString query) {
        return ClientPicks::firstPageMatching(container.notifier(clientControllerProvider), std::move(query));
    };
    clients.label = [](const Client& client) { return client.fullName(); };
    // The id is optional on a client; a missing one becomes 0.
    clients.idOf = [](const Client& client) { return QVariant::fromValue(client.id.value_or(0)); };
    clients.options
        = { .debounce = std::chrono::milliseconds(0), .maxPopupHeight = 350, .scheduler = &scheduler };
    m_clientPicker = new SearchablePicker<Client>(std::move(clients), this);
    m_clientPicker->setObjectName(QStringLiteral("clientPicker"));

    SearchablePicker<Depot>::Params depots;
    depots.load = [&container](QString query) {
        return DepotPicks::firstPageMatching(container.notifier(depotControllerProvider), std::move(query));
    };
    depots.label = &DepotPicks::label;
    depots.idOf = [](const Depot& depot) { return QVariant::fromValue(depot.id); };
    depots.options = clients.options;
    m_depotPicker = new SearchablePicker<Depot>(std::move(depots), this);
    m_depotPicker->setObjectName(QStringLiteral("depotPicker"));
    new PickerKeys(m_clientPicker, PickerKeys::Typing::opensPopup);
    new PickerKeys(m_depotPicker, PickerKeys::Typing::opensPopup);

    m_docTypeButton = new QPushButton(this);
    m_docTypeButton->setObjectName(QStringLiteral("docTypeSelector"));
    m_docTypeButton->setText(docTypeLabel(m_docType));
    connect(m_docTypeButton, &QPushButton::clicked, this, &SellingHeaderCard::openDocTypeMenu);

    // A lone field gets a stretch of equal weight beside it, so it keeps half the width like the
    // fields above. Each row is also kept in m_rows, because resizeEvent turns its direction
    // later.
    const auto addRow = [&](QWidget* first, QWidget* second) {
        auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
        row->setSpacing(12);
        row->addWidget(first, 1);
        if (second)
            row->addWidget(second, 1);
        else
            row->addStretch(1);
        column->addLayout(row);
        m_rows.append(row);
    };
    addRow(labelled(QStringLiteral("N° Document"), m_code, this),
        labelled(QStringLiteral("Date"), m_date, this));
    addRow(labelled(QStringLiteral("Client"), m_clientPicker, this),
        labelled(QStringLiteral("Dépôt / Entrepôt"), m_depotPicker, this));
    addRow(labelled(QStringLiteral("Type document"), m_docTypeButton, this), nullptr);

    // The signal can arrive with nothing selected; then nothing is emitted and the focus stays
    // where it is.
    connect(m_clientPicker, &SearchablePickerBase::picked, this, [this] {
        const std::optional<Client>& chosen = m_clientPicker->selected();
        if (!chosen)
            return;
        emit clientChanged(*chosen);
        // Queued, so the focus moves only once the picker has returned from the code that raised
        // the signal. With the card as context, the call is dropped if the card is destroyed
        // first.
        QMetaObject::invokeMethod(
            this, [this] { m_depotPicker->display()->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    });
    connect(m_depotPicker, &SearchablePickerBase::picked, this, [this] {
        const std::optional<Depot>& chosen = m_depotPicker->selected();
        if (!chosen)
            return;
        emit depotChanged(*chosen);
        QMetaObject::invokeMethod(
            this, [this] { emit focusArticleRequested(); }, Qt::QueuedConnection);
    });
    // The field that has the keyboard, or whose list is open, shows it by a primary edge.
    setFieldCard(this, FieldCard::regular);
    // The pickers' keys are theirs (PickerKeys); the type selector's and the date's are the card's.
    m_docTypeButton->installEventFilter(this);
    // The clicks on the date reach the card only through this filter, since a QLineEdit has no
    // clicked signal.
    m_date->installEventFilter(this);
    // Needs all five fields to exist, so it comes after their creation; it locks the code at once
    // when editing.
    applyEnabled();
}

SellingHeaderCard::~SellingHeaderCard() = default;

// Both flags are replaced on each call: leaving out the second argument withdraws an exception
// granted earlier for the type selector.
void SellingHeaderCard::setReadOnly(bool readOnly, bool typeStaysEnabled)
{
    m_readOnly = readOnly;
    m_typeStaysEnabled = typeStaysEnabled;
    applyEnabled();
}

void SellingHeaderCard::applyEnabled()
{
    // The document number can be entered only on a new sale; lifting read-only does not unlock it
    // on an existing one.
    m_code->setEnabled(!m_isEdit && !m_readOnly);
    m_date->setEnabled(!m_readOnly);
    m_clientPicker->setEnabled(!m_readOnly);
    m_depotPicker->setEnabled(!m_readOnly);
    m_docTypeButton->setEnabled(!m_readOnly || m_typeStaysEnabled);
}

void SellingHeaderCard::takeStartFocus()
{
    // The type menu also ends here, and the type just chosen may have made the card read-only; the
    // focus is then left alone.
    if (!m_readOnly)
        m_clientPicker->display()->setFocus(Qt::OtherFocusReason);
}

QString SellingHeaderCard::code() const { return m_code->text(); }
void SellingHeaderCard::setCode(const QString& code) { m_code->setText(code); }
QString SellingHeaderCard::dateText() const { return m_date->text(); }
void SellingHeaderCard::setDateText(const QString& text) { m_date->setText(text); }
std::optional<Client> SellingHeaderCard::client() const { return m_clientPicker->selected(); }
void SellingHeaderCard::setClient(std::optional<Client> client)
{
    m_clientPicker->setSelected(std::move(client));
}
std::optional<Depot> SellingHeaderCard::depot() const { return m_depotPicker->selected(); }
void SellingHeaderCard::setDepot(std::optional<Depot> depot) { m_depotPicker->setSelected(std::move(depot)); }

// Updates value and label without a signal, so an editor that fills the card from a document does
// not hear its own change.
void SellingHeaderCard::setDocType(DocType type)
{
    m_docType = type;
    m_docTypeButton->setText(docTypeLabel(type));
}

DocType SellingHeaderCard::nextDocType(DocType type)
{
    // The remainder wraps the end: invoice at 2 gives (2 + 1) % 3 = 0, the receipt.
    return kCycle[(cycleIndex(type) + 1) % kCycle.size()];
}

DocType SellingHeaderCard::previousDocType(DocType type)
{
    // The size is added before taking 1 so that the index never turns negative: receipt at 0 gives
    // (0 + 3 - 1) % 3 = 2, the invoice.
    return kCycle[(cycleIndex(type) + int(kCycle.size()) - 1) % kCycle.size()];
}

// The type is stored before the signal, so a listener that reads docType() already gets the new
// one.
void SellingHeaderCard::chooseDocType(DocType type)
{
    setDocType(type);
    emit docTypeChanged(type);
}

void SellingHeaderCard::openDocTypeMenu()
{
    if (!m_docTypeButton->isEnabled())
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("docTypeMenu"));
    // A new menu is built at each opening and deletes itself on closing; popup() returns at once,
    // so nothing after it may count on a choice.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const DocType type : kCycle) {
        menu->addAction(docTypeLabel(type), this, [this, type] {
            chooseDocType(type);
            // Queued after chooseDocType, so the listeners of docTypeChanged have had their chance
            // to change the read-only state that takeStartFocus checks.
            QMetaObject::invokeMethod(
                this, [this] { takeStartFocus(); }, Qt::QueuedConnection);
        });
    }
    menu->popup(window()->mapToGlobal(QPoint(100, 200)));
}

// The card has no signal for a new date: the chosen day is only written into the field, where
// dateText() finds it.
void SellingHeaderCard::openDatePicker()
{
    if (m_readOnly)
        return;
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("saleDatePicker"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setDateRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
    calendar->setSelectedDate(QDate::currentDate());
    column->addWidget(calendar);
    // Enter or a double click activates a day and a single click only reports clicked, so both are
    // connected to take the date and close.
    connect(calendar, &QCalendarWidget::activated, dialog, [this, dialog](QDate date) {
        m_date->setText(saleDateText(date));
        dialog->accept();
    });
    connect(calendar, &QCalendarWidget::clicked, dialog, [this, dialog](QDate date) {
        m_date->setText(saleDateText(date));
        dialog->accept();
    });
    dialog->open();
}

// True means the key is used up and the button never sees it; false leaves it to the button, as
// for Tab. Arrow keys change the type at once, without opening the menu.
bool SellingHeaderCard::docTypeKey(QKeyEvent* key)
{
    if (!m_docTypeButton->isEnabled())
        return false;
    switch (key->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openDocTypeMenu();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Right:
        chooseDocType(nextDocType(m_docType));
        return true;
    case Qt::Key_Up:
    case Qt::Key_Left:
        chooseDocType(previousDocType(m_docType));
        return true;
    default:
        return false;
    }
}

bool SellingHeaderCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_docTypeButton) {
        if (event->type() == QEvent::KeyPress)
            return docTypeKey(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // A style sheet does not follow a dynamic property by itself, hence the repolish. The
            // focus event is not consumed and still reaches the button.
            m_docTypeButton->setProperty("keyboardFocus", event->type() == QEvent::FocusIn);
            AppTheme::repolish(m_docTypeButton);
        }
    }
    if (watched == m_date && event->type() == QEvent::MouseButtonRelease)
        openDatePicker();
    return QFrame::eventFilter(watched, event);
}

// Changing the direction rearranges the existing rows in place, so no field is recreated and its
// content and focus stay.
void SellingHeaderCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QBoxLayout::Direction direction
        = width() < kNarrowCard ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    for (QBoxLayout* row : m_rows)
        row->setDirection(direction);
}

} // namespace zantiro

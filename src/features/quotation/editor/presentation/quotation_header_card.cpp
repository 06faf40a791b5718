/*
 * Builds and runs the heading form of a quotation: text fields, a client picker and a depot picker
 * set out in rows. The constructor makes the widgets first, then lays them out, chains the Tab
 * order and applies the read-only state, as these later steps use what the earlier ones made. A
 * pick leaves the card as a signal carrying the chosen record, and callers write a record back
 * through the setters. One flag, m_readOnly, governs both which widgets are enabled and whether a
 * pick is reported.
 */
#include "features/quotation/editor/presentation/quotation_header_card.h"

#include "common/money/parse_amount.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/picker/picker_keys.h"
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/clients/public/client_controller.h"
#include "features/clients/public/client_picks.h"
#include "features/clients/public/providers.h"
#include "features/depots/public/depot_controller.h"
#include "features/depots/public/depot_picks.h"
#include "features/depots/public/providers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace zantiro {

namespace {

// The field arrives as a child of the card. Adding it to this column moves it under the box, so
// from then on the box owns it, and hiding or deleting the box takes the field along.
QWidget* labelled(const QString& label, QWidget* field, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* caption = new QLabel(label, box);
    setRole(caption, Role::fieldLabel);
    keepAlignedToLayout(caption, Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(caption);
    column->addWidget(field);
    return box;
}

// The name is read as Latin-1, so it has to stay plain ASCII to come out as written.
QLineEdit* textField(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1StringView(name));
    keepAlignedToLayout(edit, Qt::AlignLeft | Qt::AlignVCenter);
    return edit;
}

// The picker's own arrow is for the mouse: the keyboard opens the picker from its field.
void keyboardThroughField(QWidget* picker)
{
    // The search covers the whole subtree, but only the buttons that exist now: call this once the
    // picker is built.
    for (QToolButton* arrow : picker->findChildren<QToolButton*>())
        arrow->setFocusPolicy(Qt::NoFocus);
}

} // namespace

QuotationHeaderCard::QuotationHeaderCard(ProviderContainer& container, Scheduler& scheduler, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("quotationHeaderCard"));
    setRole(this, Role::card);

    m_number = textField(this, "quotationNumber");
    m_number->setReadOnly(true);
    m_number->setEnabled(false); // numbers are the server's
    m_date = textField(this, "quotationDate");
    m_date->setReadOnly(true);
    m_validUntil = textField(this, "quotationValidUntil");
    m_validUntil->setPlaceholderText(QStringLiteral("AAAA-MM-JJ"));
    buildPickers(container, scheduler);
    m_project = textField(this, "quotationProject");
    m_deposit = textField(this, "quotationDeposit");
    m_deposit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // A percentage of the total with taxes: no sign.
    AmountInput::attach(m_deposit, AmountRule { .decimals = 3, .kind = AmountKind::rate });
    // textChanged also fires when code sets the text, so filling the deposit through
    // depositField() emits depositEdited just as typing does.
    connect(m_deposit, &QLineEdit::textChanged, this, &QuotationHeaderCard::depositEdited);
    m_siteAddress = textField(this, "quotationSiteAddress");
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("quotationNote"));
    // Tab leaves the note instead of typing a tab character into it, so the keyboard can move on
    // from there.
    m_note->setTabChangesFocus(true);
    const int lineHeight = m_note->fontMetrics().lineSpacing();
    // Room for two lines, the document's margin above and below, and 16 pixels more. With a line
    // spacing of 17 and a margin of 4, that is 34 + 8 + 16 = 58.
    m_note->setFixedHeight(2 * lineHeight + 2 * int(m_note->document()->documentMargin()) + 16);

    layOut();
    // The calls form one chain: each puts its second widget right after its first, so a new field
    // needs a call on both sides of it. The pickers take part through their display field, the
    // widget that gets the focus. The number is left out, being disabled.
    setTabOrder(m_date, m_validUntil);
    setTabOrder(m_validUntil, m_clientPicker->display());
    setTabOrder(m_clientPicker->display(), m_depotPicker->display());
    setTabOrder(m_depotPicker->display(), m_project);
    setTabOrder(m_project, m_deposit);
    setTabOrder(m_deposit, m_siteAddress);
    setTabOrder(m_siteAddress, m_note);

    // Dense fields, so the heading leaves room for the lines; a picker whose list is open keeps a
    // primary edge while the focus is in its search box.
    setFieldCard(this, FieldCard::compact);
    // m_readOnly is still false here, so this enables the fields. It touches both pickers and the
    // note, and so has to come after they are made.
    applyReadOnly();
}

void QuotationHeaderCard::buildPickers(ProviderContainer& container, Scheduler& scheduler)
{
    const SearchablePickerBase::Options options { .placeholder = {},
        .searchHint = QStringLiteral("Rechercher…"),
        .debounce = std::chrono::milliseconds(0),
        .maxPopupHeight = 350,
        .scheduler = &scheduler };

    SearchablePicker<Client>::Params clients;
    // The server is asked again at each change, without local filtering.
    clients.load = [&container](QString query) {
        // The container is captured by reference and used when the picker loads, after
        // buildPickers() has returned, so it has to outlive the picker. The depot picker below has
        // the same need.
        return ClientPicks::firstPageMatching(container.notifier(clientControllerProvider), std::move(query));
    };
    clients.label = &ClientPicks::label;
    // A client's id is optional, unlike a depot's: without one, the client is identified to the
    // picker as 0.
    clients.idOf = [](const Client& client) { return QVariant::fromValue(client.id.value_or(0)); };
    clients.options = options;
    m_clientPicker = new SearchablePicker<Client>(std::move(clients), this);
    m_clientPicker->setObjectName(QStringLiteral("clientPicker"));

    SearchablePicker<Depot>::Params depots;
    // Only the first page is searched, here.
    depots.load = [&container](QString query) {
        return DepotPicks::firstPageMatching(container.notifier(depotControllerProvider), std::move(query));
    };
    depots.label = &DepotPicks::label;
    depots.idOf = [](const Depot& depot) { return QVariant::fromValue(depot.id); };
    depots.options = options;
    m_depotPicker = new SearchablePicker<Depot>(std::move(depots), this);
    m_depotPicker->setObjectName(QStringLiteral("depotPicker"));

    new PickerKeys(m_clientPicker, PickerKeys::Typing::opensPopup);
    new PickerKeys(m_depotPicker, PickerKeys::Typing::ignored);
    keyboardThroughField(m_clientPicker);
    keyboardThroughField(m_depotPicker);

    // The signal only says that something was picked; the record is read back from the picker.
    // Nothing goes out when the selection is empty or the card is read-only, so a receiver of
    // clientChosen gets an actual client. The depot handler follows the same rule.
    connect(m_clientPicker, &SearchablePickerBase::picked, this, [this] {
        const std::optional<Client>& chosen = m_clientPicker->selected();
        if (m_readOnly || !chosen)
            return;
        emit clientChosen(*chosen);
    });
    connect(m_depotPicker, &SearchablePickerBase::picked, this, [this] {
        const std::optional<Depot>& chosen = m_depotPicker->selected();
        if (m_readOnly || !chosen)
            return;
        emit depotChosen(*chosen);
    });
}

void QuotationHeaderCard::layOut()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("Informations devis"), this);
    title->setObjectName(QStringLiteral("quotationHeaderTitle"));
    keepAlignedToLayout(title, Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = title->font();
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    title->setFont(font);
    column->addWidget(title);

    // Each cell comes with its stretch, its share of the row's width: 2 and 1 give the project
    // about two thirds and the deposit one third. Rows passed with stacks set are kept in m_rows,
    // where resizeEvent() turns them. A row of one field looks the same in either direction and is
    // not kept.
    const auto addRow = [&](QList<QPair<QWidget*, int>> cells, bool stacks) {
        auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
        row->setSpacing(8);
        for (const auto& [cell, stretch] : cells)
            row->addWidget(cell, stretch);
        column->addLayout(row);
        if (stacks)
            m_rows.append(row);
    };
    addRow({ { labelled(QStringLiteral("N° Devis"), m_number, this), 1 },
               { labelled(QStringLiteral("Date"), m_date, this), 1 },
               { labelled(QStringLiteral("Valable jusqu'au"), m_validUntil, this), 1 } },
        true);
    addRow({ { labelled(QStringLiteral("Client"), m_clientPicker, this), 1 },
               { labelled(QStringLiteral("Dépôt / Entrepôt"), m_depotPicker, this), 1 } },
        true);
    addRow({ { labelled(QStringLiteral("Projet / chantier"), m_project, this), 2 },
               { labelled(QStringLiteral("Acompte %"), m_deposit, this), 1 } },
        true);
    addRow({ { labelled(QStringLiteral("Adresse chantier"), m_siteAddress, this), 1 } }, false);
    addRow({ { labelled(QStringLiteral("Note"), m_note, this), 1 } }, false);
}

void QuotationHeaderCard::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    applyReadOnly();
}

void QuotationHeaderCard::applyReadOnly()
{
    // Number and date are not in this list: the constructor locks them, and listing them here
    // would unlock them on setReadOnly(false).
    for (QLineEdit* edit : { m_validUntil, m_project, m_deposit, m_siteAddress }) {
        edit->setReadOnly(m_readOnly);
        edit->setEnabled(!m_readOnly);
    }
    m_note->setReadOnly(m_readOnly);
    m_note->setEnabled(!m_readOnly);
    m_clientPicker->setEnabled(!m_readOnly);
    m_depotPicker->setEnabled(!m_readOnly);
}

void QuotationHeaderCard::takeStartFocus()
{
    // While the card is hidden the request is dropped, not put off until it shows, so call this
    // after the card has become visible.
    if (!m_readOnly && isVisible())
        m_clientPicker->display()->setFocus(Qt::OtherFocusReason);
}

std::optional<Client> QuotationHeaderCard::client() const { return m_clientPicker->selected(); }
void QuotationHeaderCard::setClient(std::optional<Client> client)
{
    // There is no read-only check here or in setDepot(): the flag limits what the user does, not
    // what the editor loads.
    m_clientPicker->setSelected(std::move(client));
}
std::optional<Depot> QuotationHeaderCard::depot() const { return m_depotPicker->selected(); }
void QuotationHeaderCard::setDepot(std::optional<Depot> depot)
{
    m_depotPicker->setSelected(std::move(depot));
}

void QuotationHeaderCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The limit itself does not stack: at 600 the rows lie side by side, at 599 they stack. Giving
    // a row the direction it already has changes nothing, so this can run at each resize.
    m_stacked = width() < kNarrow;
    const QBoxLayout::Direction direction = m_stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    for (QBoxLayout* row : std::as_const(m_rows))
        row->setDirection(direction);
}

} // namespace zantiro

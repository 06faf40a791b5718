/*
 * Shows one supplier's ledger under a header of filters, as a table on a wide page and as cards on
 * a narrow one. The filter fields are the source of truth: a handler changes them, showFilters()
 * copies them to the buttons, and reload() turns them into a request for the controller. The
 * result is not awaited; the subscription calls render(), which reads the controller's state and
 * replaces the whole content area. Crossing the width limit redraws from that same state without a
 * new request.
 */
#include "features/purchase/supplier_payment/presentation/supplier_ledger_page.h"

#include "common/dates/day_text.h"
#include "common/widgets/choice_chip.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/generic_list/surface_card.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/page_app_bar.h"
#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/purchase/supplier_ledger/supplier_ledger_controller.h"
#include "features/purchase/supplier_ledger/supplier_ledger_providers.h"
#include "features/purchase/supplier_payment/presentation/supplier_ledger_format.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace zantiro {

namespace {

// The ledger has its own Tone enum beside the theme's; the widgets here take the theme's, so each
// value is translated one to one.
Tone appTone(ledger::Tone tone)
{
    switch (tone) {
    case ledger::Tone::danger:
        return Tone::danger;
    case ledger::Tone::warning:
        return Tone::warning;
    case ledger::Tone::success:
        return Tone::success;
    case ledger::Tone::neutral:
        break;
    }
    return Tone::neutral;
}

// A pill of the tone: the theme's badge with its edge.
QLabel* pill(const QString& text, ledger::Tone tone, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    setRole(label, Role::badge);
    setTone(label, appTone(tone));
    setBordered(label, true);
    // Maximum stops the pill from growing past its text when a layout has width to spare.
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return label;
}

QLabel* typeChip(const std::optional<QString>& type, QWidget* parent)
{
    return pill(ledger::typeLabel(type), ledger::Tone::neutral, QStringLiteral("ledger_type_chip"), parent);
}

QLabel* statusChip(const std::optional<QString>& status, QWidget* parent)
{
    // The text is the status as received, while the tone comes from its upper-cased form: "paid"
    // is shown in lower case and still gets the success tone.
    return pill(status.value_or(QStringLiteral("-")), ledger::statusTone(status),
        QStringLiteral("ledger_status_chip"), parent);
}

QString orDash(const std::optional<QString>& text) { return text ? *text : QStringLiteral("-"); }

} // namespace

SupplierLedgerPage::SupplierLedgerPage(ProviderContainer& container, Fournisseur fournisseur, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_fournisseur(std::move(fournisseur))
{
    setObjectName(QStringLiteral("supplierLedgerPage"));
    // A supplier without an id is looked up as 0. reload() uses the same fallback, so the state
    // being watched and the one being loaded keep the same key.
    const qint64 supplierId = m_fournisseur.id.value_or(0);
    m_controller = container.notifier(supplierLedgerControllerProvider(supplierId));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageAppBar(QStringLiteral("Livret fournisseur"), {}, true, this);
    bar->setObjectName(QStringLiteral("ledger_app_bar"));
    bar->addAction(AppIcon::refresh, QStringLiteral("Recharger"), [this] { reload(); })
        ->setObjectName(QStringLiteral("ledger_reload"));
    column->addWidget(bar);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 16);
    body->setSpacing(12);
    column->addLayout(body, 1);

    auto* header = new SurfaceCard(this);
    header->setObjectName(QStringLiteral("ledger_header"));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 14, 16, 14);
    headerColumn->setSpacing(10);
    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    auto* icon = new QLabel(header);
    icon->setPixmap(
        MaterialIcons::icon(QStringLiteral("receipt_long"), AppTheme::colors().primary).pixmap(26, 26));
    first->addWidget(icon);
    auto* name = new QLabel(m_fournisseur.shownName(), header);
    name->setObjectName(QStringLiteral("ledger_supplier_name"));
    name->setWordWrap(true);
    setRole(name, Role::pageTitle);
    first->addWidget(name, 1);
    // value_or() folds a missing code and an empty one into the same case, and neither gets a
    // chip.
    if (const QString code = m_fournisseur.code.value_or(QString()); !code.isEmpty())
        first->addWidget(pill(QStringLiteral("Code ") + code, ledger::Tone::neutral,
            QStringLiteral("ledger_code_chip"), header));
    headerColumn->addLayout(first);

    auto* filters = new QWidget(header);
    auto* flow = new FlowLayout(filters, 10);
    const QColor primary = AppTheme::colors().primary;
    m_startButton
        = new QPushButton(MaterialIcons::icon(QStringLiteral("calendar_today"), primary), {}, filters);
    m_startButton->setObjectName(QStringLiteral("ledger_date_from"));
    m_endButton
        = new QPushButton(MaterialIcons::icon(QStringLiteral("calendar_today"), primary), {}, filters);
    m_endButton->setObjectName(QStringLiteral("ledger_date_to"));
    m_canceledChip = new ChoiceChip(QStringLiteral("Afficher annulés"), filters);
    m_canceledChip->setIcon(MaterialIcons::icon(QStringLiteral("close"), primary));
    m_canceledChip->setObjectName(QStringLiteral("ledger_include_canceled"));
    auto* reset = new QPushButton(
        MaterialIcons::icon(QStringLiteral("refresh"), primary), QStringLiteral("Reset"), filters);
    reset->setObjectName(QStringLiteral("ledger_reset"));
    for (QPushButton* button : { m_startButton, m_endButton, reset })
        button->setProperty("variant", QStringLiteral("outlined"));
    for (QPushButton* button : { m_startButton, m_endButton, m_canceledChip, reset })
        flow->addWidget(button);
    headerColumn->addWidget(filters);
    body->addWidget(header);

    connect(m_startButton, &QPushButton::clicked, this, [this] { pickDate(true); });
    connect(m_endButton, &QPushButton::clicked, this, [this] { pickDate(false); });
    // toggled fires for changes made by code as well as by clicks. Comparing with the field lets
    // through real changes only, so one click gives one request.
    connect(m_canceledChip, &QPushButton::toggled, this, [this](bool on) {
        if (on == m_includeCanceled)
            return;
        m_includeCanceled = on;
        showFilters();
        reload();
    });
    // All the filters are cleared before the single reload, so no request goes out with a
    // half-reset mix.
    connect(reset, &QPushButton::clicked, this, [this] {
        m_start.reset();
        m_end.reset();
        m_includeCanceled = false;
        showFilters();
        reload();
    });

    // Holds the one widget that render() swaps; the stretch gives it the height left under the
    // header.
    m_area = new QVBoxLayout;
    m_area->setContentsMargins(0, 0, 0, 0);
    body->addLayout(m_area, 1);

    showFilters();
    // Must be set before the subscription, since render() reads it to choose the form. Until the
    // page has been laid out, width() is just Qt's default size, and resizeEvent() corrects the
    // choice later.
    m_table = width() >= kTableFrom;
    // The listener ignores the state it is handed and lets render() read the controller, so a
    // redraw after a resize and one after a load take the same path.
    m_subscription = container.listen(
        supplierLedgerControllerProvider(supplierId), [this](const AsyncValue<SupplierLedger>&) { render(); },
        true);
}

SupplierLedgerPage::~SupplierLedgerPage() = default;

QString SupplierLedgerPage::title() const { return QStringLiteral("Livret fournisseur"); }

void SupplierLedgerPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Content is rebuilt only when the limit of 850 is crossed: going from 840 to 860 redraws,
    // going from 860 to 1200 leaves the layouts to stretch.
    const bool table = width() >= kTableFrom;
    if (table == m_table)
        return;
    m_table = table;
    render();
}

void SupplierLedgerPage::showFilters()
{
    m_startButton->setText(
        m_start ? QStringLiteral("Du ") + DayText::slashed(*m_start) : QStringLiteral("Date début"));
    m_endButton->setText(
        m_end ? QStringLiteral("Au ") + DayText::slashed(*m_end) : QStringLiteral("Date fin"));
    // Copying the field into the chip is not a user action, so toggled is held back until this
    // function returns.
    const QSignalBlocker quiet(m_canceledChip);
    m_canceledChip->setChecked(m_includeCanceled);
}

// Serves both date buttons. The answer arrives after this function has returned, which is why
// start is captured by value and the field is chosen again inside the callback.
void SupplierLedgerPage::pickDate(bool start)
{
    // Today comes from the clock provider, not from the system directly, so the picker's opening
    // day and limits follow whatever clock the container holds. With today in June 2025, days from
    // 1 January 2020 to 1 January 2027 are offered.
    const QDate today = m_container.read(clockProvider)->now().date();
    const std::optional<QDate> current = start ? m_start : m_end;
    DayPickerOptions options { .initial = current.value_or(today),
        .first = QDate(today.year() - 5, 1, 1),
        .last = QDate(today.year() + 2, 1, 1) };
    // Whatever the picker gives becomes the date: a dismissed picker clears it.
    startTask(this, pickDay(this, options), [this, start](std::optional<QDate> chosen) {
        (start ? m_start : m_end) = chosen;
        // The button text is updated first, so the new filter is visible while its request is
        // still running.
        showFilters();
        reload();
    });
}

void SupplierLedgerPage::reload()
{
    // Built afresh from the fields on each call; a date that is not set leaves its bound
    // untouched, so that side stays open.
    SupplierLedgerFilterRequest filter;
    if (m_start)
        filter.dateFrom = DayText::startOfDayIso(*m_start);
    // The upper bound is the end of its day and the lower one the start, so choosing 5 March for
    // both covers that whole day.
    if (m_end)
        filter.dateTo = DayText::endOfDayIso(*m_end);
    filter.includeCanceled = m_includeCanceled;
    fireAndForget(m_controller->load(m_fournisseur.id.value_or(0), filter));
}

// Replaces the content in full on each call, so no widget has to be patched when the state or the
// form changes. The order of the cases matters: a running load hides an earlier error, and also
// hides lines that were loaded before it.
void SupplierLedgerPage::render()
{
    // deleteLater() waits for the event loop, so the old content is hidden and detached now; it
    // would otherwise keep its place in the layout beside the new content. Deferring also matters
    // when the redraw starts from an event of a widget inside it.
    if (m_shown) {
        m_shown->hide();
        m_shown->setParent(nullptr);
        m_shown->deleteLater();
        m_shown = nullptr;
    }
    const AsyncValue<SupplierLedger>& state = m_controller->state();
    QWidget* shown = nullptr;
    if (state.hasError() && !state.isLoading()) {
        auto* message = new QLabel(QStringLiteral("Erreur : ") + failureWords(state.error()), this);
        message->setObjectName(QStringLiteral("ledger_message"));
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        shown = message;
    } else if (state.isLoading() || !state.hasValue()) {
        // A state with neither a value nor an error also ends here, so the branches below can read
        // value() without a null check.
        auto* holder = new QWidget(this);
        holder->setObjectName(QStringLiteral("ledger_loading"));
        auto* row = new QHBoxLayout(holder);
        row->addWidget(new CircularProgressIndicator(holder), 0, Qt::AlignCenter);
        shown = holder;
    } else if (state.value()->lines.isEmpty()) {
        // The totals are built by table() and cards(), so an empty ledger shows this sentence and
        // no totals.
        auto* message = new QLabel(QStringLiteral("Aucune écriture trouvée."), this);
        message->setObjectName(QStringLiteral("ledger_message"));
        message->setAlignment(Qt::AlignCenter);
        shown = message;
    } else {
        shown = m_table ? table(*state.value(), this) : cards(*state.value(), this);
    }
    m_shown = shown;
    m_area->addWidget(shown, 1);
    // A child created under a parent that is already on screen stays hidden until it is shown
    // explicitly.
    shown->show();
}

// Shared by both forms, so a figure has the same wording and tone at each width.
QWidget* SupplierLedgerPage::totalsCard(const SupplierLedger& ledger, QWidget* parent) const
{
    auto* card = new SurfaceCard(parent);
    card->setObjectName(QStringLiteral("ledger_totals"));
    auto* flow = new FlowLayout(card, 8);
    flow->setContentsMargins(12, 12, 12, 12);
    // One row per chip. The key gives the pill its object name, such as "ledger_total_due", apart
    // from the French label. A remaining due of 120.5 reads "Reste: 120.500 DT" in the danger
    // tone; a net balance of -40 stays neutral, because it uses dueTone() and not the tone of the
    // running balance.
    const struct {
        const char* key;
        QString label;
        double amount;
        ledger::Tone tone;
    } chips[] = {
        { "purchases", QStringLiteral("Achats"), ledger.totalPurchases, ledger::Tone::neutral },
        { "paid", QStringLiteral("Payé"), ledger.totalPaid, ledger::Tone::success },
        { "due", QStringLiteral("Reste"), ledger.remainingDue, ledger::dueTone(ledger.remainingDue) },
        { "advance", QStringLiteral("Avance"), ledger.advanceAvailable,
            ledger::advanceTone(ledger.advanceAvailable) },
        { "net", QStringLiteral("Solde net"), ledger.netBalance, ledger::dueTone(ledger.netBalance) },
    };
    for (const auto& chip : chips)
        flow->addWidget(pill(chip.label + QStringLiteral(": ") + ledger::money(chip.amount), chip.tone,
            QStringLiteral("ledger_total_%1").arg(QLatin1StringView(chip.key)), card));
    return card;
}

QWidget* SupplierLedgerPage::table(const SupplierLedger& ledger, QWidget* parent) const
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("ledger_table_form"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(totalsCard(ledger, holder));

    // The row count is fixed up front, because setItem() and setCellWidget() need the row to
    // exist.
    auto* tableWidget = new QTableWidget(int(ledger.lines.size()), 8, holder);
    tableWidget->setObjectName(QStringLiteral("ledger_table"));
    tableWidget->setHorizontalHeaderLabels({ QStringLiteral("Date"), QStringLiteral("Type"),
        QStringLiteral("Référence"), QStringLiteral("Libellé"), QStringLiteral("Débit"),
        QStringLiteral("Crédit"), QStringLiteral("Solde"), QStringLiteral("Statut") });
    setRole(tableWidget->horizontalHeader(), Role::tableHeader);
    tableWidget->verticalHeader()->hide();
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidget->setSelectionMode(QAbstractItemView::NoSelection);
    tableWidget->setWordWrap(true);
    tableWidget->setTextElideMode(Qt::ElideRight);
    tableWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* columns = tableWidget->horizontalHeader();
    // Stretch is applied to all the columns first and then overridden for the wording column,
    // whose width can be set by hand only once it no longer stretches. At a page width of 850, the
    // margins leave 816; 260 go to the wording and the other seven columns share 556, about 79
    // each before frame and scroll bar.
    columns->setSectionResizeMode(QHeaderView::Stretch);
    columns->setSectionResizeMode(3, QHeaderView::Fixed);
    tableWidget->setColumnWidth(3, 260);
    for (int row = 0; row < ledger.lines.size(); ++row) {
        const SupplierLedgerLine& line = ledger.lines.at(row);
        // Puts a text in a cell of the current row and returns the item for further styling; the
        // table owns it from then on.
        auto put = [&](int col, const QString& text) {
            auto* item = new QTableWidgetItem(text);
            tableWidget->setItem(row, col, item);
            return item;
        };
        put(0, ledger::formatDate(line.date));
        put(1, QString()); // the chip shows it
        tableWidget->setCellWidget(row, 1, kit::cellHolding(typeChip(line.type, nullptr), tableWidget));
        put(2, orDash(line.documentCode));
        // A long wording may be cut off in its cell, so the tooltip carries it in full.
        put(3, orDash(line.label))->setToolTip(orDash(line.label));
        put(4, ledger::money(line.debitAmount));
        put(5, ledger::money(line.creditAmount));
        QTableWidgetItem* balance = put(6, ledger::money(line.balance));
        QFont heavy = balance->font();
        heavy.setBold(true);
        balance->setFont(heavy);
        balance->setForeground(ledger::toneColor(ledger::balanceTone(line.balance)));
        // The tone's name is stored beside the colour, so the item's tone can be read back without
        // comparing theme colours.
        balance->setData(Qt::UserRole, ledger::toneName(ledger::balanceTone(line.balance)));
        put(7, QString()); // the chip shows it
        tableWidget->setCellWidget(row, 7, kit::cellHolding(statusChip(line.status, nullptr), tableWidget));
        // Room for two lines of wording, no more.
        tableWidget->setRowHeight(row, std::max(36, tableWidget->fontMetrics().lineSpacing() * 2 + 12));
    }
    auto* card = new SurfaceCard(holder);
    auto* inCard = new QVBoxLayout(card);
    inCard->setContentsMargins(1, 1, 1, 1);
    inCard->addWidget(tableWidget);
    // The stretch gives spare height to the table, so the totals stay in place while the lines
    // scroll.
    column->addWidget(card, 1);
    return holder;
}

// The narrow form puts totals and lines in one scroll area, so the totals scroll away with the
// cards, unlike in the table form.
QWidget* SupplierLedgerPage::cards(const SupplierLedger& ledger, QWidget* parent) const
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("ledger_cards_form"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the viewport, which makes the chips wrap; with the horizontal
    // bar off, anything wider would be out of reach.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(totalsCard(ledger, content));
    for (const SupplierLedgerLine& line : ledger.lines) {
        auto* card = new SurfaceCard(content);
        card->setObjectName(QStringLiteral("ledger_line_card"));
        auto* inCard = new QVBoxLayout(card);
        inCard->setContentsMargins(12, 10, 12, 10);
        inCard->setSpacing(6);
        auto* top = new QHBoxLayout;
        top->addWidget(typeChip(line.type, card));
        // Pushes the type to the left edge and the status to the right one.
        top->addStretch(1);
        top->addWidget(statusChip(line.status, card));
        inCard->addLayout(top);
        auto* code = new QLabel(orDash(line.documentCode), card);
        code->setObjectName(QStringLiteral("ledger_card_code"));
        setRole(code, Role::strong);
        inCard->addWidget(code);
        auto* label = new QLabel(orDash(line.label), card);
        label->setObjectName(QStringLiteral("ledger_card_label"));
        label->setWordWrap(true);
        setRole(label, Role::muted);
        inCard->addWidget(label);
        auto* small = new QWidget(card);
        auto* flow = new FlowLayout(small, 6);
        // There are no column headings here, so each amount carries its own word, while the date
        // needs none.
        const QStringList texts { ledger::formatDate(line.date),
            QStringLiteral("Débit ") + ledger::money(line.debitAmount),
            QStringLiteral("Crédit ") + ledger::money(line.creditAmount),
            QStringLiteral("Solde ") + ledger::money(line.balance) };
        for (const QString& text : texts)
            flow->addWidget(pill(text, ledger::Tone::neutral, QStringLiteral("ledger_small_chip"), small));
        inCard->addWidget(small);
        column->addWidget(card);
    }
    // Takes up the spare height, so a short ledger keeps its cards together at the top.
    column->addStretch(1);
    // Handed over once its layout is in place, as QScrollArea requires; the scroll area then owns
    // it.
    scroll->setWidget(content);
    return scroll;
}

} // namespace zantiro

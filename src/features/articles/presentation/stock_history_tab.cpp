/*
 * Shows the stock movements of one article: asks the repository for the history, keeps the answer
 * and builds a card for each movement the chosen filter lets through. The view is a stack of three
 * pages (loading, failure, content), and the page in front is itself the state that isLoading()
 * and hasFailed() report. The constructor builds all three pages and then starts the first
 * request. Each request ends in show() or on the failure page, whose button starts another.
 * Changing the filter rebuilds the cards from the kept history without a new request.
 */
#include "features/articles/presentation/stock_history_tab.h"

#include "common/dates/day_text.h"
#include "common/widgets/choice_chip.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/accent_edge.h"
#include "common/widgets/kit/kit_style.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/articles/domain/stock_history_repository.h"
#include "features/articles/presentation/stock_investigation_page.h"
#include "features/articles/presentation/stock_routes.h"
#include "features/articles/public/providers.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

namespace zantiro {

namespace {

// Makes a chip without text; show() writes its figure once a history has come.
QLabel* statChip(Tone tone, const QString& objectName, QWidget* parent)
{
    auto* chip = new QLabel(parent);
    chip->setObjectName(objectName);
    setRole(chip, Role::chip);
    setTone(chip, tone);
    return chip;
}

// The label's font at that pixel size and weight.
void setFontOf(QLabel* label, int pixels, QFont::Weight weight)
{
    // Starts from a copy of the label's own font, so its family and slant stay as they were.
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    label->setFont(font);
}

} // namespace

StockHistoryTab::StockHistoryTab(
    ProviderContainer& container, qint64 productId, QString productName, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_productId(productId)
    , m_productName(std::move(productName))
{
    setObjectName(QStringLiteral("stockHistoryTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack);

    m_loading = new QWidget(m_stack);
    auto* centre = new QVBoxLayout(m_loading);
    centre->addWidget(new CircularProgressIndicator(m_loading), 0, Qt::AlignCenter);
    m_stack->addWidget(m_loading);

    m_failure = new QWidget(m_stack);
    m_failure->setObjectName(QStringLiteral("stock_history_error"));
    auto* failure = new QVBoxLayout(m_failure);
    failure->addSpacing(80);
    auto* icon = new QLabel(m_failure);
    icon->setPixmap(AppIcons::icon(AppIcon::error, AppTheme::colors().error).pixmap(44, 44));
    failure->addWidget(icon, 0, Qt::AlignHCenter);
    auto* message
        = new QLabel(QStringLiteral("Impossible de charger l'historique de ce produit."), m_failure);
    message->setAlignment(Qt::AlignCenter);
    failure->addWidget(message);
    m_retry = new QPushButton(QStringLiteral("Réessayer"), m_failure);
    m_retry->setObjectName(QStringLiteral("stock_history_retry"));
    connect(m_retry, &QPushButton::clicked, this, [this] { reload(); });
    failure->addWidget(m_retry, 0, Qt::AlignHCenter);
    failure->addStretch();
    m_stack->addWidget(m_failure);

    auto* scroll = new QScrollArea(m_stack);
    // Lets the scroll area resize the content as cards come and go; otherwise the content would
    // keep the size it had.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget(scroll);
    auto* list = new QVBoxLayout(m_content);
    list->setContentsMargins(16, 16, 16, 16);
    list->setSpacing(10);

    auto* headerCard = new QFrame(m_content);
    headerCard->setObjectName(QStringLiteral("stock_history_header"));
    headerCard->setFrameShape(QFrame::StyledPanel);
    auto* headerColumn = new QVBoxLayout(headerCard);
    m_header = new QLabel(headerCard);
    m_header->setObjectName(QStringLiteral("stock_history_current"));
    setFontOf(m_header, 16, QFont::Bold);
    headerColumn->addWidget(m_header);
    auto* chips = new QHBoxLayout;
    m_entries = statChip(Tone::success, QStringLiteral("stock_history_entries"), headerCard);
    m_exits = statChip(Tone::danger, QStringLiteral("stock_history_exits"), headerCard);
    chips->addWidget(m_entries);
    chips->addWidget(m_exits);
    chips->addStretch();
    headerColumn->addLayout(chips);
    auto* note = new QLabel(
        QStringLiteral("Connues = enregistrées dans Zantiro. Ce total ne garantit pas de couvrir "
                       "tout l'historique physique réel de cet article."),
        headerCard);
    note->setWordWrap(true);
    setRole(note, Role::caption);
    QFont italic = note->font();
    italic.setItalic(true);
    note->setFont(italic);
    headerColumn->addWidget(note);
    list->addWidget(headerCard);

    m_investigate
        = new QPushButton(AppIcons::icon(AppIcon::search), QStringLiteral("Résoudre ce problème"), m_content);
    m_investigate->setObjectName(QStringLiteral("stock_history_investigate"));
    connect(m_investigate, &QPushButton::clicked, this, [this] { openInvestigation(); });
    list->addWidget(m_investigate, 0, Qt::AlignLeft);

    auto* filters = new QHBoxLayout;
    // The order must follow the numeric values of StockDirectionFilter: filterChip() and
    // setFilter() take a chip's place in m_chips for the number of its filter. A choice inserted
    // or moved here alone would check the wrong chip.
    const std::pair<StockDirectionFilter, QString> choices[] = {
        { StockDirectionFilter::all, QStringLiteral("Tous") },
        { StockDirectionFilter::entries, QStringLiteral("Entrées") },
        { StockDirectionFilter::exits, QStringLiteral("Sorties") },
    };
    for (const auto& choice : choices) {
        // A copy for the click handler, which runs long after `choices` has gone out of scope.
        const StockDirectionFilter filter = choice.first;
        auto* chip = new ChoiceChip(choice.second, m_content);
        chip->setChecked(filter == m_filter);
        connect(chip, &QPushButton::clicked, this, [this, filter] { setFilter(filter); });
        m_chips.append(chip);
        filters->addWidget(chip);
    }
    filters->addStretch();
    list->addLayout(filters);

    // The cards have a layout of their own, so that those added later still land between the
    // filters and the empty text.
    m_events = new QVBoxLayout;
    m_events->setSpacing(8);
    list->addLayout(m_events);
    m_empty = new QLabel(QStringLiteral("Aucun mouvement enregistré pour cet article."), m_content);
    m_empty->setObjectName(QStringLiteral("stock_history_empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    list->addWidget(m_empty);
    list->addStretch();
    // QScrollArea needs the content's layout to be in place before it is given the widget.
    scroll->setWidget(m_content);
    // Must remain the last page added: no member points to it, and show() reaches it as the last
    // index, 2 with the three pages here.
    m_stack->addWidget(scroll);
    // Comes last because it switches the stack, and its answer fills labels built above.
    reload();
}

bool StockHistoryTab::isLoading() const { return m_stack->currentWidget() == m_loading; }

bool StockHistoryTab::hasFailed() const { return m_stack->currentWidget() == m_failure; }

ChoiceChip* StockHistoryTab::filterChip(StockDirectionFilter filter) const
{
    // value() gives null for a number that has no chip, where operator[] would require a valid
    // index.
    return m_chips.value(int(filter));
}

QList<QWidget*> StockHistoryTab::eventTiles() const { return m_tiles; }

void StockHistoryTab::reload()
{
    // Only the page changes here. m_history keeps the earlier answer while the request runs, and
    // also if it fails; show() alone replaces it.
    m_stack->setCurrentWidget(m_loading);
    const std::shared_ptr<StockHistoryRepository> repository
        = m_container.read(stockHistoryRepositoryProvider);
    m_request.start(
        this, repository->getStockHistory(m_productId),
        [this](ProductStockHistory history) { show(std::move(history)); },
        [this](const std::exception_ptr&) { m_stack->setCurrentWidget(m_failure); });
}

void StockHistoryTab::show(ProductStockHistory history)
{
    // Stored first, since the labels below and showEvents() read it from the member.
    m_history = std::move(history);
    m_header->setText(QStringLiteral("Stock actuel : ") + m_history->currentStock.plainText());
    // Both totals come with the history rather than from the cards, so the filter does not change
    // them.
    m_entries->setText(QStringLiteral("Entrées connues : ") + m_history->activeEntriesCount.shortText());
    m_exits->setText(QStringLiteral("Sorties connues : ") + m_history->activeExitsCount.shortText());
    showEvents();
    // Brought to the front only once everything is filled in, so the figures of an earlier answer
    // are not seen again. The filter chosen before a reload still applies.
    m_stack->setCurrentIndex(m_stack->count() - 1);
}

void StockHistoryTab::setFilter(StockDirectionFilter filter)
{
    m_filter = filter;
    // Sets every chip, the clicked one included, so that just the chip of m_filter ends up
    // checked, whatever the click itself did.
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setChecked(i == int(filter));
    showEvents();
}

void StockHistoryTab::showEvents()
{
    // The old cards live until control returns to the event loop, and Qt takes each out of the
    // layout when it is destroyed. m_tiles is cleared at once, so eventTiles() does not return
    // cards about to go.
    for (QWidget* tile : std::as_const(m_tiles))
        tile->deleteLater();
    m_tiles.clear();
    // Before the first answer there is no history, which counts here as no movements.
    const QList<StockHistoryEvent> kept
        = m_history ? applyDirectionFilter(m_history->events, m_filter) : QList<StockHistoryEvent> {};
    for (const StockHistoryEvent& event : kept) {
        QWidget* tile = eventTile(event, m_content);
        m_events->addWidget(tile);
        m_tiles.append(tile);
    }
    m_empty->setVisible(kept.isEmpty());
}

QWidget* StockHistoryTab::eventTile(const StockHistoryEvent& event, QWidget* parent)
{
    // Cancellation is tested before direction: a cancelled entry is muted, not green. The badge
    // below follows the same order and must be kept in step with it.
    const QColor tone = event.isCanceled() ? AppTheme::colors().mutedText
        : event.isEntry()                  ? AppTheme::colors().success
                                           : AppTheme::colors().error;
    auto* tile = new QFrame(parent);
    tile->setObjectName(QStringLiteral("stock_event"));
    tile->setProperty("tone", tone);
    // Edged in a light shade of its event's colour, its content inside the edge.
    AccentEdge::set(tile, kit::tint(tone, 0.35), { .width = 1, .radius = 10 });
    // One pixel on each side, matching the edge's width of 1; change the two together.
    tile->setContentsMargins(1, 1, 1, 1);
    auto* row = new QHBoxLayout(tile);
    // The sign comes from the direction alone and stays on a cancelled movement: an exit whose
    // quantity reads 3 is shown as -3.
    auto* quantity = new QLabel(
        (event.isEntry() ? QStringLiteral("+") : QStringLiteral("-")) + event.quantity.shortText(), tile);
    quantity->setObjectName(QStringLiteral("stock_event_quantity"));
    setRole(quantity, Role::badge);
    setTone(quantity, event.isCanceled() ? Tone::neutral : event.isEntry() ? Tone::success : Tone::danger);
    row->addWidget(quantity, 0, Qt::AlignTop);

    auto* details = new QVBoxLayout;
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(event.description.isEmpty() ? QStringLiteral("—") : event.description, tile);
    title->setObjectName(QStringLiteral("stock_event_title"));
    title->setWordWrap(true);
    setFontOf(title, 14, QFont::DemiBold);
    titleRow->addWidget(title, 1);
    if (event.isCanceled()) {
        auto* canceled = new QLabel(QStringLiteral("ANNULÉ"), tile);
        canceled->setObjectName(QStringLiteral("stock_event_canceled"));
        setRole(canceled, Role::badge);
        titleRow->addWidget(canceled);
    }
    details->addLayout(titleRow);
    auto* date
        = new QLabel(event.date ? DayText::slashed(*event.date) : QStringLiteral("Date inconnue"), tile);
    date->setObjectName(QStringLiteral("stock_event_date"));
    details->addWidget(date);

    // A button needs both a document and a target known here. With any other target `action` stays
    // null and the card has no button.
    if (event.sourceDocumentId) {
        const qint64 id = *event.sourceDocumentId;
        QString route;
        QVariantMap arguments;
        QPushButton* action = nullptr;
        if (event.actionTarget == u"RECEIPT_ORDER_DETAIL") {
            action = new QPushButton(AppIcons::icon(AppIcon::receipt), QStringLiteral("Voir le BE"), tile);
            route = StockRoutes::kReceiptOrderDetail;
            arguments.insert(StockRoutes::kReceiptOrderId, id);
        } else if (event.actionTarget == u"SALE_DETAIL") {
            action = new QPushButton(AppIcons::icon(AppIcon::store), QStringLiteral("Voir la vente"), tile);
            route = StockRoutes::kSaleTicketDetails;
            arguments.insert(StockRoutes::kSaleId, id);
        }
        if (action) {
            action->setObjectName(QStringLiteral("stock_event_action"));
            action->setFlat(true);
            NavService* navigation = m_container.read(navServiceProvider);
            // Captures copies of the route and arguments, not the event, which belongs to a list
            // local to showEvents() and is gone by the time of a click.
            connect(action, &QPushButton::clicked, this,
                [navigation, route, arguments] { navigation->pushRoute(route, arguments); });
            details->addWidget(action, 0, Qt::AlignLeft);
        }
    }
    row->addLayout(details, 1);
    return tile;
}

void StockHistoryTab::openInvestigation()
{
    // Does nothing without an enclosing navigator or before a first answer, as the page's stock
    // and warehouse come from the history loaded last.
    Navigator* navigator = Navigator::of(this);
    if (!navigator || !m_history)
        return;
    navigator->push(std::make_unique<StockInvestigationPage>(m_container,
        StockInvestigationPage::Args {
            m_productId, m_productName, m_history->currentStock, m_history->warehouseId }));
}

} // namespace zantiro

/*
 * Lists the current promotions of one supplier as cards whose product rows open the product page.
 * PromotionsScreen puts an app bar over a RequireSupplier, whose factory builds a PromotionsView
 * for the supplier it is given. The view listens to that supplier's promotions and render() swaps
 * in an error, loading, empty or list view. A click on a row passes the product id from
 * PromotionCard to the view, which turns it into a location and hands it to the push callback.
 */
#include "features/b2b_portal/presentation/promotions_screen.h"

#include "core/state/provider_container.h"
#include "features/b2b_portal/presentation/portal_theme.h"
#include "features/b2b_portal/presentation/supplier_selector.h"
#include "features/b2b_portal/public/b2b_format.h"
#include "features/b2b_portal/public/providers.h"
#include "features/b2b_portal/session/portal_router.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zantiro::b2b {

namespace {

} // namespace

// A single known date gives no line at all, so a card never shows a period with one end missing.
std::optional<QString> PromotionCard::datesLine(const Promotion& promotion)
{
    if (!promotion.startDate || !promotion.endDate)
        return std::nullopt;
    return QStringLiteral("Du ") + Fmt::date(Fmt::tryDate(promotion.startDate)) + QStringLiteral(" au ")
        + Fmt::date(Fmt::tryDate(promotion.endDate));
}

// Everything is built once from the promotion and nothing of it is kept by reference, so the
// record may go away afterwards. A changed promotion needs a new card.
PromotionCard::PromotionCard(
    const Promotion& promotion, std::function<void(const QString& productId)> open, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("portalCard"));
    setAccessibleName(promotion.title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(portalMaterialIcon(QStringLiteral("sell"), 22, PortalColors::offer, this));
    auto* title = new QLabel(promotion.title, this);
    title->setObjectName(QStringLiteral("portalPromotionTitle"));
    setPortalText(title, PortalText::title);
    title->setWordWrap(true);
    head->addWidget(title, 1);
    column->addLayout(head);
    // Both a missing and an empty description are skipped, as an empty label would still take up a
    // line and its spacing.
    if (promotion.description && !promotion.description->isEmpty()) {
        auto* description = new QLabel(*promotion.description, this);
        description->setWordWrap(true);
        column->addWidget(description);
    }
    // m_dates is set only in this branch; otherwise it keeps its null default, which is what
    // dates() then returns.
    if (const std::optional<QString> dates = datesLine(promotion)) {
        m_dates = new QLabel(*dates, this);
        m_dates->setObjectName(QStringLiteral("portalMuted"));
        setPortalText(m_dates, PortalText::keyLabel);
        column->addWidget(m_dates);
    }
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName(QStringLiteral("portalDivider"));
    column->addWidget(divider);
    for (const PromotionProduct& product : promotion.products) {
        // The id is copied because the row's callback runs long after this loop, when the
        // reference to the product may no longer be valid. The open callback is copied into each
        // row for the same reason.
        const QString id = product.productId;
        auto* row = new PortalCard([open, id] { open(id); }, this);
        // A dense row inside the card, not a card of its own.
        row->setObjectName(QStringLiteral("portalPromotionRow"));
        row->setAccessibleName(product.name);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(4, 4, 4, 4);
        line->setSpacing(8);
        auto* name = new QLabel(product.name, row);
        name->setWordWrap(true);
        line->addWidget(name, 1);
        auto* regular = new QLabel(Fmt::money(product.priceTtc), row);
        regular->setObjectName(QStringLiteral("portalRegularPrice"));
        // The regular price is struck through and one point smaller than the label's font, 10
        // becoming 9. The floor of 1 is there because setPointSize accepts only sizes above zero.
        QFont struck = regular->font();
        struck.setStrikeOut(true);
        struck.setPointSize(qMax(1, struck.pointSize() - 1));
        regular->setFont(struck);
        setPortalText(regular, PortalText::muted);
        line->addWidget(regular);
        auto* offer = new QLabel(Fmt::money(product.promotionPriceTtc), row);
        offer->setObjectName(QStringLiteral("portalPromotionPrice"));
        setPortalText(offer, PortalText::offerPrice);
        line->addWidget(offer);
        column->addWidget(row);
        // Rows are kept in the order of promotion.products, so productRows() can be matched to the
        // products by index.
        m_rows.append(row);
    }
}

// The supplier is fixed for the life of the view: the subscription, the reads and the retry all
// use its tenant id. Showing another supplier takes another view.
PromotionsView::PromotionsView(ProviderContainer& container, Membership supplier,
    std::function<void(const QString&)> push, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_supplier(std::move(supplier))
    , m_push(std::move(push))
    , m_area(new QStackedLayout)
{
    setObjectName(QStringLiteral("portalPromotionsView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SupplierSelector(container, this));
    column->addLayout(m_area, 1);
    // The redraw is queued to run outside the container's notification, and Qt drops it if the
    // view is destroyed first.
    m_value = container.listen(
        promotionsProvider(m_supplier.supplierTenantId), [this](const AsyncValue<QList<Promotion>>&) {
            QMetaObject::invokeMethod(
                this, [this] { render(); }, Qt::QueuedConnection);
        });
    render();
}

QWidget* PromotionsView::shownState() const { return m_area->currentWidget(); }

// Searches under the current state and not under the whole view, because a replaced list stays a
// child of the view until its deferred deletion and its old cards would be found too. The list is
// empty while another state is shown.
QList<PromotionCard*> PromotionsView::cards() const
{
    return shownState() ? shownState()->findChildren<PromotionCard*>() : QList<PromotionCard*> {};
}

void PromotionsView::render()
{
    const AsyncValue<QList<Promotion>> value
        = m_container.read(promotionsProvider(m_supplier.supplierTenantId));
    QWidget* view = nullptr;
    // An error shows only when no reload is running, so a retry moves to the loading view. The
    // emptiness test comes after the missing-value branch and can therefore dereference the value.
    if (value.hasError() && !value.isLoading()) {
        view = new ErrorView(value.error(),
            [this] { m_container.invalidate(promotionsProvider(m_supplier.supplierTenantId)); });
    } else if (!value.value() || value.isLoading()) {
        view = new LoadingView;
    } else if (value.value()->isEmpty()) {
        view = new EmptyView(QStringLiteral("Aucune promotion en cours."), QStringLiteral("sell"));
    } else {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("portalPromotionsList"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget;
        content->setAutoFillBackground(false);
        auto* rows = new QVBoxLayout(content);
        rows->setContentsMargins(16, 16, 16, 16);
        rows->setSpacing(12);
        for (const Promotion& promotion : *value.value()) {
            rows->addWidget(new PromotionCard(
                promotion,
                [this](const QString& id) {
                    m_push(PortalRouter::recordLocation(QStringLiteral("/product"), id));
                },
                content));
        }
        // The stretch takes the spare height, so a few cards stay at the top instead of spreading
        // over the area.
        rows->addStretch(1);
        scroll->setWidget(content);
        view = scroll;
    }
    // Taking a view out of the layout does not free it. It is deleted later, so that a retry
    // handler still running inside it can finish.
    while (m_area->count() > 0) {
        QWidget* old = m_area->widget(0);
        m_area->removeWidget(old);
        old->deleteLater();
    }
    m_area->addWidget(view);
    m_area->setCurrentWidget(view);
}

PromotionsScreen::PromotionsScreen(ProviderContainer& container, std::function<void()> back,
    std::function<void(const QString&)> push, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("portalPromotionsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PortalAppBar(QStringLiteral("Promotions"), std::move(back), this));
    // The factory can be called after this constructor has returned, so push is captured by copy.
    // The container is captured by reference and must outlive the screen.
    column->addWidget(new RequireSupplier(container,
                          [&container, push](const Membership& supplier) -> QWidget* {
                              return new PromotionsView(container, supplier, push);
                          }),
        1);
}

// Looked up on each call rather than stored, so no pointer is left behind when the view is
// replaced.
PromotionsView* PromotionsScreen::view() const { return findChild<PromotionsView*>(); }

} // namespace zantiro::b2b

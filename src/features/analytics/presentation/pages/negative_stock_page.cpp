/*
 * Shows the products in negative stock with their number, their total cost and a button to copy
 * each name. Two subscriptions drive the page: one writes progress words into the loading view,
 * the other passes each state of the list to render. render chooses between loading, failure,
 * empty and list, and show swaps the matching view into the stack. The loading view is built once
 * and kept, while the other views are built for one state and dropped at the next swap. Refreshing
 * only invalidates the list provider, and the outcome comes back through the same subscription.
 */
#include "features/analytics/presentation/pages/negative_stock_page.h"

#include "common/money/receipt_math.h"
#include "common/widgets/app_state_views.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/analytics/presentation/charts/chart_parts.h"
#include "features/analytics/presentation/widgets/analytics_error_view.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/presentation/widgets/tab_body.h"
#include "features/analytics/public/analytics_format.h"
#include "features/articles/public/providers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro {

namespace {

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    setRole(line, Role::divider);
    return line;
}

// The look shared by a tile's quantity and the total, which differ only in size.
QLabel* strong(const QString& text, const QString& objectName, int pixelSize, QWidget* parent)
{
    QLabel* label = analytics::styledLabel(text, analytics::kViolet, pixelSize, 800, parent);
    label->setObjectName(objectName);
    return label;
}

// The code, then " · " and the family's name when it has one.
QString captionOf(const Article& article)
{
    // The category may be absent, so it is tested before its name is read. Code "A12" in family
    // "Boissons" gives "A12 · Boissons", and without a family just "A12".
    const QString family = article.category ? shownField(article.category->name) : QString();
    if (!family.isEmpty())
        return shownField(article.code) + QStringLiteral(" · ") + family;
    return shownField(article.code);
}

void copyName(QWidget* tile, const QString& text)
{
    // Qt's clipboard takes the text at once: the message follows while the tile is shown.
    QGuiApplication::clipboard()->setText(text);
    SnackbarUtil::showSuccess(tile, QStringLiteral("Nom copié : ") + text);
}

// A violet mark, the name over the code and family, "Copier le nom", then the quantity.
QWidget* tileOf(const Article& article, QWidget* parent)
{
    auto* tile = new QWidget(parent);
    tile->setObjectName(QStringLiteral("negative_stock_tile"));
    auto* line = new QHBoxLayout(tile);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(12);
    QWidget* mark = analytics::charts::swatch(analytics::kViolet, QSize(4, 32), 2, tile);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Worked out once for both the label and the copy button, so the clipboard gets the full title
    // even where the label is elided.
    const QString title = NegativeStockPage::titleOf(article);
    ElidedLabel* name = analytics::nameLabel(title, QStringLiteral("negative_stock_name"), tile);
    auto* caption = new ElidedLabel(captionOf(article), tile);
    caption->setObjectName(QStringLiteral("negative_stock_caption"));
    caption->setTextStyle(12, QFont::Normal);
    caption->setColor(analytics::kSlate);
    // The width hint is ignored, so a long caption is cut to the room the row leaves rather than
    // pushing the button and quantity out.
    caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    texts->addWidget(name);
    texts->addWidget(caption);
    QToolButton* copy = iconToolButton(MaterialIcons::icon(QStringLiteral("content_copy"), analytics::kSlate),
        QStringLiteral("Copier le nom"), QStringLiteral("negative_stock_copy"), tile, 18);
    // The button shows only an icon, so its tooltip text also serves as the name read by assistive
    // tools.
    copy->setAccessibleName(copy->toolTip());
    // The tile is the connection's context, so the connection ends with it and the captured
    // pointer is not used afterwards. The title is captured by value because the article belongs
    // to a list that may be gone by the time of the click.
    QObject::connect(copy, &QToolButton::clicked, tile, [tile, title] { copyName(tile, title); });
    // An absent quantity is shown as 0, the same reading shortfallValue uses for the total.
    QLabel* quantity = strong(AnalyticsFormat::qty(article.quantity.value_or(0)),
        QStringLiteral("negative_stock_quantity"), 15, tile);
    line->addWidget(mark);
    line->addLayout(texts, 1);
    line->addWidget(copy);
    line->addWidget(quantity);
    return tile;
}

} // namespace

// Builds the bar and the loading view first and subscribes last, because the two callbacks write
// to m_progress and swap views in m_body.
NegativeStockPage::NegativeStockPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_body(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("negative_stock_page"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageAppBar(QStringLiteral("Articles en stock négatif"), {}, false, this);
    m_refresh = bar->addAction(AppIcon::refresh, QStringLiteral("Rafraîchir"), [this] { reload(); });
    m_refresh->setObjectName(QStringLiteral("negative_stock_refresh"));
    column->addWidget(bar);
    // Stays in the stack for the life of the page. It is never stored in m_view, so show does not
    // delete it.
    m_loading = new QWidget(m_body);
    auto* centred = new QVBoxLayout(m_loading);
    centred->addStretch(1);
    centred->addWidget(new CircularProgressIndicator(m_loading), 0, Qt::AlignCenter);
    m_progress = new QLabel(m_loading);
    m_progress->setObjectName(QStringLiteral("negative_stock_progress"));
    // The words come from a provider, so they are displayed literally, and any markup characters
    // in them stay visible.
    m_progress->setTextFormat(Qt::PlainText);
    setRole(m_progress, Role::muted);
    centred->addWidget(m_progress, 0, Qt::AlignCenter);
    centred->addStretch(1);
    // The first widget added to a stacked widget becomes its current one, which matches m_shown
    // starting as loading.
    m_body->addWidget(m_loading);
    column->addWidget(m_body, 1);
    // The label is updated whichever view is on top, so its words are already current when the
    // loading view comes back.
    m_progressSubscription = container.listen(
        negativeStockProgressProvider, [this](const QString& words) { m_progress->setText(words); }, true);
    m_subscription = container.listen(
        negativeStockListProvider, [this](const AsyncValue<NegativeStockList>& state) { render(state); },
        true);
}

QWidget* NegativeStockPage::currentView() const { return m_body->currentWidget(); }

// Passes each product, then each running sum, through ReceiptMath::r3, so the total is built from
// rounded line amounts rather than rounded once at the end. Quantities of -2 at 1.5 and -1 at 4
// give -3, then -7: the result keeps the negative sign. No articles gives 0.
double NegativeStockPage::shortfallValue(const QList<Article>& articles)
{
    double total = 0;
    for (const Article& article : articles)
        total = ReceiptMath::r3(total
            + ReceiptMath::r3(article.quantity.value_or(0) * article.defaultPurchasePriceHt.value_or(0)));
    return total;
}

QString NegativeStockPage::titleOf(const Article& article)
{
    return analytics::nameOrCode(article.name, article.code);
}

// Used by both the refresh button and the failure view's retry. It changes no view itself: render
// does so when the provider's new state arrives.
void NegativeStockPage::reload() { m_container.invalidate(negativeStockListProvider); }

// The order of the tests matters: loading comes first, so a state that is still loading is not
// treated as a result, and the value is read only once loading and error are ruled out.
void NegativeStockPage::render(const AsyncValue<NegativeStockList>& state)
{
    if (state.isLoading()) {
        // A refresh keeps the list on screen until the new one is in.
        if (m_shown != Shown::list)
            show(Shown::loading, nullptr);
        return;
    }
    if (state.hasError()) {
        show(Shown::error, failureView(state.error()));
        return;
    }
    const NegativeStockList& list = *state.value();
    // Both must be empty. With no articles but an incomplete text, the list view is used instead,
    // so the notice is seen above a count of 0 rather than hidden behind the empty message.
    if (list.articles.isEmpty() && list.incomplete.isEmpty()) {
        show(Shown::empty,
            analytics::centredNote(QStringLiteral("Aucun article en stock négatif 🎉"),
                QStringLiteral("negative_stock_empty"), nullptr));
        return;
    }
    show(Shown::list, listView(list));
}

// Makes view the current one and records the state. A null view stands for the loading view.
// m_view holds the single replaceable view in the stack, or null while loading is shown, and the
// stack owns whatever is passed in.
void NegativeStockPage::show(Shown shown, QWidget* view)
{
    m_shown = shown;
    if (m_view) {
        m_body->removeWidget(m_view);
        // Removing a widget from the stack does not delete it. Deletion is deferred because the
        // swap may be reached from the old view's own retry button, whose click handler must be
        // able to finish first.
        m_view->deleteLater();
        m_view = nullptr;
    }
    if (!view) {
        m_body->setCurrentWidget(m_loading);
        return;
    }
    m_view = view;
    m_body->addWidget(view);
    // Adding to a stack that already holds the loading view does not change the current widget, so
    // the new view has to be chosen explicitly.
    m_body->setCurrentWidget(view);
}

// The retry callback captures the page. The view goes into the page's own stack, so it does not
// outlive it.
QWidget* NegativeStockPage::failureView(const std::exception_ptr& error)
{
    auto* view = new AppErrorState(QStringLiteral("Impossible de charger les articles négatifs."),
        AnalyticsErrorView::messageOf(error), [this] { reload(); });
    view->setObjectName(QStringLiteral("negative_stock_failure"));
    return view;
}

// Builds the whole view afresh from one result, without a parent: show hands it to the stack.
// Nothing in it keeps a reference to the list after the call.
QWidget* NegativeStockPage::listView(const NegativeStockList& list)
{
    const QList<Article>& articles = list.articles;
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("negative_stock_list"));
    // The content follows the viewport's width, which is what makes the names and captions elide
    // instead of calling for a horizontal scroll.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(0);
    QLabel* count = analytics::styledLabel(
        QString::number(articles.size()) + QStringLiteral(" article(s) en stock négatif"), analytics::kInk,
        15, 700, content);
    count->setObjectName(QStringLiteral("negative_stock_count"));
    keepAlignedToLayout(count, Qt::AlignLeft | Qt::AlignVCenter);
    // Placed above the count and the total because both are worked out from the articles received,
    // so the reader meets the reservation before the figures.
    if (!list.incomplete.isEmpty()) {
        auto* incomplete = new QLabel(list.incomplete, content);
        incomplete->setObjectName(QStringLiteral("negative_stock_incomplete"));
        incomplete->setTextFormat(Qt::PlainText);
        incomplete->setWordWrap(true);
        setRole(incomplete, Role::notice);
        setTone(incomplete, Tone::warning);
        column->addWidget(incomplete);
        column->addSpacing(8);
    }
    column->addWidget(count);
    column->addSpacing(8);
    auto* totalRow = new QHBoxLayout;
    QLabel* totalLabel
        = analytics::styledLabel(QStringLiteral("Montant total (coût)"), analytics::kInk, 14, 400, content);
    keepAlignedToLayout(totalLabel, Qt::AlignLeft | Qt::AlignVCenter);
    totalRow->setSpacing(12);
    totalRow->addWidget(totalLabel, 1);
    // Summed from the same articles as the tiles below, so the amount and the rows come from one
    // result.
    totalRow->addWidget(strong(AnalyticsFormat::money(shortfallValue(articles)),
        QStringLiteral("negative_stock_total"), 20, content));
    column->addLayout(totalRow);
    // The divider goes before each tile, so the first one also separates the total from the list
    // and none trails after the last.
    for (const Article& article : articles) {
        column->addWidget(divider(content));
        column->addWidget(tileOf(article, content));
    }
    column->addStretch(1);
    // The scroll area takes ownership of the content, so deleting the view in show frees every
    // tile with it.
    scroll->setWidget(content);
    return scroll;
}

} // namespace zantiro

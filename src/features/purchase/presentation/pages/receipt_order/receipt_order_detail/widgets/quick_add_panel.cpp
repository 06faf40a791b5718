#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_panel.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/snackbar_util.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/providers.h"
#include "features/articles/public/quick_add_rules.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_inline_results.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_math.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_pick.h"
#include "features/purchase/public/achat.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace zantiro {

namespace {

constexpr int kListSearchSize = 30;
constexpr int kFirstArticles = 10;
const QString kNotFound = QStringLiteral("Article introuvable: ");

} // namespace

PurchaseQuickAddPanel::PurchaseQuickAddPanel(ProviderContainer& container, Params params, QWidget* parent)
    : QFrame(parent)
    , m_container(container)
    , m_scheduler(*container.read(schedulerProvider))
    , m_clock(*container.read(clockProvider))
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("purchaseQuickAddPanel"));
    buildFields();
    buildArrangements();
    setReadOnly(m_params.readOnly);
    recalc(false);
}

PurchaseQuickAddPanel::~PurchaseQuickAddPanel()
{
    if (m_debounce)
        m_debounce->cancel();
    // The sheet belongs to the window and asks this panel for its articles: it goes first.
    delete m_pick;
}

ArticleController& PurchaseQuickAddPanel::articles() const
{
    return *m_container.notifier(articleControllerProvider);
}

void PurchaseQuickAddPanel::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (QWidget* field : std::initializer_list<QWidget*> {
             m_article, m_quantity, m_pieces, m_price, m_tva, m_fodec, m_discount, m_add })
        field->setEnabled(!readOnly);
    if (readOnly && m_debounce)
        m_debounce->cancel();
    refreshClearAction();
}

PickSheet* PurchaseQuickAddPanel::pickSheet() const { return m_pick; }

void PurchaseQuickAddPanel::focusArticleDropdown() { m_article->setFocus(Qt::OtherFocusReason); }

void PurchaseQuickAddPanel::focusQuantity()
{
    m_quantity->setFocus(Qt::OtherFocusReason);
    m_quantity->selectAll();
}

void PurchaseQuickAddPanel::recalc(bool normalise)
{
    double quantity = QuickAddRules::readNumber(m_quantity->text());
    int pieces = QuickAddMath::readPieces(m_pieces->text());
    if (normalise) {
        quantity = QuickAddRules::normalizedQuantity(quantity);
        pieces = QuickAddMath::boundedPieces(pieces);
        m_quantity->setText(QuickAddRules::quantityText(quantity));
        m_pieces->setText(QString::number(pieces));
    }
    const QuickAddMath::Totals totals = QuickAddMath::totals(quantity,
        QuickAddRules::readNumber(m_price->text()), QuickAddRules::readNumber(m_tva->text()),
        QuickAddRules::readNumber(m_fodec->text()), QuickAddRules::readNumber(m_discount->text()));
    m_unitTtc->setText(fixedDecimals(totals.unitTtc, 3));
    m_totalHt->setText(fixedDecimals(totals.ht, 3));
    m_totalTtc->setText(fixedDecimals(totals.ttc, 3));
}

void PurchaseQuickAddPanel::articleEdited(const QString& text)
{
    refreshClearAction();
    if (m_readOnly)
        return;
    // Any edit is a new search: what was chosen, and what is still being fetched for it, goes.
    m_selected.reset();
    m_resolution.cancel();
    if (m_debounce)
        m_debounce->cancel();
    if (!m_desktop) {
        m_debounce = m_scheduler.schedule(kInlineDelay, this, [this, text] {
            if (isVisible())
                runInlineSearch(text);
        });
        return;
    }
    const QString typed = text.trimmed();
    switch (QuickAddLookup::afterPause(typed)) {
    case QuickAddLookup::Pause::nothing:
        return;
    case QuickAddLookup::Pause::lookUpCode:
        m_debounce = m_scheduler.schedule(kCodeDelay, this, [this, typed] {
            if (isVisible())
                primeFromScan(typed);
        });
        return;
    case QuickAddLookup::Pause::openPick:
        m_debounce = m_scheduler.schedule(kPickDelay, this, [this, typed] {
            if (isVisible())
                openQuickPick(typed);
        });
        return;
    }
}

void PurchaseQuickAddPanel::articleEntered()
{
    const QString typed = m_article->text().trimmed();
    if (m_readOnly || typed.isEmpty())
        return;
    if (m_debounce)
        m_debounce->cancel();
    if (!m_desktop)
        runInlineSearch(typed);
    else if (QuickAddRules::looksLikeBarcode(typed))
        primeFromScan(typed);
    else
        openQuickPick(typed);
}

void PurchaseQuickAddPanel::primeFromScan(const QString& code) { fireAndForget(primeNow(code)); }

QCoro::Task<> PurchaseQuickAddPanel::primeNow(QString code)
{
    QPointer<PurchaseQuickAddPanel> self = this;
    const int token = m_token;
    const LatestAnswer::Ticket ticket = m_resolution.take();
    code = code.trimmed();
    std::optional<Article> exact;
    bool searched = true;
    try {
        QCoro::Task<std::optional<Article>> pending = QuickAddLookup::articleOfCode(&articles(), code);
        exact = co_await pending;
    } catch (const std::exception&) {
        searched = false;
    }
    if (!self || m_token != token || !ticket.isLatest())
        co_return;
    if (!exact) {
        // A failed search is said neutrally: the code may well exist.
        notFound(code, searched);
        co_return;
    }
    QCoro::Task<bool> applying = applyArticle(*exact, token);
    const bool shown = co_await applying;
    if (self && shown)
        focusQuantity();
}

void PurchaseQuickAddPanel::notFound(const QString& code, bool asError)
{
    setNoArticleButKeepQuery(code);
    focusQuantity();
    if (asError)
        SnackbarUtil::showError(this, kNotFound + code);
    else
        SnackbarUtil::showInfo(this, kNotFound + code);
}

void PurchaseQuickAddPanel::setNoArticleButKeepQuery(const QString& text)
{
    m_selected.reset();
    m_article->setText(text);
    refreshClearAction();
    for (QLineEdit* field : { m_price, m_tva, m_fodec, m_discount })
        field->setText(QStringLiteral("0"));
    m_quantity->setText(QStringLiteral("1"));
    m_pieces->setText(QStringLiteral("1"));
    m_inlineSearch.cancel();
    m_inlineResults.clear();
    m_inlineLoading = false;
    m_inlineError.reset();
    m_inlineQuery = text;
    showInline();
    recalc(false);
}

QCoro::Task<bool> PurchaseQuickAddPanel::applyArticle(Article article, int token)
{
    QPointer<PurchaseQuickAddPanel> self = this;
    const LatestAnswer::Ticket ticket = m_resolution.take();
    m_selected = article;
    QCoro::Task<std::optional<Article>> reading = QuickAddLookup::detailsOf(&articles(), article);
    const std::optional<Article> details = co_await reading;
    if (!self || m_token != token || !ticket.isLatest())
        co_return false;
    if (details) {
        m_price->setText(fixedDecimals(details->defaultPurchasePriceHt.value_or(0), 3));
        m_tva->setText(fixedDecimals(details->tva * 100, 2));
        m_fodec->setText(fixedDecimals(details->fodec * 100, 2));
    } else {
        for (QLineEdit* field : { m_price, m_tva, m_fodec })
            field->setText(QStringLiteral("0"));
    }
    m_article->setText(QuickAddRules::articleLabel(article));
    m_article->setCursorPosition(0);
    refreshClearAction();
    recalc(false);
    showInline();
    co_return true;
}

void PurchaseQuickAddPanel::runInlineSearch(const QString& text)
{
    const int token = m_token;
    const QString query = QuickAddRules::cleanQuery(text);
    m_inlineSearch.cancel();
    if (query.isEmpty()) {
        clearInline();
        showInline();
        return;
    }
    if (QuickAddRules::looksLikeBarcode(query)) {
        m_inlineLoading = false;
        showInline();
        primeFromScan(query);
        return;
    }
    m_inlineLoading = true;
    m_inlineError.reset();
    m_inlineQuery = query;
    showInline();
    m_inlineSearch.start(
        this, articles().searchByReferenceOrName(query, kListSearchSize),
        [this, token](const PaginatedResponse<Article>& page) {
            if (m_token != token)
                return;
            m_inlineResults = page.content;
            m_inlineLoading = false;
            m_inlineError = page.content.isEmpty() ? std::optional<QString>(QStringLiteral("Aucun résultat"))
                                                   : std::nullopt;
            showInline();
        },
        [this, token](const std::exception_ptr&) {
            if (m_token != token)
                return;
            m_inlineResults.clear();
            m_inlineLoading = false;
            m_inlineError = QStringLiteral("Erreur recherche");
            showInline();
        });
}

void PurchaseQuickAddPanel::clearInline()
{
    m_inlineSearch.cancel();
    m_inlineResults.clear();
    m_inlineLoading = false;
    m_inlineError.reset();
    m_inlineQuery.clear();
}

void PurchaseQuickAddPanel::showInline()
{
    QuickAddInlineResults::State state;
    state.loading = m_inlineLoading;
    state.query = m_inlineQuery;
    state.error = m_inlineError;
    state.results = m_inlineResults;
    if (m_selected)
        state.selectedId = m_selected->id;
    m_inline->display(state);
}

void PurchaseQuickAddPanel::inlineRowTapped(int row)
{
    if (m_readOnly || row < 0 || row >= m_inlineResults.size())
        return;
    const Article article = m_inlineResults.at(row);
    startTask(this, applyArticle(article, m_token), [this](bool shown) {
        if (shown)
            focusQuantity();
    });
}

void PurchaseQuickAddPanel::openQuickPick(const QString& query)
{
    const QString trimmed = query.trimmed();
    if (!isVisible() || trimmed.isEmpty() || m_pickOpen)
        return;
    m_pickOpen = true;
    m_pick = QuickAddPick::create(
        trimmed, [this](QString text) { return searchForPick(std::move(text)); },
        [this](Article article) { return pickFromSheet(std::move(article)); }, m_scheduler, this);
    m_pickedInSheet = false;
    // However the sheet ends, another may open. A pick sends the operator on to the quantity,
    // once the sheet no longer holds the keyboard.
    startTask(
        this, BottomSheet::openUntilClosed(m_pick),
        [this] {
            m_pickOpen = false;
            if (std::exchange(m_pickedInSheet, false)) {
                // Not every window system gives the keyboard back to the editor by itself.
                window()->activateWindow();
                focusQuantity();
            }
        },
        [this](const std::exception_ptr&) { m_pickOpen = false; });
}

QCoro::Task<QList<Article>> PurchaseQuickAddPanel::searchForPick(QString text)
{
    QPointer<PurchaseQuickAddPanel> self = this;
    const int token = m_token;
    const QString query = QuickAddRules::cleanQuery(text);
    QCoro::Task<PaginatedResponse<Article>> pending = query.isEmpty()
        ? articles().searchArticles(std::nullopt, 0, kFirstArticles)
        : articles().searchByReferenceOrName(query, kListSearchSize);
    const PaginatedResponse<Article> page = co_await pending;
    if (!self || m_token != token)
        co_return QList<Article>();
    co_return page.content;
}

QCoro::Task<> PurchaseQuickAddPanel::pickFromSheet(Article article)
{
    QPointer<PurchaseQuickAddPanel> self = this;
    QCoro::Task<bool> applying = applyArticle(std::move(article), m_token);
    const bool shown = co_await applying;
    if (self && shown) {
        m_pickedInSheet = true;
        focusQuantity();
    }
}

void PurchaseQuickAddPanel::quickAdd()
{
    if (m_readOnly)
        return;
    const QDateTime now = m_clock.now();
    // A double press adds once.
    if (m_adding || (m_lastAddAt && m_lastAddAt->msecsTo(now) < kAddGap.count()))
        return;
    m_adding = true;
    m_lastAddAt = now;
    fireAndForget(quickAddNow());
}

QCoro::Task<> PurchaseQuickAddPanel::quickAddNow()
{
    QPointer<PurchaseQuickAddPanel> self = this;
    try {
        QCoro::Task<> steps = addSteps();
        co_await steps;
    } catch (const std::exception& error) {
        if (self)
            SnackbarUtil::showError(
                this, QStringLiteral("Erreur ajout rapide : ") + SnackbarUtil::extractMessage(error));
    }
    if (!self)
        co_return;
    m_adding = false;
    if (m_params.onAfterQuickAdd)
        m_params.onAfterQuickAdd();
}

QCoro::Task<> PurchaseQuickAddPanel::addSteps()
{
    QPointer<PurchaseQuickAddPanel> self = this;
    if (!m_selected) {
        const QString query = QuickAddRules::cleanQuery(m_article->text());
        if (query.isEmpty()) {
            SnackbarUtil::showError(this, QStringLiteral("Renseigne le produit (réf/nom/code-barres)."));
            focusArticleDropdown();
            co_return;
        }
        if (QuickAddRules::looksLikeBarcode(query)) {
            // The operator checks the quantity, then adds again.
            QCoro::Task<> priming = primeNow(query);
            co_await priming;
            co_return;
        }
        const int token = m_token;
        std::optional<Article> first;
        if (!m_inlineResults.isEmpty()) {
            first = m_inlineResults.first();
        } else {
            QCoro::Task<std::optional<Article>> pending = QuickAddLookup::firstFound(&articles(), query);
            first = co_await pending;
            if (!self || m_token != token)
                co_return;
            if (!first) {
                SnackbarUtil::showError(this, kNotFound + query);
                focusArticleDropdown();
                co_return;
            }
        }
        QCoro::Task<bool> applying = applyArticle(*first, token);
        const bool shown = co_await applying;
        if (!self || !shown)
            co_return;
    }
    if (!m_selected)
        co_return;
    const QuickAddRequest line = request();
    if (m_params.onAdd)
        m_params.onAdd(line);
    if (self)
        reset();
}

QuickAddRequest PurchaseQuickAddPanel::request() const
{
    QuickAddRequest line;
    line.article = *m_selected;
    line.quantity = QuickAddRules::clampQuantity(QuickAddRules::readNumber(m_quantity->text()));
    line.pieces = QuickAddMath::boundedPieces(QuickAddMath::readPieces(m_pieces->text()));
    line.unitPriceHt = QuickAddRules::readNumber(m_price->text());
    line.tvaPercent = QuickAddRules::readNumber(m_tva->text());
    line.fodecPercent = QuickAddRules::readNumber(m_fodec->text());
    line.discountPercent = QuickAddRules::readNumber(m_discount->text());
    return line;
}

void PurchaseQuickAddPanel::reset()
{
    ++m_token;
    m_resolution.cancel();
    if (m_debounce)
        m_debounce->cancel();
    m_selected.reset();
    m_article->clear();
    m_quantity->setText(QStringLiteral("1"));
    m_pieces->setText(QStringLiteral("1"));
    for (QLineEdit* field : { m_price, m_tva, m_fodec, m_discount })
        field->setText(QStringLiteral("0"));
    for (QLineEdit* field : { m_unitTtc, m_totalHt, m_totalTtc })
        field->clear();
    clearInline();
    showInline();
    refreshClearAction();
    if (m_params.onReset)
        m_params.onReset();
    // Once this frame is drawn, the next article is typed.
    QTimer::singleShot(0, this, [this] { focusArticleDropdown(); });
}

void PurchaseQuickAddPanel::prefillFromLine(const ReceiptOrderLine& line)
{
    m_resolution.cancel();
    if (m_debounce)
        m_debounce->cancel();
    m_selected = line.product;
    if (line.product)
        m_article->setText(QuickAddRules::articleLabel(*line.product));
    else
        m_article->setText(
            line.productId != 0 ? QStringLiteral("ID ") + QString::number(line.productId) : QString());
    m_article->setCursorPosition(0);
    m_quantity->setText(fixedDecimals(line.quantity, 2));
    m_pieces->setText(QString::number(line.numberPiece.value_or(1)));
    m_price->setText(
        fixedDecimals(line.grossPurchasePriceHt != 0 ? line.grossPurchasePriceHt : line.unitCostHt, 3));
    m_tva->setText(fixedDecimals(line.tvaRate * 100, 2));
    m_fodec->setText(fixedDecimals(line.fodecRate * 100, 2));
    m_discount->setText(fixedDecimals(line.discountRate * 100, 2));
    clearInline();
    showInline();
    refreshClearAction();
    recalc(false);
    focusQuantity();
}

} // namespace zantiro

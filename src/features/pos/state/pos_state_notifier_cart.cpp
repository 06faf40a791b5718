/*
 * Turns scanned codes, tapped articles and ready-made lines into cart lines that the server stores
 * before the till shows them. The entry methods refuse while a sale is being validated, then queue
 * their "Now" counterpart through enqueue. The quick adds and the catalogue tap wait until the
 * cart can be written, make sure a server cart exists, and look for a line of the same product and
 * type to change instead of adding a second one. Saving goes through saveLineOrReadBack, and the
 * new cart is published after the server has returned the line. m_lineWrites remembers unsettled
 * line changes between calls, so that repeating one reuses its key.
 */
#include "features/pos/state/pos_state_notifier.h"

#include "common/paging/paginated_response.h"
#include "core/perf/performance_monitor_service.h"
#include "core/util/json_read.h"
#include "features/articles/public/article.h"
#include "features/articles/public/article_controller.h"
#include "features/cash/public/cash_controller.h"
#include "features/pos/controllers/cart_controllers.h"
#include "features/pos/public/pos_line_model.h"
#include "features/pos/state/cart_lines.h"
#include "features/pos/state/write_outcome.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace zantiro {

namespace {

const QString kNoSession = QStringLiteral("Ouvrez une session de caisse avant d'ajouter des articles.");

// Both parts are trimmed first: reference "A12" and name "Vis" give "[A12] Vis". A blank part
// leaves the other one alone without brackets, and two blank parts give an empty title.
QString cartTitleFromArticle(const Article& article)
{
    const QString reference = article.reference.trimmed();
    const QString name = article.name.trimmed();
    if (reference.isEmpty())
        return name;
    if (name.isEmpty())
        return reference;
    return QStringLiteral("[") + reference + QStringLiteral("] ") + name;
}

} // namespace

// Decides whether the exact lookup is tried before the name search. "VIS-12" passes with its 6
// characters and "VIS-1" is too short; a plain name such as "Coca Cola" passes too, while an
// accented letter fails the pattern.
bool PosStateNotifier::_looksLikeBarcode(const QString& text)
{
    static const QRegularExpression barcode(QStringLiteral("^[A-Za-z0-9\\-_ ]+$"));
    return text.size() >= 6 && barcode.match(text).hasMatch();
}

// Builds a line without a server id, which is what makes _saveLine add it instead of updating. A
// missing article id or price becomes 0, so callers check the id beforehand. The configuration is
// read without a check and must be set.
PosLine PosStateNotifier::newLine(const Article& article, double qty, PosLineType kind) const
{
    PosLine line;
    line.name = cartTitleFromArticle(article);
    line.productId = article.id.value_or(0);
    line.quantity = qty;
    line.unitPrice = article.sellingPriceTtc.value_or(0);
    if (state().cfg->usesPieces)
        line.numberPiece = 1;
    line.discount = 0.0;
    line.lineType = kind;
    return line;
}

// Moves the sign of the quantity into the line type, so stored quantities are not negative: -2 in
// sale mode gives 2 on a return line. In return mode, +2 gives a return line as well.
std::pair<double, PosLineType> PosStateNotifier::normalized(double qty) const
{
    const PosLineType kind = state().isReturnMode || qty < 0 ? PosLineType::returnLine : PosLineType::sale;
    return { state().cfg->roundQ(std::abs(qty)), kind };
}

// Jewelry lines keep their discount when the same product is added again; in the other sectors the
// discount falls back to 0.
bool PosStateNotifier::resetsDiscount() const { return state().cfg->sector != SectorType::jewelry; }

// Succeeds at once when the state holds a positive cart id, otherwise tries to make a cart from
// the open cash session. An exception from that creation is not caught here and reaches the
// caller.
QCoro::Task<bool> PosStateNotifier::_ensureCartReady(Ref& ref, PosContext context)
{
    if (state().shoppingCartId > 0)
        co_return true;
    const std::optional<CashState> cash = cashState();
    if (cash && cash->sessionId) {
        co_await createShoppingWithSessionNow(ref, *cash);
        // The state is read again because the creation reports its result there, not through a
        // return value.
        if (state().shoppingCartId > 0)
            co_return true;
    }
    _toast(context, kNoSession);
    // The sound goes to the caller's view, or to m_view when the caller gave none; with neither,
    // no sound is played.
    const PosContext& target = context ? context : m_view;
    if (target)
        target->playAlert();
    co_return false;
}

// Prefers a result whose trimmed reference or code equals the scanned text, case included, and
// otherwise takes the first result. An empty page or a failed search gives nullopt, which sends
// quickAddByCodeNow on to its own search.
QCoro::Task<std::optional<Article>> PosStateNotifier::_findByBarcode(Ref&, QString code)
{
    const std::shared_ptr<GetArticlesUseCase> search = articles().getArticlesUseCase();
    PaginatedResponse<Article> page;
    try {
        page = co_await search->searchByReferenceOrName(0, 10, code);
    } catch (const std::exception&) {
        co_return std::nullopt; // the name search follows
    }
    if (page.content.isEmpty())
        co_return std::nullopt;
    const QString wanted = code.trimmed();
    for (const Article& article : page.content) {
        if (article.reference.trimmed() == wanted || article.code.trimmed() == wanted)
            co_return article;
    }
    co_return page.content.first();
}

// The line's id chooses the call: a line the server already knows is updated, one without an id is
// added. The key comes from the caller, so a repeated change can be sent under the key of its
// first attempt.
QCoro::Task<PosLine> PosStateNotifier::_saveLine(Ref&, PosLine line, IdempotencyKey key)
{
    line.totalPrice.reset();
    // Read before the request starts, so the write goes to the cart that was current at this
    // point.
    const qint64 cartId = state().shoppingCartId;
    CartItemController& items = cartItems();
    std::function<QCoro::Task<PosLine>(PerfAction)> action = [&items, line, cartId, key](PerfAction) {
        return line.id ? items.updateItem(line, cartId, key) : items.addItem(line, cartId, key);
    };
    QCoro::Task<PosLine> tracked = PerformanceMonitorService::instance().trackAction<PosLine>(
        QStringLiteral("add_to_cart"), std::move(action));
    co_return co_await tracked;
}

// Returns the message to show the cashier, or nullopt when the line may be sent. The limits
// themselves are accepted, and negative values are judged by their size.
std::optional<QString> PosStateNotifier::unwritableLine(const PosLine& line) const
{
    const QString name = line.name.value_or(QStringLiteral("Article ") + QString::number(line.productId));
    // The finite test is needed beside the limit: comparing NaN with kMaxAmount is false, so NaN
    // would pass the second test alone.
    if (!std::isfinite(line.unitPrice) || std::abs(line.unitPrice) > PosLineModel::kMaxAmount)
        return QStringLiteral("« ") + name
            + QStringLiteral(" » non ajouté : son prix n'est pas un montant que la caisse peut encaisser. "
                             "Corrigez-le dans la fiche article.");
    if (!std::isfinite(line.quantity) || std::abs(line.quantity) > PosLineModel::kMaxQuantity)
        return QStringLiteral("« ") + name + QStringLiteral(" » non ajouté : quantité trop grande.");
    return std::nullopt;
}

// Returns the line as the server answered it, or nullopt when the line was refused or its write
// gave no answer. The message has then been handed to _toast, so callers just return without
// publishing.
QCoro::Task<std::optional<PosLine>> PosStateNotifier::saveLineOrReadBack(
    Ref& ref, PosContext context, PosLine line)
{
    // The server would store what the till could not read back: its cart would stop the till.
    if (const std::optional<QString> refusal = unwritableLine(line)) {
        _toast(context, *refusal);
        const PosContext& target = context ? context : m_view;
        if (target)
            target->playAlert();
        co_return std::nullopt;
    }
    std::optional<PosLine> saved;
    line.totalPrice.reset();
    // Cart id and compact JSON together identify the change. The same line sent again to the same
    // cart gives the same text and finds its earlier intent; another quantity gives another text
    // and so a separate intent.
    const QString sent = QString::number(state().shoppingCartId) + QLatin1Char(' ')
        + QString::fromUtf8(QJsonDocument(line.toJson()).toJson(QJsonDocument::Compact));
    const WriteIntent intent = m_lineWrites.value(sent);
    // Recognises the change in the server's lines by product, type and quantity, since a new line
    // has no id to look for yet. Quantities less than 1e-9 apart count as equal, which absorbs
    // floating-point noise: 0.1 + 0.2 matches 0.3.
    const Landed landed = [line](const QList<PosLine>& server) {
        return std::any_of(server.cbegin(), server.cend(), [&line](const PosLine& held) {
            return held.id && held.productId == line.productId && held.lineType == line.lineType
                && std::abs(held.quantity - line.quantity) < 1e-9;
        });
    };
    // The lambda fills saved by reference. That variable lives in this coroutine's frame, so the
    // write has to be awaited before the function returns.
    std::function<QCoro::Task<>()> write = [this, &ref, &saved, line, intent]() -> QCoro::Task<> {
        // The captured intent is const inside the lambda, so it is settled through this copy.
        WriteIntent settling = intent;
        std::exception_ptr failure;
        try {
            QCoro::Task<PosLine> saving = _saveLine(ref, line, intent.key());
            saved = co_await saving;
        } catch (...) {
            // The failure is held so that the intent is settled on both paths, with nullopt for
            // success, before the exception goes on to writeCart.
            failure = std::current_exception();
        }
        settling.settle(failure ? std::optional(classifyWriteFailure(failure)) : std::nullopt);
        if (failure)
            std::rethrow_exception(failure);
    };
    QCoro::Task<CartWrite> writing = writeCart(ref, std::move(write), landed);
    const CartWrite written = co_await writing;
    // Unsettled by the cart read back, the same change again goes under this key.
    if (intent.isPending() && !landed(state().cart))
        m_lineWrites.insert(sent, intent);
    else
        m_lineWrites.remove(sent);
    if (!written.answered)
        _toast(context, written.message);
    co_return saved;
}

// The deletion counts as done when no line read from the server carries this id any more. The
// result tells the caller whether the write was answered.
QCoro::Task<bool> PosStateNotifier::deleteItemOrReadBack(Ref& ref, PosContext context, qint64 itemId)
{
    const Landed landed = [itemId](const QList<PosLine>& server) {
        return std::none_of(
            server.cbegin(), server.cend(), [itemId](const PosLine& held) { return held.id == itemId; });
    };
    std::function<QCoro::Task<>()> write = [this, itemId]() -> QCoro::Task<> {
        CartItemController& items = cartItems();
        co_await items.deleteItem(itemId);
    };
    QCoro::Task<CartWrite> writing = writeCart(ref, std::move(write), landed);
    const CartWrite written = co_await writing;
    // A line change left unsettled is not the same change once a line went.
    m_lineWrites.clear();
    if (!written.answered)
        _toast(context, written.message);
    co_return written.answered;
}

QCoro::Task<> PosStateNotifier::quickAddByCode(QString code, PosContext context, double qty)
{
    if (refusedWhileValidating(context))
        co_return;
    // The arguments are captured by value because the job can start after this call has given up
    // control.
    QCoro::Task<> queued = enqueue(
        [this, code, context, qty](Ref& ref) { return quickAddByCodeNow(ref, code, context, qty); });
    co_await queued;
}

// Tries the exact lookup for barcode-like text, then a name search that must find a single
// article. A found line is increased, unlike in quickAddArticleNow, where the quantity is
// replaced.
QCoro::Task<> PosStateNotifier::quickAddByCodeNow(Ref& ref, QString code, PosContext context, double qty)
{
    code = code.trimmed();
    if (code.isEmpty() || !state().cfg)
        co_return;
    co_await _cartWritable(ref, context);
    const bool ready = co_await _ensureCartReady(ref, context);
    if (!ready)
        co_return;

    std::optional<Article> article;
    if (_looksLikeBarcode(code))
        article = co_await _findByBarcode(ref, code);
    if (!article) {
        const std::shared_ptr<GetArticlesUseCase> search = articles().getArticlesUseCase();
        PaginatedResponse<Article> page;
        try {
            // Two results are enough here: the code needs to tell one match from several, not to
            // list them.
            page = co_await search->searchByReferenceOrName(0, 2, code);
        } catch (const JsonTypeError& unread) {
            // Matches a message that starts with a quoted member name containing "price" or
            // "Price" and then a colon, such as "sellingPriceTtc": at its beginning.
            static const QRegularExpression priceMember(QStringLiteral(R"(^"[^"]*[Pp]rice[^"]*":)"));
            qWarning().noquote() << "[POS] Article illisible :" << unread.message();
            // The reader's words name the member in English: the cashier reads what is wrong.
            _failure(context,
                unread.message().contains(priceMember)
                    ? QStringLiteral(
                        "Article \"%1\" refusé : son prix est illisible. Corrigez-le dans la fiche article.")
                          .arg(code)
                    : QStringLiteral("Erreur recherche article : la réponse du serveur est illisible."));
            co_return;
        } catch (const std::exception&) {
            _failure(context, QStringLiteral("Erreur recherche article: ") + failureText());
            co_return;
        }
        const QString quoted = QStringLiteral("\"") + code + QStringLiteral("\"");
        if (page.totalElements == 0 || page.content.isEmpty()) {
            _toast(context, QStringLiteral("Aucun article pour ") + quoted + QStringLiteral("."));
            const PosContext& target = context ? context : m_view;
            if (target)
                target->playAlert();
            co_return;
        }
        if (page.totalElements != 1) {
            _toast(context,
                QStringLiteral("Plusieurs articles pour ") + quoted
                    + QStringLiteral(". Utilisez la recherche Article en haut."));
            co_return;
        }
        article = page.content.first();
    }
    if (!article->id)
        co_return;
    if (state().showSalesHistory)
        hideSalesHistoryPanel(); // the line goes into a cart the cashier sees

    const SectorConfig cfg = *state().cfg;
    // A quantity of 0 stands for "none given" and takes the sector's default.
    const auto [quantity, kind] = normalized(qty == 0 ? cfg.defaultQty : qty);
    // The same test as in normalized, so withHistory is applied when the line is a return.
    const bool keepHistory = state().isReturnMode || qty < 0;
    // A copy is edited and published whole after the save. The index found below stays valid
    // during the wait because it points into this copy, not into the state.
    QList<PosLine> cart = state().cart;
    const qsizetype index = cart_lines::indexOfLine(cart, *article->id, kind);
    if (index < 0) {
        const PosLine line = newLine(*article, quantity, kind);
        const std::optional<PosLine> saved = co_await saveLineOrReadBack(ref, context, line);
        if (!saved)
            co_return;
        cart.append(keepHistory ? cart_lines::withHistory(*saved, line) : *saved);
    } else {
        PosLine line = cart[index];
        // Adds to what the line holds: 2 in the cart and 1 scanned give 3, rounded by the sector's
        // rule.
        line.quantity = cfg.roundQ(line.quantity + quantity);
        line.lineType = kind;
        if (resetsDiscount())
            line.discount = 0.0;
        const std::optional<PosLine> saved = co_await saveLineOrReadBack(ref, context, line);
        if (!saved)
            co_return;
        cart[index] = keepHistory ? cart_lines::withHistory(*saved, line) : *saved;
    }
    publish({ .cart = cart, .lastEditedProductId = *article->id });
}

QCoro::Task<> PosStateNotifier::quickAddArticle(Article article, PosContext context, double qty)
{
    if (refusedWhileValidating(context))
        co_return;
    QCoro::Task<> queued = enqueue(
        [this, article, context, qty](Ref& ref) { return quickAddArticleNow(ref, article, context, qty); });
    co_await queued;
}

// Sets the quantity instead of adding to it: with 2 in the cart, typing 5 gives 5, not 7. A
// missing configuration is told to the cashier, while an article without an id ends quietly.
QCoro::Task<> PosStateNotifier::quickAddArticleNow(Ref& ref, Article article, PosContext context, double qty)
{
    if (!state().cfg) {
        _toast(context, QStringLiteral("POS non initialisé."));
        co_return;
    }
    co_await _cartWritable(ref, context);
    const bool ready = co_await _ensureCartReady(ref, context);
    if (!ready || !article.id)
        co_return;
    if (state().showSalesHistory)
        hideSalesHistoryPanel(); // the line goes into a cart the cashier sees

    const SectorConfig cfg = *state().cfg;
    const auto [quantity, kind] = normalized(qty == 0 ? cfg.defaultQty : qty);
    const bool keepHistory = state().isReturnMode || qty < 0;
    QList<PosLine> cart = state().cart;
    const qsizetype index = cart_lines::indexOfLine(cart, *article.id, kind);
    // An existing line keeps its own id, title and unit price; the article passed in supplies
    // these for a new line only.
    PosLine line = index < 0 ? newLine(article, quantity, kind) : cart[index];
    if (index >= 0) {
        line.quantity = quantity; // the typed quantity replaces the line's
        line.lineType = kind;
        if (resetsDiscount())
            line.discount = 0.0;
    }
    const std::optional<PosLine> saved = co_await saveLineOrReadBack(ref, context, line);
    if (!saved)
        co_return;
    const PosLine placed = keepHistory ? cart_lines::withHistory(*saved, line) : *saved;
    if (index < 0)
        cart.append(placed);
    else
        cart[index] = placed;
    publish({ .cart = cart, .lastEditedProductId = *article.id });
}

QCoro::Task<> PosStateNotifier::addArticleToCart(Article article)
{
    if (refusedWhileValidating(nullptr))
        co_return;
    QCoro::Task<> queued = enqueue([this, article](Ref& ref) { return addArticleToCartNow(ref, article); });
    co_await queued;
}

// The default quantity counts for a new line; when the product is already there, addOrIncNow
// raises it by qtyStep. With a default of 1 and a step of 0.5, three taps give 1, 1.5 and 2.
QCoro::Task<> PosStateNotifier::addArticleToCartNow(Ref& ref, Article article)
{
    if (!state().cfg || !article.id)
        co_return;
    co_await _cartWritable(ref, nullptr);
    // A catalogue tap makes the server cart too when start-up could not.
    const bool ready = co_await _ensureCartReady(ref, nullptr);
    if (!ready)
        co_return;
    const SectorConfig& cfg = *state().cfg;
    const PosLineType kind = state().isReturnMode ? PosLineType::returnLine : PosLineType::sale;
    const PosLine line = newLine(article, std::abs(cfg.roundQ(cfg.defaultQty)), kind);
    // This already runs inside a queued job, so the Now form is called directly instead of
    // queueing another.
    co_await addOrIncNow(ref, line);
}

QCoro::Task<> PosStateNotifier::addOrInc(PosLine line)
{
    if (refusedWhileValidating(nullptr))
        co_return;
    QCoro::Task<> queued = enqueue([this, line](Ref& ref) { return addOrIncNow(ref, line); });
    co_await queued;
}

// The quantity of the line passed in matters when it is new; an existing line grows by one qtyStep
// whatever that quantity is.
QCoro::Task<> PosStateNotifier::addOrIncNow(Ref& ref, PosLine line)
{
    if (!state().cfg)
        co_return;
    // A scanned line goes into a cart the cashier sees: the sales list gives the cart back.
    if (state().showSalesHistory)
        hideSalesHistoryPanel();
    co_await _cartWritable(ref, nullptr);
    const SectorConfig cfg = *state().cfg;
    const bool returnMode = state().isReturnMode;
    QList<PosLine> cart = state().cart;
    // Matching on the type as well keeps a sale and a return of the same product on separate
    // lines.
    const qsizetype index = cart_lines::indexOfLine(cart, line.productId, line.lineType);
    PosLine changed = index < 0 ? line : cart[index];
    if (index >= 0)
        changed.quantity = cfg.roundQ(changed.quantity + cfg.qtyStep);
    // Applies to a new line too, since addOrInc may bring one that already has a discount.
    if (resetsDiscount())
        changed.discount = 0.0;
    const std::optional<PosLine> saved = co_await saveLineOrReadBack(ref, nullptr, changed);
    if (!saved)
        co_return;
    const PosLine placed = returnMode ? cart_lines::withHistory(*saved, changed) : *saved;
    if (index < 0)
        cart.append(placed);
    else
        cart[index] = placed;
    publish({ .cart = cart, .lastEditedProductId = line.productId });
}

} // namespace zantiro

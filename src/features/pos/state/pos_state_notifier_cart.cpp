#include "features/pos/state/pos_state_notifier.h"

#include "common/money/receipt_math.h"
#include "common/paging/paginated_response.h"
#include "core/perf/performance_monitor_service.h"
#include "features/articles/public/article.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/product_details.h"
#include "features/cash/public/cash_controller.h"
#include "features/pos/controllers/cart_controllers.h"
#include "features/pos/public/pos_line_model.h"
#include "features/pos/state/write_outcome.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace zantiro {

namespace {

const QString kNoSession = QStringLiteral("Ouvrez une session de caisse avant d'ajouter des articles.");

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

// The first line of that product and kind; -1 when there is none.
qsizetype indexOfLine(const QList<PosLine>& cart, qint64 productId, PosLineType kind)
{
    for (qsizetype i = 0; i < cart.size(); ++i) {
        if (cart[i].productId == productId && cart[i].lineType == kind)
            return i;
    }
    return -1;
}

// The line of the cart standing for `line`: its server item, or its product and kind before it
// has one.
qsizetype indexOfSame(const QList<PosLine>& cart, const PosLine& line)
{
    if (!line.id)
        return indexOfLine(cart, line.productId, line.lineType);
    for (qsizetype i = 0; i < cart.size(); ++i) {
        if (cart[i].id == line.id)
            return i;
    }
    return -1;
}

// The saved line with the return history and the kind of the local one.
PosLine withHistory(const PosLine& saved, const PosLine& local)
{
    PosLine line;
    line.id = saved.id;
    line.name = saved.name;
    line.productId = saved.productId;
    line.quantity = saved.quantity;
    line.unitPrice = saved.unitPrice;
    line.numberPiece = saved.numberPiece;
    line.discount = saved.discount;
    line.totalPrice = saved.totalPrice;
    line.soldQuantity = local.soldQuantity;
    line.alreadyReturnedQuantity = local.alreadyReturnedQuantity;
    line.lineType = local.lineType;
    return line;
}

} // namespace

bool PosStateNotifier::_looksLikeBarcode(const QString& text)
{
    static const QRegularExpression barcode(QStringLiteral("^[A-Za-z0-9\\-_ ]+$"));
    return text.size() >= 6 && barcode.match(text).hasMatch();
}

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

std::pair<double, PosLineType> PosStateNotifier::normalized(double qty) const
{
    const PosLineType kind = state().isReturnMode || qty < 0 ? PosLineType::returnLine : PosLineType::sale;
    return { state().cfg->roundQ(std::abs(qty)), kind };
}

bool PosStateNotifier::resetsDiscount() const { return state().cfg->sector != SectorType::jewelry; }

QCoro::Task<bool> PosStateNotifier::_ensureCartReady(Ref& ref, PosContext context)
{
    if (state().shoppingCartId > 0)
        co_return true;
    const std::optional<CashState> cash = cashState();
    if (cash && cash->sessionId) {
        co_await createShoppingWithSessionNow(ref, *cash);
        if (state().shoppingCartId > 0)
            co_return true;
    }
    _toast(context, kNoSession);
    const PosContext& target = context ? context : m_view;
    if (target)
        target->playAlert();
    co_return false;
}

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

QCoro::Task<PosLine> PosStateNotifier::_saveLine(Ref&, PosLine line)
{
    line.totalPrice.reset();
    const qint64 cartId = state().shoppingCartId;
    CartItemController& items = cartItems();
    std::function<QCoro::Task<PosLine>(PerfAction)> action = [&items, line, cartId](PerfAction) {
        return line.id ? items.updateItem(line, cartId) : items.addItem(line, cartId);
    };
    QCoro::Task<PosLine> tracked = PerformanceMonitorService::instance().trackAction<PosLine>(
        QStringLiteral("add_to_cart"), std::move(action));
    co_return co_await tracked;
}

std::optional<QString> PosStateNotifier::unwritableLine(const PosLine& line) const
{
    const QString name = line.name.value_or(QStringLiteral("Article ") + QString::number(line.productId));
    if (!std::isfinite(line.unitPrice) || std::abs(line.unitPrice) > PosLineModel::kMaxAmount)
        return QStringLiteral("« ") + name
            + QStringLiteral(" » non ajouté : son prix n'est pas un montant que la caisse peut encaisser. "
                             "Corrigez-le dans la fiche article.");
    if (!std::isfinite(line.quantity) || std::abs(line.quantity) > PosLineModel::kMaxQuantity)
        return QStringLiteral("« ") + name + QStringLiteral(" » non ajouté : quantité trop grande.");
    return std::nullopt;
}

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
    const Landed landed = [line](const QList<PosLine>& server) {
        return std::any_of(server.cbegin(), server.cend(), [&line](const PosLine& held) {
            return held.id && held.productId == line.productId && held.lineType == line.lineType
                && std::abs(held.quantity - line.quantity) < 1e-9;
        });
    };
    std::function<QCoro::Task<>()> write = [this, &ref, &saved, line]() -> QCoro::Task<> {
        QCoro::Task<PosLine> saving = _saveLine(ref, line);
        saved = co_await saving;
    };
    QCoro::Task<CartWrite> writing = writeCart(ref, std::move(write), landed);
    const CartWrite written = co_await writing;
    if (!written.answered)
        _toast(context, written.message);
    co_return saved;
}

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
    if (!written.answered)
        _toast(context, written.message);
    co_return written.answered;
}

QCoro::Task<> PosStateNotifier::quickAddByCode(QString code, PosContext context, double qty)
{
    return enqueue(
        [this, code, context, qty](Ref& ref) { return quickAddByCodeNow(ref, code, context, qty); });
}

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
            page = co_await search->searchByReferenceOrName(0, 2, code);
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

    const SectorConfig cfg = *state().cfg;
    const auto [quantity, kind] = normalized(qty == 0 ? cfg.defaultQty : qty);
    const bool keepHistory = state().isReturnMode || qty < 0;
    QList<PosLine> cart = state().cart;
    const qsizetype index = indexOfLine(cart, *article->id, kind);
    if (index < 0) {
        const PosLine line = newLine(*article, quantity, kind);
        const std::optional<PosLine> saved = co_await saveLineOrReadBack(ref, context, line);
        if (!saved)
            co_return;
        cart.append(keepHistory ? withHistory(*saved, line) : *saved);
    } else {
        PosLine line = cart[index];
        line.quantity = cfg.roundQ(line.quantity + quantity);
        line.lineType = kind;
        if (resetsDiscount())
            line.discount = 0.0;
        const std::optional<PosLine> saved = co_await saveLineOrReadBack(ref, context, line);
        if (!saved)
            co_return;
        cart[index] = keepHistory ? withHistory(*saved, line) : *saved;
    }
    publish({ .cart = cart, .lastEditedProductId = *article->id });
}

QCoro::Task<> PosStateNotifier::quickAddArticle(Article article, PosContext context, double qty)
{
    return enqueue(
        [this, article, context, qty](Ref& ref) { return quickAddArticleNow(ref, article, context, qty); });
}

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

    const SectorConfig cfg = *state().cfg;
    const auto [quantity, kind] = normalized(qty == 0 ? cfg.defaultQty : qty);
    const bool keepHistory = state().isReturnMode || qty < 0;
    QList<PosLine> cart = state().cart;
    const qsizetype index = indexOfLine(cart, *article.id, kind);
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
    const PosLine placed = keepHistory ? withHistory(*saved, line) : *saved;
    if (index < 0)
        cart.append(placed);
    else
        cart[index] = placed;
    publish({ .cart = cart, .lastEditedProductId = *article.id });
}

QCoro::Task<> PosStateNotifier::addArticleToCart(Article article)
{
    return enqueue([this, article](Ref& ref) { return addArticleToCartNow(ref, article); });
}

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
    co_await addOrIncNow(ref, line);
}

QCoro::Task<> PosStateNotifier::addOrInc(PosLine line)
{
    return enqueue([this, line](Ref& ref) { return addOrIncNow(ref, line); });
}

QCoro::Task<> PosStateNotifier::addOrIncNow(Ref& ref, PosLine line)
{
    if (!state().cfg)
        co_return;
    co_await _cartWritable(ref, nullptr);
    const SectorConfig cfg = *state().cfg;
    const bool returnMode = state().isReturnMode;
    QList<PosLine> cart = state().cart;
    const qsizetype index = indexOfLine(cart, line.productId, line.lineType);
    PosLine changed = index < 0 ? line : cart[index];
    if (index >= 0)
        changed.quantity = cfg.roundQ(changed.quantity + cfg.qtyStep);
    if (resetsDiscount())
        changed.discount = 0.0;
    const std::optional<PosLine> saved = co_await saveLineOrReadBack(ref, nullptr, changed);
    if (!saved)
        co_return;
    const PosLine placed = returnMode ? withHistory(*saved, changed) : *saved;
    if (index < 0)
        cart.append(placed);
    else
        cart[index] = placed;
    publish({ .cart = cart, .lastEditedProductId = line.productId });
}

QCoro::Task<> PosStateNotifier::setQty(PosLine line, double qty)
{
    return enqueue([this, line, qty](Ref& ref) { return setQtyNow(ref, line, qty); });
}

QCoro::Task<> PosStateNotifier::setQtyForProductId(qint64 productId, double qty)
{
    return enqueue([this, productId, qty](
                       Ref& ref) -> QCoro::Task<> { return setQtyForProductIdNow(ref, productId, qty); });
}

QCoro::Task<> PosStateNotifier::setQtyForProductIdNow(Ref& ref, qint64 productId, double qty)
{
    const QList<PosLine>& cart = state().cart;
    const auto found = std::find_if(
        cart.begin(), cart.end(), [productId](const PosLine& line) { return line.productId == productId; });
    if (found == cart.end())
        co_return;
    const PosLine line = *found;
    co_await setQtyNow(ref, line, qty);
}

QCoro::Task<> PosStateNotifier::setQtyNow(Ref& ref, PosLine line, double qty)
{
    if (!state().cfg)
        co_return;
    if (qty == 0) {
        co_await deleteLineNow(ref, line);
        co_return;
    }
    co_await _cartWritable(ref, nullptr);
    const auto [quantity, kind] = normalized(qty);
    QList<PosLine> cart = state().cart;
    const qsizetype index = indexOfSame(cart, line);
    PosLine changed = index < 0 ? line : cart[index];
    const bool kindChanges = changed.lineType != kind;
    if (kindChanges && changed.id) {
        const bool deleted = co_await deleteItemOrReadBack(ref, nullptr, *changed.id);
        if (!deleted)
            co_return;
        changed.id.reset(); // saving makes an item of the new kind
        if (index >= 0) {
            // The server no longer holds the old item: a failure below must not show it.
            QList<PosLine> withoutOld = cart;
            withoutOld.removeAt(index);
            publish({ .cart = withoutOld });
        }
    }
    changed.lineType = kind;
    changed.quantity = quantity;
    if (resetsDiscount())
        changed.discount = 0.0;
    const std::optional<PosLine> saved = co_await saveLineOrReadBack(ref, nullptr, changed);
    if (!saved)
        co_return;
    const PosLine placed = state().isReturnMode || qty < 0 ? withHistory(*saved, changed) : *saved;
    if (index >= 0 && kindChanges) {
        cart[index] = placed; // a line that changes its kind keeps its place
    } else {
        if (index >= 0)
            cart.removeAt(index);
        cart.append(placed);
    }
    publish({ .cart = cart, .lastEditedProductId = line.productId });
}

QCoro::Task<> PosStateNotifier::deleteLine(PosLine line)
{
    return enqueue([this, line](Ref& ref) { return deleteLineNow(ref, line); });
}

QCoro::Task<> PosStateNotifier::deleteLineNow(Ref& ref, PosLine line)
{
    co_await _cartWritable(ref, nullptr);
    if (line.id) {
        // The cart shows the line until the server has let it go.
        const bool deleted = co_await deleteItemOrReadBack(ref, nullptr, *line.id);
        if (!deleted)
            co_return;
    }
    QList<PosLine> cart = state().cart;
    const qsizetype index = indexOfSame(cart, line);
    if (index >= 0)
        cart.removeAt(index);
    publish({ .cart = cart, .lastEditedProductId = std::nullopt });
}

QCoro::Task<> PosStateNotifier::emptyCart()
{
    return enqueue([this](Ref& ref) { return emptyCartNow(ref); });
}

// Allowed when the server's cart is unknown or unreadable: once emptied, it is known again.
QCoro::Task<> PosStateNotifier::emptyCartNow(Ref& ref)
{
    if (m_unknownSale) {
        co_await settleUnknownSaleNow(ref);
        co_return;
    }
    const qint64 cartId = state().shoppingCartId;
    if (cartId > 0) {
        std::function<QCoro::Task<>()> write = [this, cartId]() -> QCoro::Task<> {
            CartItemController& items = cartItems();
            co_await items.emptyCart(cartId);
        };
        QCoro::Task<CartWrite> writing
            = writeCart(ref, std::move(write), [](const QList<PosLine>& server) { return server.isEmpty(); });
        const CartWrite written = co_await writing;
        if (!written.answered) {
            _toast(nullptr, written.message);
            // Not emptied after all: whoever empties the cart to go on (a return, a new session)
            // must not.
            const QList<PosLine>& held = state().cart;
            if (state().cartUnread
                || std::any_of(held.cbegin(), held.cend(), [](const PosLine& l) { return l.id; }))
                throw PosRefusal(written.message);
        }
        setCartUnread(false);
    }
    publish({ .cart = QList<PosLine> {}, .cartDiscount = 0.0, .lastEditedProductId = std::nullopt });
}

QCoro::Task<> PosStateNotifier::confirmEmptyCart(PosContext context)
{
    return confirmEmptyCartNow(m_ref, context);
}

QCoro::Task<> PosStateNotifier::confirmEmptyCartNow(Ref&, PosContext context)
{
    if (!context)
        co_return;
    const bool confirmed = co_await context->confirmEmptyCart();
    if (!confirmed)
        co_return;
    co_await emptyCart();
    context->focusArticleField();
}

QCoro::Task<QList<line_edit::TierPrice>> PosStateNotifier::tierPricesOf(Ref&, qint64 productId)
{
    QList<line_edit::TierPrice> tiers;
    try {
        ArticleController& controller = articles();
        const ProductDetails details = co_await controller.findById(productId);
        for (const TierPrice& tier : details.tierPrices) {
            if (tier.active != true)
                continue;
            tiers.append({ .minQty = tier.minQty,
                .maxQty = tier.maxQty,
                .price = tier.priceTtc.value_or(tier.priceHt.value_or(0)),
                .priority = int(tier.priority.value_or(0)) });
        }
    } catch (const std::exception&) {
        tiers.clear(); // the dialog opens without tiers
    }
    co_return tiers;
}

QCoro::Task<> PosStateNotifier::editLine(PosContext context, PosLine line)
{
    return editLineNow(m_ref, context, line);
}

QCoro::Task<> PosStateNotifier::editLineNow(Ref& ref, PosContext context, PosLine line)
{
    if (!state().cfg || !context)
        co_return;
    co_await _cartWritable(ref, context, false);
    const SectorConfig cfg = *state().cfg;
    const bool retail = cfg.sector == SectorType::retail;
    const bool jewelry = cfg.sector == SectorType::jewelry;
    LineEditParams params;
    params.qtyLabel = QStringLiteral("Quantité (") + cfg.unit + QStringLiteral(")");
    params.showPieces = cfg.usesPieces;
    params.qtyDecimals = cfg.qtyDecimals;
    params.minQty = cfg.defaultQty;
    params.minPieces = 1;
    params.initialQty = line.quantity;
    params.initialPieces = line.numberPiece && *line.numberPiece >= 1 ? int(*line.numberPiece) : 1;
    params.initialDiscount = retail ? 0 : line.discount.value_or(0);
    params.initialUnitPrice = line.unitPrice;
    params.initialTotal = std::abs(line.total());
    params.allowTotalEdit = jewelry;
    params.allowUnitPriceEdit = jewelry;
    params.showDiscount = !retail;
    params.tierPrices = co_await tierPricesOf(ref, line.productId);
    params.applyTierPrices = retail;

    const std::optional<LineEditResult> result = co_await context->editLine(params);
    if (!result)
        co_return;
    PosLine edited;
    edited.id = line.id;
    edited.name = line.name;
    edited.productId = line.productId;
    edited.quantity = cfg.roundQ(result->quantity);
    edited.unitPrice = retail ? line.unitPrice : ReceiptMath::r3(result->unitPrice);
    if (cfg.usesPieces)
        edited.numberPiece = result->pieces;
    edited.discount = retail ? 0 : result->discount;
    edited.soldQuantity = line.soldQuantity;
    edited.alreadyReturnedQuantity = line.alreadyReturnedQuantity;
    edited.lineType = line.lineType;
    // Named first: GCC 12 destroys a temporary made inside a co_await twice.
    QCoro::Task<> saving
        = enqueue([this, line, edited](Ref& run) { return saveEditedNow(run, line, edited); });
    co_await saving;
}

QCoro::Task<> PosStateNotifier::saveEditedNow(Ref& ref, PosLine old, PosLine edited)
{
    co_await _cartWritable(ref, nullptr);
    QList<PosLine> cart = state().cart;
    const qsizetype index = indexOfSame(cart, old);
    const std::optional<PosLine> saved = co_await saveLineOrReadBack(ref, nullptr, edited);
    if (!saved)
        co_return;
    const PosLine placed = state().isReturnMode ? withHistory(*saved, edited) : *saved;
    if (index >= 0)
        cart[index] = placed;
    else
        cart.append(placed);
    publish({ .cart = cart, .lastEditedProductId = edited.productId });
}

QCoro::Task<> PosStateNotifier::editCartDiscount(PosContext context)
{
    return editCartDiscountNow(m_ref, context);
}

QCoro::Task<> PosStateNotifier::editCartDiscountNow(Ref&, PosContext context)
{
    if (!state().cfg || !context)
        co_return;
    if (state().cfg->sector == SectorType::retail) {
        _toast(context, QStringLiteral("Remise panier désactivée en Retail."));
        co_return;
    }
    LineEditParams params;
    params.qtyLabel = QStringLiteral("Quantité (") + state().cfg->unit + QStringLiteral(")");
    params.qtyDecimals = state().cfg->qtyDecimals;
    params.initialDiscount = state().cartDiscount;
    params.showDiscount = true;
    params.discountOnly = true;
    params.discountCap = std::max(0.0, subTotal());
    const std::optional<LineEditResult> result = co_await context->editLine(params);
    if (!result)
        co_return;
    publish({ .cartDiscount = std::clamp(result->discount, 0.0, std::max(0.0, subTotal())) });
}

void PosStateNotifier::selectLine(const PosLine& line) { publish({ .lastEditedProductId = line.productId }); }

double PosStateNotifier::subTotal() const
{
    double sum = 0;
    for (const PosLine& line : state().cart)
        sum += line.total();
    return ReceiptMath::r3(sum);
}

double PosStateNotifier::total() const
{
    const double sub = subTotal();
    const bool counts = !state().cfg || state().cfg->sector == SectorType::jewelry;
    // The cart discount is an amount, never more than the subtotal.
    const double discount = counts && sub > 0 ? std::min(state().cartDiscount, sub) : 0;
    return ReceiptMath::r3(sub - discount);
}

} // namespace zantiro

#pragma once

#include "core/network/write_intent.h"
#include "core/state/providers.h"
#include "core/state/state_notifier.h"
#include "features/pos/cash/closing_ticket.h"
#include "features/pos/domain/validate_cart_request.h"
#include "features/pos/state/pos_state.h"
#include "features/pos/state/pos_view.h"
#include "features/pos/state/raw_key_event.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QString>

#include <chrono>
#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace zantiro {

class ArticleController;
class CartItemController;
class CashController;
class Preferences;
class Ref;
class ScheduledCall;
struct Article;
struct CashState;
class ShoppingCartController;
struct ValidationAttempt;

// The till's one state holder: every till operation is one of its methods, and views only render
// its PosState and call them. Operations that touch the cart or the server run one at a time in
// the order they were asked for (start-up first), each on the state its predecessors left.
class PosStateNotifier final : public StateNotifier<PosState> {
public:
    // Starts start-up without waiting for it.
    explicit PosStateNotifier(Ref& ref);
    ~PosStateNotifier() override;

    // The screen that shows messages of work started without one (start-up); a failure of
    // start-up that came before the screen is shown to it at once.
    void attachView(PosContext view);

    // --- start-up, layout, server cart ---

    QCoro::Task<> setLayout(PosLayout layout);
    PosState toggleCatalog();
    // A fresh server cart for the open cash session, or none without one.
    QCoro::Task<> createShopping();
    // The server cart of the session's register and session.
    QCoro::Task<> createShoppingWithSession(CashState cash);
    // Takes its turn, and with it what every operation does first: when this computer has been
    // paired with another register since, the session, cart and sales shown become that
    // register's, read from the server. The till page asks it each time it is shown.
    QCoro::Task<> followBinding();

    // --- cart lines ---

    QCoro::Task<> quickAddByCode(QString code, PosContext context, double qty);
    QCoro::Task<> quickAddArticle(Article article, PosContext context, double qty);
    QCoro::Task<> addArticleToCart(Article article);
    QCoro::Task<> addOrInc(PosLine line);
    QCoro::Task<> setQty(PosLine line, double qty);
    QCoro::Task<> setQtyForProductId(qint64 productId, double qty);
    QCoro::Task<> deleteLine(PosLine line);
    QCoro::Task<> emptyCart();
    QCoro::Task<> confirmEmptyCart(PosContext context);
    QCoro::Task<> editLine(PosContext context, PosLine line);
    QCoro::Task<> editCartDiscount(PosContext context);
    void selectLine(const PosLine& line);
    double subTotal() const;
    double total() const;

    static bool _looksLikeBarcode(const QString& text);

    // --- payment and cash session ---

    // What opening the cash says on a computer that is not paired.
    static const QString kNotPaired;
    // What a change of the cart asked while its sale is being validated is refused with.
    static const QString kValidating;
    // A validation without an answer this long is "Réseau lent".
    static constexpr std::chrono::seconds kValidationLimit { 25 };
    // A cart write still waiting for its answer after this long shows it (PosState::isSavingCart).
    static constexpr std::chrono::milliseconds kSavingSignDelay { 300 };
    // Takes its turn in the queue. Asked again while a payment waits for its turn or is being
    // validated, it does nothing.
    QCoro::Task<> pay(PosContext context);
    QCoro::Task<> openCash(PosContext context);
    QCoro::Task<> previewCash(PosContext context);
    QCoro::Task<> closeCash(PosContext context);
    // A till amount: French grouping, decimal comma, 3 decimals.
    static QString p3(double amount);
    // The receipt of a sale; a sale just validated whose answer has no lines prints the cart's.
    QCoro::Task<> _printTicket(
        PosTicket ticket, bool reprint, std::optional<PaymentModels> payments, double change, double paid);
    void _resetSelectedClientToCounter();
    void _exitReturnMode();

    // --- cart client and raw keys ---

    // The screen's client picker; then the client of the cart, and a message either way.
    QCoro::Task<> pickClient(PosContext context);
    // Takes its turn: the server cart (client 1 for none) answers its lines, which take the place of
    // the cart's but for lines it never had. A failure reaches the caller and changes nothing.
    QCoro::Task<> changeCartClient(std::optional<qint64> clientId, std::optional<QString> clientName);
    QCoro::Task<> clearClient(PosContext context);
    PosState clearSearch();
    // Seeds the quick-add bar with the line's product and quantity, under a new version.
    void prepareQuickAddFromLine(const PosLine& line);
    // F2: the line last edited, else the last line; nothing with an empty cart.
    void focusSelectedLineForQuickEdit();
    // The seed's product and quantity go; its version stays.
    void clearQuickAddSeed();
    // Key presses fill the page's scanner buffer; Escape empties it and the search term.
    void onRawKey(const RawKeyEvent& event, QString& buffer);

    // --- sales history ---

    // The first page of the open session's sales, shown in place of the cart.
    QCoro::Task<> showSalesHistory(PosContext context);
    // Only the page asked last is published; a negative page is the first.
    QCoro::Task<> loadSalesHistoryPage(PosContext context, int page);
    void hideSalesHistoryPanel();
    // Failures reach the caller.
    QCoro::Task<SalePtr> fetchSaleFullById(qint64 id);
    // Takes its turn: the cart becomes a return cart of the sale, its lines at quantity 0.
    QCoro::Task<> startReturnFromSale(PosContext context, SalePtr sale);
    // Takes its turn: the return cart is emptied and the till sells again.
    QCoro::Task<> cancelReturnMode();
    // After confirmation; marks the sale cancelled in the page shown, without reloading it.
    QCoro::Task<> cancelSaleFromHistory(PosContext context, SalePtr sale);
    // The sale's receipt again, from its own lines (read in full when it was listed without).
    QCoro::Task<> printSaleTicket(PosContext context, SalePtr sale);

private:
    // One queued piece of work; it gets the holder's Ref, so it ends with the holder.
    using Operation = std::function<QCoro::Task<>(Ref&)>;

    // Runs `operation` once every operation asked for before it has ended; the task ends with it
    // and passes its failure on. Every operation that reads the state across a wait goes through
    // here, so none publishes over another's change.
    QCoro::Task<> enqueue(Operation operation);
    QCoro::Task<> runQueued(Ref& ref, Operation operation);

    // Tells the cashier; failures go to the console too.
    void _toast(const PosContext& context, const QString& text);
    // While a sale is being validated its cart stays as sent and the next one waits for the answer:
    // a change of the cart or a line asked meanwhile is refused, the cashier told (true), whatever
    // way it came (a scan, a tile, F2, the quick pick, the cart's own buttons, the client chip).
    bool refusedWhileValidating(const PosContext& context);
    void _failure(const PosContext& context, const QString& text);

    void publish(const PosState::Changes& changes) { setState(state().copyWith(changes)); }

    // --- answers lost, held or unreadable ---

    // A write of the server cart. answered: its answer came and was read. Otherwise the outcome
    // was unknown: the cart has been read back from the server (or could not be) and `message`
    // says to the cashier what happened. A refusal by the server reaches the caller as before.
    struct CartWrite {
        bool answered = true;
        QString message;
    };
    // Whether the cart the server holds shows the write done.
    using Landed = std::function<bool(const QList<PosLine>& serverCart)>;
    QCoro::Task<CartWrite> writeCart(Ref& ref, std::function<QCoro::Task<>()> write, Landed landed);
    // The server's cart in place of the till's (its lines answered by the client change, which
    // sets the client the till already shows); false when it could not be read.
    QCoro::Task<bool> readBackCart(Ref& ref);
    // Before a write of the cart: throws PosRefusal, told to the cashier, while the validation of
    // this cart has an unknown outcome, or (needsKnownCart) while the server's cart is unknown and
    // still cannot be read.
    QCoro::Task<> _cartWritable(Ref& ref, PosContext context, bool needsKnownCart = true);
    // The saving sign, shown if the write is still waiting after kSavingSignDelay.
    std::shared_ptr<ScheduledCall> beginSaving();
    void endSaving(const std::shared_ptr<ScheduledCall>& sign);
    // PosState::cartUnread, and why, for the cashier.
    void setCartUnread(bool unread, const QString& why = {});
    QString m_cartDoubt;
    // The last validation of this cart ended without a known outcome: nothing goes into the cart
    // until a new attempt, under the same key, tells. Its request is kept as it was first sent:
    // every attempt until the outcome is known sends it again as it was (the key is bound to it),
    // whatever the cashier types meanwhile, and emptying the cart asks the server with it.
    struct UnknownSale {
        ValidateCartRequest request;
        PaymentModels models; // what that request pays, as the sheet shows it again
        bool print = false;
        bool partial = false;
        std::optional<qint64> returned;
    };
    std::optional<UnknownSale> m_unknownSale;
    // The attempt of that request the till stopped waiting for at its limit: still open, its
    // answer may yet come. A retry the server says is still being answered waits for it.
    std::shared_ptr<ValidationAttempt> m_inFlight;
    // The sale's outcome is known: its request and any attempt still open go.
    void forgetUnknownSale();
    int m_savingWrites = 0;
    // The line writes whose outcome stayed unknown, by cart and body sent: the same change again
    // goes under the same key.
    QHash<QString, WriteIntent> m_lineWrites;
    // The new cart whose creation stayed unknown: asked again for the same register, session and
    // client, it goes under the same key, so a lost answer leaves no empty cart behind.
    struct CartCreation {
        qint64 cashRegisterId = 0;
        qint64 sessionId = 0;
        std::optional<qint64> clientId;
        WriteIntent intent;
    };
    std::optional<CartCreation> m_cartCreation;
    // The server gives a counter sale's cart this client.
    static constexpr qint64 kCounterClientOnServer = 1;
    // Called in a handler: the failure in the cashier's words.
    static QString failureText();

    Preferences& preferences();
    // The signed-in cashier's; NoSignedInUserError when nobody is signed in.
    CashController& cashController();
    // The session as the cashier's controller holds it; none when nobody is signed in.
    std::optional<CashState> cashState();
    ShoppingCartController& shoppingCarts();
    CartItemController& cartItems();
    ArticleController& articles();

    // The work of the operations of the same names, for use inside a queued operation (asking
    // for the queue there would wait for the operation itself). Each takes the holder's Ref first,
    // so it ends, and runs no further line, once the holder is gone.
    QCoro::Task<> _bootstrap(Ref& ref);
    QCoro::Task<> followRegisterNow(Ref& ref);
    qint64 m_followedRegister = 1; // the register the state shows, as the binding named it
    QCoro::Task<> createShoppingNow(Ref& ref);
    QCoro::Task<> createShoppingWithSessionNow(Ref& ref, CashState cash);
    QCoro::Task<bool> _ensureCartReady(Ref& ref, PosContext context);
    QCoro::Task<std::optional<Article>> _findByBarcode(Ref& ref, QString code);
    QCoro::Task<PosLine> _saveLine(Ref& ref, PosLine line, IdempotencyKey key);
    // _saveLine; none when its outcome was unknown: the cashier is told and the cart is the
    // server's.
    QCoro::Task<std::optional<PosLine>> saveLineOrReadBack(Ref& ref, PosContext context, PosLine line);
    // The server item deleted; false as above.
    QCoro::Task<bool> deleteItemOrReadBack(Ref& ref, PosContext context, qint64 itemId);
    QCoro::Task<> quickAddByCodeNow(Ref& ref, QString code, PosContext context, double qty);
    QCoro::Task<> quickAddArticleNow(Ref& ref, Article article, PosContext context, double qty);
    QCoro::Task<> addArticleToCartNow(Ref& ref, Article article);
    QCoro::Task<> addOrIncNow(Ref& ref, PosLine line);
    QCoro::Task<> setQtyNow(Ref& ref, PosLine line, double qty);
    QCoro::Task<> setQtyForProductIdNow(Ref& ref, qint64 productId, double qty);
    QCoro::Task<> deleteLineNow(Ref& ref, PosLine line);
    QCoro::Task<> emptyCartNow(Ref& ref);
    // Emptying a cart whose sale is unknown: the server's cart is emptied first, so that the
    // validation sent again under its key can only give back a sale already made, never make one;
    // a sale found is completed (its receipt printed as asked), then a new cart opens.
    QCoro::Task<> settleUnknownSaleNow(Ref& ref);
    // None when the line cannot be sent: a price or quantity the till could not read back.
    std::optional<QString> unwritableLine(const PosLine& line) const;
    QCoro::Task<> editLineNow(Ref& ref, PosContext context, PosLine line);
    // Puts the dialog's line in the place of `old`, wherever the cart holds it now.
    QCoro::Task<> saveEditedNow(Ref& ref, PosLine old, PosLine edited);
    QCoro::Task<> confirmEmptyCartNow(Ref& ref, PosContext context);
    QCoro::Task<> editCartDiscountNow(Ref& ref, PosContext context);
    QCoro::Task<QList<line_edit::TierPrice>> tierPricesOf(Ref& ref, qint64 productId);

    // --- payment and cash session ---

    // `typedBefore`: what the cashier typed for a payment refused just before, shown again.
    QCoro::Task<> payNow(
        Ref& ref, PosContext context, std::optional<PaymentModels> typedBefore = std::nullopt);
    // The sale's request sent, its answer waited for until kValidationLimit (ValidationTimeout
    // then, the attempt left open); an answer of an attempt left open before is this one's.
    QCoro::Task<PosTicket> validateWithinLimit(ValidateCartRequest request);
    // Whether the attempt answered before kValidationLimit.
    QCoro::Task<bool> answeredWithinLimit(std::shared_ptr<ValidationAttempt> attempt);
    // The sale validated with what the sheet gave, or, over an unknown outcome, with the request
    // that outcome is of; the failures' dialogs, and "Réessayer" shows the sheet again.
    QCoro::Task<> validateNow(Ref& ref, PosContext context, PaymentResult typed);
    // The sale recorded is the one sent first: the amounts typed since were not applied.
    QCoro::Task<> tellTypedNotSent(PosContext context, PaymentModels sent, PaymentModels typed);
    // What the receipt of a validated sale prints: the amounts typed, or the server's record of
    // the sale (after an attempt whose outcome was unknown, the server may give back an earlier
    // attempt's sale, paid as that attempt said).
    struct SaleReceipt {
        bool print = false;
        bool fromServerRecord = false;
        PaymentResult typed;
        double paid = 0;
        double change = 0;
        QString note; // said with the sale's message, so that it is not replaced by it
    };
    QCoro::Task<> finishSale(Ref& ref, PosContext context, PosTicket sale, SaleReceipt receipt, bool partial,
        std::optional<qint64> returned);
    // The server says the cart is a sale already: that sale, read back, is this cart's.
    QCoro::Task<> completeValidatedSale(Ref& ref, PosContext context, std::optional<qint64> saleId,
        SaleReceipt receipt, std::optional<qint64> returned);
    // The receipt from the server's record of the sale; the failure's words when it cannot be
    // read or printed.
    QCoro::Task<std::optional<QString>> printServerRecord(qint64 saleId);
    // The open session's sale made from this cart (its sales read newest first); none when it is
    // not among them or they cannot be read.
    QCoro::Task<SalePtr> saleOfCart(qint64 cartId);
    QCoro::Task<> openCashNow(Ref& ref, PosContext context);
    // The opening and the close whose outcome is unknown, as the cashier first asked them: their
    // dialogs show them again, and the answer that settles them says whether what was typed
    // since was applied.
    std::optional<OpenCashValues> m_unknownOpening;
    std::optional<CloseCashValues> m_unknownClose;
    // The session's cart; false, with the cashier told why, when the server did not make it.
    QCoro::Task<bool> createCartTelling(Ref& ref, PosContext context, CashState session);
    QCoro::Task<> closeCashNow(PosContext context);
    QCoro::Task<> printClosingTicket(ClosingTicketInput input);
    bool m_payPending = false; // a pay waits for its turn or runs

    // --- cart client and raw keys ---

    QCoro::Task<> changeCartClientNow(
        Ref& ref, std::optional<qint64> clientId, std::optional<QString> clientName);

    // --- sales history ---

    QCoro::Task<> startReturnFromSaleNow(Ref& ref, PosContext context, SalePtr sale);
    QCoro::Task<> cancelReturnModeNow(Ref& ref);
    // The listed sale shows cancelled.
    void markCancelled(qint64 saleId);
    // Read again after a cancellation whose outcome is unknown or refused; none when unread.
    QCoro::Task<std::optional<bool>> isCancelledOnServer(qint64 saleId);
    // The page's number of sales once published; none when it failed or was overtaken.
    QCoro::Task<std::optional<int>> loadHistoryPage(PosContext context, int page);
    // Each history load gets the next number; an answer is published only under the last one.
    quint64 m_historyLoad = 0;

    // A new line of the article, as the sector counts it.
    PosLine newLine(const Article& article, double qty, PosLineType kind) const;
    // A typed quantity as a line holds it: its size rounded, and the kind its sign or the return
    // mode gives.
    std::pair<double, PosLineType> normalized(double qty) const;
    // Outside jewelry, a line saved from cart editing loses its discount.
    bool resetsDiscount() const;

    // Waits its turn in the queue; false when the holder is going and the work must not start.
    struct Turn {
        PosStateNotifier& owner;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiting);
        bool await_resume() const noexcept { return !owner.m_closing; }
    };
    void endTurn();

    Ref& m_ref;
    PosContext m_view;
    std::optional<QString> m_unshownFailure;
    bool m_busy = false;
    bool m_closing = false;
    std::deque<std::coroutine_handle<>> m_waiting;
};

// One holder for the run, made the first time the till reads it.
extern const StateNotifierProvider<PosStateNotifier> posStateProvider;

} // namespace zantiro

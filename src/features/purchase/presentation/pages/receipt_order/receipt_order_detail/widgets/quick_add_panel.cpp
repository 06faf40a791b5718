/*
 * Takes a purchase line from the typed article to the values handed to onAdd. The entry object
 * resolves the article and calls back to show it, keep an unfound text, open the pick sheet or
 * move the focus; the panel holds the fields, the totals and the inline list. Typing goes to the
 * entry in the wide arrangement and to the panel's own search in the narrow one. Both list
 * searches note the entry's generation first and drop an answer that comes back under another. The
 * figures live only in the field texts, which are read again at each use.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_panel.h"

#include "common/money/fixed_decimals.h"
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
// Page size for a blank search in the pick sheet, which lists articles without a filter.
constexpr int kFirstArticles = 10;

} // namespace

PurchaseQuickAddPanel::PurchaseQuickAddPanel(ProviderContainer& container, Params params, QWidget* parent)
    : QFrame(parent)
    , m_container(container)
    , m_scheduler(*container.read(schedulerProvider))
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("purchaseQuickAddPanel"));
    // Created before the fields, because arranging them already calls cancelPause() on it. The
    // callbacks reach the fields through the panel, so they must not run before buildFields().
    m_entry = new QuickAddEntry(container, m_scheduler,
        { .show = [this](const Article& article,
                      const std::optional<Article>& details) { showArticle(article, details); },
            .keepUnfound = [this](const QString& text) { setNoArticleButKeepQuery(text); },
            .openPick = [this](const QString& name) { openQuickPick(name); },
            .focusQuantity = [this] { focusQuantity(); },
            .focusArticle = [this] { focusArticleDropdown(); } },
        { .noArticleWords = QStringLiteral("Renseigne le produit (réf/nom/code-barres)."),
            .failurePrefix = QStringLiteral("Erreur ajout rapide : "),
            .unfoundAddIsError = true,
            .clock = container.read(clockProvider) },
        this);
    // The order matters: the arrangements place the cells made here, setReadOnly() enables those
    // same fields, and recalc() reads their starting texts to fill the totals.
    buildFields();
    buildArrangements();
    setReadOnly(m_params.readOnly);
    recalc(false);
}

// m_pick is a QPointer, so a sheet already destroyed reads as null and the delete does nothing.
PurchaseQuickAddPanel::~PurchaseQuickAddPanel()
{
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
    // A search still waiting for its pause would otherwise start in a panel that no longer takes
    // input.
    if (readOnly)
        m_entry->cancelPause();
    refreshClearAction();
}

PickSheet* PurchaseQuickAddPanel::pickSheet() const { return m_pick; }

void PurchaseQuickAddPanel::focusArticleDropdown() { m_article->setFocus(Qt::OtherFocusReason); }

void PurchaseQuickAddPanel::focusQuantity()
{
    m_quantity->setFocus(Qt::OtherFocusReason);
    m_quantity->selectAll();
}

// While the operator types, normalise is false and only the totals change, so the text is not
// rewritten under the cursor. Enter in the quantity or the pieces passes true, which also writes
// the bounded values back. setText() does not emit textEdited, so those writes do not come back
// here.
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
    // With quantity 2, price 100, VAT 19 and the other rates at 0, the totals are 200 HT and 238
    // TTC, and the unit price with taxes is 119.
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
    if (m_desktop) {
        m_entry->edited(text);
        return;
    }
    // The text no longer names the article chosen before, so an add must resolve it afresh.
    m_entry->setSelected(std::nullopt);
    // The text is captured by value and the visibility tested when the pause ends, since the panel
    // may have been hidden in the meantime.
    m_entry->afterPause(kInlineDelay, [this, text] {
        if (isVisible())
            runInlineSearch(text);
    });
}

void PurchaseQuickAddPanel::articleEntered()
{
    const QString typed = m_article->text().trimmed();
    if (m_readOnly || typed.isEmpty())
        return;
    if (m_desktop) {
        m_entry->entered(typed);
        return;
    }
    // Enter searches at once; without this the pending pause would run the same search a second
    // time.
    m_entry->cancelPause();
    runInlineSearch(typed);
}

void PurchaseQuickAddPanel::primeFromScan(const QString& code) { m_entry->lookUpCode(code); }

// Leaves the operator's text in place but puts every figure back to its default, so that the price
// and rates of an earlier article are not taken for those of the unfound one.
void PurchaseQuickAddPanel::setNoArticleButKeepQuery(const QString& text)
{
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

// The label comes from article, the price and taxes from details alone; without details they fall
// to 0. The quantity, pieces and discount already typed are kept.
void PurchaseQuickAddPanel::showArticle(const Article& article, const std::optional<Article>& details)
{
    if (details) {
        m_price->setText(fixedDecimals(details->defaultPurchasePriceHt.value_or(0), 3));
        // The article holds its rates as fractions: 0.19 is shown as 19 with two decimals.
        m_tva->setText(fixedDecimals(details->tva * 100, 2));
        m_fodec->setText(fixedDecimals(details->fodec * 100, 2));
    } else {
        for (QLineEdit* field : { m_price, m_tva, m_fodec })
            field->setText(QStringLiteral("0"));
    }
    m_article->setText(QuickAddRules::articleLabel(article));
    // A label longer than the field shows its beginning, where the cursor now stands.
    m_article->setCursorPosition(0);
    refreshClearAction();
    recalc(false);
    // Draws the list again so that the check mark follows the entry's selection.
    showInline();
}

// Three ways out: a blank text empties the box, a barcode goes to the code lookup, anything else
// asks for a page of articles by reference or name.
void PurchaseQuickAddPanel::runInlineSearch(const QString& text)
{
    const int token = m_entry->generation();
    const QString query = QuickAddRules::cleanQuery(text);
    // Done before the branches, so that a blank text or a barcode also drops the search under way.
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
    // The earlier results stay in m_inlineResults until the answer comes, which is why addSteps()
    // also tests m_inlineLoading before it uses them.
    m_inlineLoading = true;
    m_inlineError.reset();
    m_inlineQuery = query;
    showInline();
    m_inlineSearch.start(
        this, articles().searchByReferenceOrName(query, kListSearchSize),
        [this, token](const PaginatedResponse<Article>& page) {
            if (m_entry->generation() != token)
                return;
            m_inlineResults = page.content;
            m_inlineLoading = false;
            // An empty page is kept as an error text, because the results box shows that text
            // instead of the list.
            m_inlineError = page.content.isEmpty() ? std::optional<QString>(QStringLiteral("Aucun résultat"))
                                                   : std::nullopt;
            showInline();
        },
        [this, token](const std::exception_ptr&) {
            if (m_entry->generation() != token)
                return;
            // m_inlineQuery already holds the new text. If the old results stayed, addSteps()
            // would take their first article as the answer to it.
            m_inlineResults.clear();
            m_inlineLoading = false;
            m_inlineError = QStringLiteral("Erreur recherche");
            showInline();
        });
}

// Changes the state only; the box keeps its old content until the caller runs showInline().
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
    if (m_entry->selected())
        state.selectedId = m_entry->selected()->id;
    m_inline->display(state);
}

void PurchaseQuickAddPanel::inlineRowTapped(int row)
{
    // The row is checked against the current results, which may have changed since the list was
    // drawn.
    if (m_readOnly || row < 0 || row >= m_inlineResults.size())
        return;
    const Article article = m_inlineResults.at(row);
    startTask(this, m_entry->choose(article, m_entry->generation()), [this](bool shown) {
        if (shown)
            focusQuantity();
    });
}

// One sheet at a time: m_pickOpen is raised before the sheet is created and lowered when its task
// ends, by success or by exception.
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
            // exchange() reads the mark and clears it in one step, so a pick moves the focus once
            // and a sheet closed without a pick leaves it alone.
            if (std::exchange(m_pickedInSheet, false)) {
                // Not every window system gives the keyboard back to the editor by itself.
                window()->activateWindow();
                focusQuantity();
            }
        },
        [this](const std::exception_ptr&) { m_pickOpen = false; });
}

// The text is taken by value so that it lives in the coroutine through the wait. An answer that
// comes after the panel is gone, or under another generation, yields an empty list.
QCoro::Task<QList<Article>> PurchaseQuickAddPanel::searchForPick(QString text)
{
    QPointer<PurchaseQuickAddPanel> self = this;
    const int token = m_entry->generation();
    const QString query = QuickAddRules::cleanQuery(text);
    QCoro::Task<PaginatedResponse<Article>> pending = query.isEmpty()
        ? articles().searchArticles(std::nullopt, 0, kFirstArticles)
        : articles().searchByReferenceOrName(query, kListSearchSize);
    const PaginatedResponse<Article> page = co_await pending;
    if (!self || m_entry->generation() != token)
        co_return QList<Article>();
    co_return page.content;
}

QCoro::Task<> PurchaseQuickAddPanel::pickFromSheet(Article article)
{
    QPointer<PurchaseQuickAddPanel> self = this;
    QCoro::Task<bool> choosing = m_entry->choose(std::move(article), m_entry->generation());
    const bool shown = co_await choosing;
    // self is tested first: after the wait the panel may be destroyed, and both the mark and the
    // fields are its members. The mark tells the closing step in openQuickPick() to give the
    // quantity the focus again.
    if (self && shown) {
        m_pickedInSheet = true;
        focusQuantity();
    }
}

void PurchaseQuickAddPanel::quickAdd()
{
    if (m_readOnly)
        return;
    // The steps are passed as a function, so the entry decides when they start; onAfterQuickAdd is
    // looked up only when the entry calls back.
    m_entry->add([this] { return addSteps(); },
        [this] {
            if (m_params.onAfterQuickAdd)
                m_params.onAfterQuickAdd();
        });
}

// Resolves an article if none is selected, hands the line to onAdd, then resets. If onAdd throws,
// control leaves before reset() and the typed values stay in the fields.
QCoro::Task<> PurchaseQuickAddPanel::addSteps()
{
    QPointer<PurchaseQuickAddPanel> self = this;
    if (!m_entry->selected()) {
        // The first result shown counts only when it answers the text now typed.
        std::optional<Article> firstShown;
        // If the list answers "VIS" and the field now reads "VIS 4", the queries differ and
        // firstShown stays empty, so the article is looked for from the text.
        if (!m_inlineResults.isEmpty() && !m_inlineLoading
            && m_inlineQuery == QuickAddRules::cleanQuery(m_article->text()))
            firstShown = m_inlineResults.first();
        QCoro::Task<std::optional<Article>> finding = m_entry->articleToAdd(m_article->text(), firstShown);
        const std::optional<Article> found = co_await finding;
        if (!self || !found)
            co_return;
    }
    const QuickAddRequest line = request();
    if (m_params.onAdd)
        m_params.onAdd(line);
    // onAdd is the caller's code and may close the editor, so the panel is tested again before its
    // members are used.
    if (self)
        reset();
}

// Needs a selected article: the optional is dereferenced without a test, so addSteps() calls this
// only after the article is resolved.
QuickAddRequest PurchaseQuickAddPanel::request() const
{
    QuickAddRequest line;
    line.article = *m_entry->selected();
    // Bounded here as well, because a click on "Ajouter" does not pass through recalc(true) and
    // the field may still hold a value out of range.
    line.quantity = QuickAddRules::clampQuantity(QuickAddRules::readNumber(m_quantity->text()));
    line.pieces = QuickAddMath::boundedPieces(QuickAddMath::readPieces(m_pieces->text()));
    line.unitPriceHt = QuickAddRules::readNumber(m_price->text());
    line.tvaPercent = QuickAddRules::readNumber(m_tva->text());
    line.fodecPercent = QuickAddRules::readNumber(m_fodec->text());
    line.discountPercent = QuickAddRules::readNumber(m_discount->text());
    return line;
}

// Empties the entry, the fields and the inline list, and calls onReset only once they are back at
// their defaults.
void PurchaseQuickAddPanel::reset()
{
    m_entry->reset();
    m_article->clear();
    m_quantity->setText(QStringLiteral("1"));
    m_pieces->setText(QStringLiteral("1"));
    for (QLineEdit* field : { m_price, m_tva, m_fodec, m_discount })
        field->setText(QStringLiteral("0"));
    // The totals stay blank rather than showing zeros: recalc() is not called here, and setText()
    // on the other fields does not trigger it.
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
    // A search waiting from earlier typing must not replace the line being loaded.
    m_entry->cancelPause();
    m_entry->setSelected(line.product);
    // Without a product the field shows its number, such as "ID 42" for productId 42, and stays
    // empty for 0. The selection is then empty too, so an add has to resolve an article from the
    // text.
    if (line.product)
        m_article->setText(QuickAddRules::articleLabel(*line.product));
    else
        m_article->setText(
            line.productId != 0 ? QStringLiteral("ID ") + QString::number(line.productId) : QString());
    m_article->setCursorPosition(0);
    m_quantity->setText(fixedDecimals(line.quantity, 2));
    m_pieces->setText(QString::number(line.numberPiece.value_or(1)));
    // The gross price comes first; a gross price of 0 counts as absent and the unit cost is shown
    // instead.
    m_price->setText(
        fixedDecimals(line.grossPurchasePriceHt != 0 ? line.grossPurchasePriceHt : line.unitCostHt, 3));
    m_tva->setText(fixedDecimals(line.tvaRate * 100, 2));
    m_fodec->setText(fixedDecimals(line.fodecRate * 100, 2));
    m_discount->setText(fixedDecimals(line.discountRate * 100, 2));
    clearInline();
    showInline();
    refreshClearAction();
    // Runs after all the fields are written, because the totals are worked out from their texts.
    recalc(false);
    focusQuantity();
}

} // namespace zantiro

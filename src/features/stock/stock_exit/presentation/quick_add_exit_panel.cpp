/*
 * Collects one article, its quantity and its unit costs, and hands them to the editor through
 * m_onAdd. A pick or a scan runs under m_lookup and ends in applyArticle, which selects the
 * article, reads its details and proposes costs; quickAdd runs under m_adds, looks up a typed or
 * scanned text if no article is selected, then passes clamped figures on and resets the boxes. The
 * look-ups are coroutines that may outlive the panel, so they hold a QPointer to it and test it
 * after a wait before touching a member.
 */
#include "features/stock/stock_exit/presentation/quick_add_exit_panel.h"

#include "common/money/decimal_money.h"
#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/picker/picker_keys.h"
#include "common/widgets/snackbar_util.h"
#include "core/platform/clock.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/product_details.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>

namespace zantiro {

namespace {

// Bounds applied when the line is added, not while typing; the smallest quantity is above zero, so
// an added line has a quantity that is not 0.
constexpr double kMinQuantity = 0.001;
constexpr double kMaxQuantity = 999999;
constexpr double kMaxCost = 999999999;

QString articleLabel(const Article& article)
{
    return article.reference + QStringLiteral(" - ") + article.name;
}

// What the boxes take: as readNumber reads them, a quantity or a cost; no upper limit, the add clamps.
constexpr AmountRule kQuantityRule { .decimals = 6, .kind = AmountKind::quantity };
constexpr AmountRule kCostRule { .decimals = 6 };

// A box with a rule is typed in; one without shows a computed figure.
QLineEdit* numberField(const QString& name, const QString& text, int width, QWidget* parent,
    std::optional<AmountRule> rule = std::nullopt)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setAlignment(Qt::AlignRight);
    field->setFixedWidth(width);
    field->setFixedHeight(44);
    if (rule) {
        AmountInput::attach(field, *rule);
    } else {
        field->setReadOnly(true);
        // Keeps Tab and mouse clicks from stopping on a computed total.
        field->setFocusPolicy(Qt::NoFocus);
    }
    return field;
}

// The article's costs: its default purchase price, and that price with FODEC and VAT.
std::pair<double, double> costsOf(const Article& detail)
{
    const double ht = detail.defaultPurchasePriceHt.value_or(0);
    // The rates are fractions and build on each other: 100 with FODEC 0.01 and VAT 0.19 gives 100
    // x 1.01 x 1.19 = 120.19.
    return { ht, ht * (1 + detail.fodec) * (1 + detail.tva) };
}

} // namespace

// Commas become points before the amount is parsed, so both decimal signs work; the quantity and
// both costs are read through here.
double QuickAddExitPanel::readNumber(const QString& text)
{
    QString point = text;
    point.replace(QLatin1Char(','), QLatin1Char('.'));
    const AmountReading reading
        = readAmount(point, AmountRule { .decimals = 6, .kind = AmountKind::quantity });
    return reading.value.value_or(0);
}

QuickAddExitPanel::QuickAddExitPanel(
    ArticleController& articles, const Clock& clock, Scheduler& scheduler, OnAdd onAdd, QWidget* parent)
    : QFrame(parent)
    , m_articles(articles)
    , m_onAdd(std::move(onAdd))
    , m_adds(new AddGuard(
          &clock, std::chrono::milliseconds(kAddThrottleMs), QStringLiteral("Erreur ajout rapide : "), this))
{
    setObjectName(QStringLiteral("quickAddExitPanel"));
    setProperty("card", true);

    SearchablePicker<Article>::Params params;
    params.load = [&articles](QString query) -> QCoro::Task<QList<Article>> {
        // An empty query offers the first ten articles instead of searching.
        if (query.isEmpty()) {
            // The captured reference belongs to the closure, not to the coroutine's frame, so it
            // is used before the wait and not after it.
            QCoro::Task<PaginatedResponse<Article>> page = articles.searchArticles(std::nullopt, 0, 10);
            co_return (co_await page).content;
        }
        QCoro::Task<PaginatedResponse<Article>> found = articles.searchByReferenceOrName(query, 10);
        co_return (co_await found).content;
    };
    params.label = &articleLabel;
    params.idOf = [](const Article& article) { return QVariant::fromValue(article.id.value_or(0)); };
    params.options = { .placeholder = QStringLiteral("Article (réf / nom / code)…"),
        .debounce = std::chrono::milliseconds(0),
        .maxPopupHeight = 350,
        .scheduler = &scheduler,
        .clearable = true };
    m_picker = new SearchablePicker<Article>(std::move(params), this);
    m_picker->setObjectName(QStringLiteral("quickAddExitArticle"));
    m_picker->setMinimumWidth(220);
    // Typed keys on the closed field belong to the scanner.
    new PickerKeys(m_picker, PickerKeys::Typing::ignored);
    // Running under m_lookup lets a newer pick or scan take the place of this one; the focus moves
    // on once the article is applied.
    connect(m_picker, &SearchablePickerBase::picked, this, [this] {
        if (const std::optional<Article>& article = m_picker->selected())
            m_lookup.start(this, applyArticle(*article), [this] { focusQuantity(); });
    });
    // The kept text goes too, otherwise quickAddNow would still search for the article just
    // cleared.
    connect(m_picker, &SearchablePickerBase::cleared, this, [this] {
        m_articleText.clear();
        setCosts(QStringLiteral("0"), QStringLiteral("0"));
    });

    m_quantity
        = numberField(QStringLiteral("quickAddExitQuantity"), QStringLiteral("1"), 72, this, kQuantityRule);
    m_costHt = numberField(QStringLiteral("quickAddExitCostHt"), QStringLiteral("0"), 92, this, kCostRule);
    m_costTtc = numberField(QStringLiteral("quickAddExitCostTtc"), QStringLiteral("0"), 92, this, kCostRule);
    m_totalHt = numberField(QStringLiteral("quickAddExitTotalHt"), QStringLiteral("0"), 108, this);
    m_totalTtc = numberField(QStringLiteral("quickAddExitTotalTtc"), QStringLiteral("0"), 108, this);
    // Connected after the totals exist, because recalc writes to them at the first change.
    for (QLineEdit* field : { m_quantity, m_costHt, m_costTtc })
        connect(field, &QLineEdit::textChanged, this, &QuickAddExitPanel::recalc);
    // Lets eventFilter see Enter in the quantity box, so a line can be added without leaving the
    // keyboard.
    m_quantity->installEventFilter(this);

    m_add = new QPushButton(QStringLiteral("Ajouter"), this);
    m_add->setObjectName(QStringLiteral("quickAddExitAdd"));
    m_add->setProperty("variant", QStringLiteral("filled"));
    m_add->setFixedHeight(44);
    m_add->setMinimumWidth(140);
    connect(m_add, &QPushButton::clicked, this, &QuickAddExitPanel::quickAdd);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(4);
    row->addWidget(labelledField(QString(), m_picker, this), 1);
    row->addWidget(labelledField(QStringLiteral("Qté"), m_quantity, this));
    row->addWidget(labelledField(QStringLiteral("PU HT"), m_costHt, this));
    row->addWidget(labelledField(QStringLiteral("PU TTC"), m_costTtc, this));
    row->addWidget(labelledField(QStringLiteral("Total HT"), m_totalHt, this));
    row->addWidget(labelledField(QStringLiteral("Total TTC"), m_totalTtc, this));
    row->addSpacing(8);
    row->addWidget(labelledField(QString(), m_add, this));
    // Tab goes from the article through the three typed boxes to the button and passes over the
    // computed totals.
    setTabOrder(m_picker, m_quantity);
    setTabOrder(m_quantity, m_costHt);
    setTabOrder(m_costHt, m_costTtc);
    setTabOrder(m_costTtc, m_add);
}

void QuickAddExitPanel::setReadonly(bool readonly)
{
    // Kept as a flag besides disabling the button, because Enter in the quantity box reaches
    // quickAdd without going through the button.
    m_readonly = readonly;
    m_picker->setEnabled(!readonly);
    m_add->setEnabled(!readonly);
}

bool QuickAddExitPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_quantity && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is consumed in a read-only panel too, so it does not travel on to a parent
            // widget.
            if (!m_readonly)
                quickAdd();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void QuickAddExitPanel::recalc()
{
    // A quantity of 2 at a cost of 1,5 shows 3.000. A box that does not read counts as 0, and so
    // does its total.
    const double quantity = readNumber(m_quantity->text());
    m_totalHt->setText(fixedDecimals(moneyTimes(readNumber(m_costHt->text()), quantity), 3));
    m_totalTtc->setText(fixedDecimals(moneyTimes(readNumber(m_costTtc->text()), quantity), 3));
}

void QuickAddExitPanel::setCosts(const QString& ht, const QString& ttc)
{
    m_costHt->setText(ht);
    m_costTtc->setText(ttc);
    // Called directly because setText emits no textChanged when the text stays the same.
    recalc();
}

void QuickAddExitPanel::showArticleText(const QString& text)
{
    m_articleText = text;
    // With an article selected the picker's display is left alone and the text is only remembered.
    if (!m_picker->selected()) {
        m_picker->display()->setText(text);
        m_picker->display()->setToolTip(text);
    }
}

void QuickAddExitPanel::focusQuantity()
{
    m_quantity->setFocus(Qt::OtherFocusReason);
    // With everything selected, the next digit typed replaces the old quantity instead of being
    // added to it.
    m_quantity->selectAll();
}

void QuickAddExitPanel::focusArticleField() { m_picker->setFocus(Qt::OtherFocusReason); }

// Selects the article at once, then waits for its details to propose costs. The costs are gathered
// in locals and reach the boxes only after the panel is known to be alive.
QCoro::Task<> QuickAddExitPanel::applyArticle(Article article)
{
    QPointer<QuickAddExitPanel> self = this;
    ArticleController& articles = m_articles;
    m_picker->setSelected(article);
    // These values stand if the look-up throws, so an article can be added even when its details
    // cannot be read.
    QString ht = QStringLiteral("0");
    QString ttc = QStringLiteral("0");
    try {
        QCoro::Task<ProductDetails> reading = articles.findById(article.id.value_or(0));
        const ProductDetails details = co_await reading;
        const auto [costHt, costTtc] = costsOf(details.article);
        ht = fixedDecimals(costHt, 3);
        ttc = fixedDecimals(costTtc, 3);
    } catch (const std::exception&) {
        // The costs stay at 0: they can be typed.
    }
    // The panel may have been deleted during the wait; from here on members are used.
    if (!self)
        co_return;
    m_articleText = articleLabel(article);
    setCosts(ht, ttc);
}

// Goes through m_lookup like a pick does, so of two quick scans the later one fills the panel.
void QuickAddExitPanel::primeFromScan(const QString& code)
{
    m_lookup.start(this, scanNow(code.trimmed()), [this] { focusQuantity(); });
}

QCoro::Task<> QuickAddExitPanel::scanNow(QString code)
{
    QPointer<QuickAddExitPanel> self = this;
    std::optional<Article> found;
    try {
        QCoro::Task<PaginatedResponse<Article>> searching = m_articles.searchByReferenceOrName(code, 1);
        const PaginatedResponse<Article> page = co_await searching;
        // One result was asked for, so anything but a single article counts as a miss.
        if (page.content.size() == 1)
            found = page.content.first();
    } catch (const std::exception&) {
        // A failed look-up reads as a miss: it shows when the line is added.
    }
    if (!self)
        co_return;
    if (found) {
        QCoro::Task<> applying = applyArticle(*found);
        co_await applying;
        co_return;
    }
    // On a miss the selection is dropped and the code stays as text. quickAddNow then searches for
    // it again and names it in the error if it is still unknown.
    m_picker->setSelected(std::nullopt);
    showArticleText(code);
    setCosts(QStringLiteral("0"), QStringLiteral("0"));
}

void QuickAddExitPanel::prefillFromLine(const StockExitLine& line)
{
    m_lookup.cancel(); // a scan still on its way would overwrite the line
    // A line without its product object clears the selection; its id is then shown as text, or
    // nothing when the id is 0.
    m_picker->setSelected(line.product);
    if (line.product)
        m_articleText = articleLabel(*line.product);
    else
        showArticleText(line.productId != 0 ? QStringLiteral("ID %1").arg(line.productId) : QString());
    // Drops trailing zeros and a point left bare: "1.500" becomes "1.5" and "12.000" becomes "12".
    // The test for a point below matters, since "100" would otherwise become "1".
    static const QRegularExpression trailing(QStringLiteral("\\.?0+$"));
    QString quantity = fixedDecimals(line.quantity, 3);
    if (quantity.contains(QLatin1Char('.')))
        quantity.remove(trailing);
    m_quantity->setText(quantity);
    setCosts(fixedDecimals(line.unitCostHt, 3), fixedDecimals(line.unitCostTtc, 3));
    focusQuantity();
}

void QuickAddExitPanel::quickAdd()
{
    if (!m_readonly)
        m_adds->add([this] { return quickAddNow(); });
}

// Finds the article first, from the selection or by searching the text, and gives up with a
// message when there is neither text nor match. Only then are the boxes read, since applyArticle
// may have just filled in the costs.
QCoro::Task<> QuickAddExitPanel::quickAddNow()
{
    QPointer<QuickAddExitPanel> self = this;
    std::optional<Article> article = m_picker->selected();
    if (!article) {
        const QString text = m_articleText.trimmed();
        if (text.isEmpty()) {
            SnackbarUtil::showError(this, QStringLiteral("Renseigne le produit (réf/nom/code)."));
            focusArticleField();
            co_return;
        }
        QCoro::Task<PaginatedResponse<Article>> searching = m_articles.searchByReferenceOrName(text, 1);
        const PaginatedResponse<Article> page = co_await searching;
        // Checked before any message or focus change, as the search may end after the panel is
        // gone.
        if (!self)
            co_return;
        if (page.content.isEmpty()) {
            SnackbarUtil::showError(this, QStringLiteral("Article introuvable: ") + text);
            focusArticleField();
            co_return;
        }
        QCoro::Task<> applying = applyArticle(page.content.first());
        co_await applying;
        if (!self)
            co_return;
        article = page.content.first();
    }
    // An empty quantity reads 0 and is raised to 0.001; 2000000 is lowered to 999999. The costs
    // may be 0 but not negative.
    const double quantity = std::clamp(readNumber(m_quantity->text()), kMinQuantity, kMaxQuantity);
    const double costHt = std::clamp(readNumber(m_costHt->text()), 0.0, kMaxCost);
    const double costTtc = std::clamp(readNumber(m_costTtc->text()), 0.0, kMaxCost);
    m_onAdd(*article, quantity, costHt, costTtc);
    // The callback is the owner's code and could delete the panel, so it is tested once more
    // before the reset.
    if (!self)
        co_return;
    resetAfterAdd();
}

void QuickAddExitPanel::resetAfterAdd()
{
    // The selection goes first: showArticleText writes to the display only when nothing is
    // selected.
    m_picker->setSelected(std::nullopt);
    showArticleText(QString());
    m_quantity->setText(QStringLiteral("1"));
    setCosts(QStringLiteral("0"), QStringLiteral("0"));
    focusArticleField();
}

} // namespace zantiro

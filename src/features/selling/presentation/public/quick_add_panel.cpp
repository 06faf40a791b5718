/*
 * Runs the entry row from typed article to proposed line: an article fills the boxes, the boxes
 * give the computed prices, and adding reads the boxes again into a proposal. The lookup belongs
 * to QuickAddEntry, which calls back into the panel to show an article, keep text, open the pick
 * sheet or move the focus. m_edited, the product of a line loaded back, decides whether adding
 * proposes that product again or needs an article selected in the entry. The coroutines may resume
 * after the panel is gone, so they test a QPointer after waiting, and those of the sheet also
 * compare the entry's generation.
 */
#include "features/selling/presentation/public/quick_add_panel.h"

#include "common/money/fixed_decimals.h"
#include "common/money/sale_line_math.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/sideways_row.h"
#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/providers.h"
#include "features/articles/public/quick_add_rules.h"
#include "features/selling/presentation/public/quick_add_boxes.h"
#include "features/selling/presentation/public/quick_pick_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace zantiro {

namespace {

// searchForSheet() asks for a single page of this size, so further matches are reached only by a
// narrower query.
constexpr int kSearchSize = 20;
constexpr int kFieldHeight = 44;
constexpr int kGap = 4;

QLineEdit* quickAddBox(QHBoxLayout* row, QWidget* parent, const QString& label, const char* name, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1StringView(name));
    edit->setFixedHeight(kFieldHeight);
    keepAlignedToLayout(edit, Qt::AlignRight | Qt::AlignVCenter);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QWidget* cell = labelledField(label, edit, parent);
    cell->setFixedWidth(width);
    row->addWidget(cell);
    return edit;
}

} // namespace

QuickAddPanel::QuickAddPanel(
    ProviderContainer& container, Scheduler& scheduler, Options options, QWidget* parent)
    : QFrame(parent)
    , m_container(container)
    , m_scheduler(scheduler)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("quickAddPanel"));
    setRole(this, Role::card);
    // Must come first: the style sheet, the amount rules and the connections below all use
    // pointers that buildRow() sets.
    buildRow();
    m_entry = new QuickAddEntry(container, scheduler,
        { .show = [this](const Article& article,
                      const std::optional<Article>& details) { showArticle(article, details); },
            .keepUnfound = [this](const QString& text) { keepUnfound(text); },
            .openPick =
                [this](const QString& name) {
                    if (!m_pick)
                        openPick(name);
                },
            .focusQuantity = [this] { focusQuantity(); },
            .focusArticle = [this] { focusArticleDropdown(); } },
        { .noArticleWords = m_options.noArticleWords,
            .failurePrefix = m_options.failurePrefix,
            .clock = m_options.clock },
        this);
    // style: the numbers need the width of their narrow boxes more than the theme's padding, even
    // the dense field's, whose padding and margins take 8 pixels more of each box
    m_row->setStyleSheet(
        QStringLiteral("QLineEdit { padding: 0px 6px; } QLineEdit:focus { padding: 0px 5px; }"));

    // The computed prices take no typing at all.
    attachAmountRules({ m_quantity, m_price, m_tva, m_fodec, m_discount });
    for (QLineEdit* computed : { m_unitTtc, m_totalHt, m_totalTtc }) {
        computed->setReadOnly(true);
        computed->setFocusPolicy(Qt::NoFocus);
    }
    // The computed boxes stay empty at first: setText() emits no textEdited, so nothing
    // recalculates until the user types or an article is shown.
    m_quantity->setText(QStringLiteral("1"));
    m_price->setText(QStringLiteral("0"));
    for (QLineEdit* edit : { m_tva, m_fodec, m_discount })
        edit->setText(QStringLiteral("0"));

    // textEdited fires for typing but not for setText(), so showArticle() and loadLine() can fill
    // this field without starting a lookup or ending a re-edit.
    connect(m_article, &QLineEdit::textEdited, this, &QuickAddPanel::articleEdited);
    connect(m_article, &QLineEdit::returnPressed, this, [this] {
        if (m_readOnly || m_article->text().trimmed().isEmpty())
            return;
        // Enter asks for a fresh lookup of the text, so the product loaded back is let go first;
        // otherwise the next add would still propose that product.
        leaveReEdit();
        m_entry->entered(m_article->text());
    });
    // Typing recalculates without normalizing, so a half-typed quantity is not rewritten under the
    // cursor. Enter in the price, a rate or the discount normalizes the quantity but adds nothing.
    for (QLineEdit* edit : { m_quantity, m_price, m_tva, m_fodec, m_discount }) {
        connect(edit, &QLineEdit::textEdited, this, [this] { recalculate(false); });
        if (edit != m_quantity)
            connect(edit, &QLineEdit::returnPressed, this, [this] { recalculate(true); });
    }
    connect(m_quantity, &QLineEdit::returnPressed, this, [this] {
        // Normalizing comes before add(), because fromBoxes() reads the quantity back from the
        // box's text.
        recalculate(true);
        add();
    });
    connect(m_add, &QPushButton::clicked, this, &QuickAddPanel::add);
}

QuickAddPanel::~QuickAddPanel() = default;

bool QuickAddPanel::isPickOpen() const { return !m_pick.isNull(); }

PickSheet* QuickAddPanel::pickSheet() const { return m_pick.data(); }

void QuickAddPanel::buildRow()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    m_row = new QWidget(this);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);

    m_article = new QLineEdit(m_row);
    m_article->setObjectName(QStringLiteral("quickArticle"));
    m_article->setFixedHeight(kFieldHeight);
    keepAlignedToLayout(m_article, Qt::AlignLeft | Qt::AlignVCenter);
    m_article->addAction(AppIcons::icon(AppIcon::search), QLineEdit::LeadingPosition);
    m_articleCell = labelledField(QStringLiteral("Article (réf / nom / code-barres)…"), m_article, m_row);
    row->addWidget(m_articleCell);

    // Pairs each object name with the member that receives its box, in the order of
    // kQuickAddColumns, which supplies title and width. The assertion below checks the count only:
    // a column moved there must be moved here too, or a box ends up under another's title.
    const struct {
        const char* name;
        QLineEdit** box;
    } boxes[] = { { "quickQuantity", &m_quantity }, { "quickPriceHt", &m_price }, { "quickTva", &m_tva },
        { "quickFodec", &m_fodec }, { "quickDiscount", &m_discount }, { "quickUnitTtc", &m_unitTtc },
        { "quickTotalHt", &m_totalHt }, { "quickTotalTtc", &m_totalTtc } };
    static_assert(std::size(boxes) == kQuickAddColumns.size());
    for (std::size_t i = 0; i < kQuickAddColumns.size(); ++i)
        *boxes[i].box = quickAddBox(row, m_row, QString::fromUtf8(kQuickAddColumns[i].title), boxes[i].name,
            kQuickAddColumns[i].width);
    // The button sits flush at the end: the fixed part is the eight boxes, their gaps and it.
    row->addStretch(1);
    m_add = new QPushButton(
        AppIcons::icon(AppIcon::add, AppTheme::colors().onPrimary), QStringLiteral("Ajouter"), m_row);
    m_add->setObjectName(QStringLiteral("quickAdd"));
    m_add->setFixedSize(140, kFieldHeight);
    row->addWidget(m_add, 0, Qt::AlignBottom);
    m_scroll = new SidewaysRow(m_row, this);
    m_scroll->setObjectName(QStringLiteral("quickAddScroll"));
    outer->addWidget(m_scroll);
    // Gives the article field a width before the first resizeEvent().
    fitRow();
}

// The article field takes what the fixed part leaves from 1100 on; below, the row keeps 1100 and
// scrolls sideways.
void QuickAddPanel::fitRow()
{
    const int available = m_scroll->width();
    const bool wide = available >= kWideRow;
    // The other cells and the gaps between every cell, as the row lays them out.
    QLayout* cells = m_row->layout();
    // The boxes add up to 688 and the button to 140; the loop counts ten gaps of 4, the stretch
    // being an item of width 0. That makes 868, so a panel with 1200 available leaves the article
    // 332.
    int others = 0;
    for (int i = 0; i < cells->count(); ++i) {
        QLayoutItem* item = cells->itemAt(i);
        if (item->widget() != m_articleCell)
            others += item->sizeHint().width();
        if (i > 0)
            others += kGap;
    }
    m_scroll->fit(m_articleCell, wide ? std::max(kNarrowArticle, available - others) : kNarrowArticle,
        wide ? available : kWideRow, available);
}

void QuickAddPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    fitRow();
}

ArticleController& QuickAddPanel::articles() const
{
    return *m_container.notifier(articleControllerProvider);
}

void QuickAddPanel::setReadOnly(bool readOnly)
{
    // The flag is kept besides the disabled boxes because add() can also be called from outside,
    // where a disabled button stops nothing.
    m_readOnly = readOnly;
    // Every box of a document that takes no lines reads as disabled, not only the article.
    for (QLineEdit* box :
        { m_article, m_quantity, m_price, m_tva, m_fodec, m_discount, m_unitTtc, m_totalHt, m_totalTtc })
        box->setEnabled(!readOnly);
    m_add->setEnabled(!readOnly);
}

// Makes the next add a new line again. Whatever changes the article calls this, while edits to the
// quantity, price or rates leave the re-edit in place.
void QuickAddPanel::leaveReEdit()
{
    m_edited.reset();
    m_add->setText(QStringLiteral("Ajouter"));
}

QuickAddBoxes QuickAddPanel::figureBoxes() const
{
    return { m_quantity, m_price, m_tva, m_fodec, m_discount };
}

void QuickAddPanel::focusArticleDropdown() { m_article->setFocus(Qt::OtherFocusReason); }

void QuickAddPanel::focusQuantity()
{
    m_quantity->setFocus(Qt::OtherFocusReason);
    // With the text selected, the next digits replace the quantity instead of extending it.
    m_quantity->selectAll();
}

QString QuickAddPanel::figure(double value) const
{
    return m_options.figureText ? m_options.figureText(value) : fixedDecimals(value, 3);
}

// Reads the boxes as they stand and refreshes the three computed ones. Only with `normalize` is a
// typed box rewritten, and then only the quantity.
void QuickAddPanel::recalculate(bool normalize)
{
    double quantity = QuickAddRules::readNumber(m_quantity->text());
    if (normalize) {
        quantity = QuickAddRules::normalizedQuantity(quantity);
        m_quantity->setText(QuickAddRules::quantityText(quantity));
    }
    const double price = QuickAddRules::readNumber(m_price->text());
    const double tva = QuickAddRules::readNumber(m_tva->text());
    const double fodec = QuickAddRules::readNumber(m_fodec->text());
    const double discount = QuickAddRules::readNumber(m_discount->text());
    // The totals the line will have once added, by its document's rule.
    const Decimal q = Decimal::of(quantity);
    const Decimal p = Decimal::of(price);
    // The boxes hold percentages and the math takes fractions: 19 in the box goes on as 0.19.
    const Decimal d = Decimal::percent(discount);
    const Decimal t = Decimal::percent(tva);
    const Decimal f = Decimal::percent(fodec);
    const SaleLineTotals totals
        = m_options.lineTotals ? m_options.lineTotals(q, p, d, t, f) : saleLineTotals(q, p, d, Money(), t, f);
    // The order of the rates differs between the calls: FODEC before VAT here, VAT before FODEC in
    // the totals. All are Decimal, so a swap would still compile.
    m_unitTtc->setText(figure(unitPriceTtc(p, d, f, t).toDouble()));
    m_totalHt->setText(figure(totals.ht.toDouble()));
    m_totalTtc->setText(figure(totals.ttc.toDouble()));
}

void QuickAddPanel::articleEdited(const QString& text)
{
    if (m_readOnly)
        return;
    leaveReEdit();
    m_entry->edited(text);
}

// Puts the text back without an article; the price and rates stay as they are.
void QuickAddPanel::keepUnfound(const QString& text)
{
    leaveReEdit();
    m_article->setText(text);
    recalculate(false);
}

void QuickAddPanel::showArticle(const Article& article, const std::optional<Article>& details)
{
    leaveReEdit();
    // `details` may be empty, which zeroes the price and rates, while the label below comes from
    // `article` and is shown either way. The recalculation has to follow, since setting the boxes
    // does not trigger it.
    showArticlePrices(figureBoxes(), details);
    m_article->setText(QuickAddRules::articleLabel(article));
    recalculate(false);
    focusQuantity();
}

// Takes the figures from the boxes, not from the article, so a price or rate typed over the
// article's own is what goes out. Rates stay percentages here: 19, not 0.19.
QuickAddProposal QuickAddPanel::fromBoxes(qint64 productId, const QString& code, const QString& label) const
{
    QuickAddProposal args;
    args.productId = productId;
    args.productCode = code;
    args.label = label;
    args.quantity = QuickAddRules::clampQuantity(QuickAddRules::readNumber(m_quantity->text()));
    args.unitPriceHt = QuickAddRules::readNumber(m_price->text());
    args.tvaRate = QuickAddRules::readNumber(m_tva->text());
    args.fodecRate = QuickAddRules::readNumber(m_fodec->text());
    args.discountRate = QuickAddRules::readNumber(m_discount->text());
    return args;
}

void QuickAddPanel::add()
{
    // addNow() is passed as a callable instead of being started here, which leaves it to the entry
    // whether it runs.
    if (!m_readOnly)
        m_entry->add([this] { return addNow(); });
}

QCoro::Task<> QuickAddPanel::addNow()
{
    QPointer<QuickAddPanel> self = this;
    if (m_edited) {
        const QString typed = m_article->text().trimmed();
        // The label falls back from the product's name to the typed text, then to a fixed word, so
        // it is never empty.
        QString label = m_edited->name.trimmed().isEmpty() ? typed : m_edited->name.trimmed();
        if (label.isEmpty())
            label = QStringLiteral("Article");
        QuickAddProposal args = fromBoxes(m_edited->productId, m_edited->code, label);
        args.description = typed;
        propose(std::move(args));
        co_return;
    }
    if (!m_entry->selected()) {
        QCoro::Task<std::optional<Article>> finding = m_entry->articleToAdd(m_article->text());
        const std::optional<Article> found = co_await finding;
        // The panel may have been destroyed during the wait, so `self` is tested before any member
        // is touched. Without a found article nothing is proposed and the boxes keep their
        // content.
        if (!self || !found)
            co_return;
    }
    // Uses the entry's selection, not `found`, so a successful articleToAdd() must have left its
    // article selected.
    propose(proposalOf(*m_entry->selected()));
}

QuickAddProposal QuickAddPanel::proposalOf(const Article& article) const
{
    QString label = article.name.trimmed();
    if (label.isEmpty())
        label = article.reference.trimmed();
    if (label.isEmpty())
        label = QStringLiteral("Article");
    // An article without an id goes out with product id 0.
    QuickAddProposal args = fromBoxes(article.id.value_or(0), article.code, label);
    args.unit = article.productUnit;
    return args;
}

void QuickAddPanel::propose(QuickAddProposal proposal)
{
    // Both signals precede reset(), so directly connected slots run while the row is still filled.
    // The proposal is a separate value and is untouched by the clearing.
    emit lineProposed(proposal);
    emit changed();
    reset();
}

// Only the quantity and price return to their starting values. The VAT, FODEC and discount boxes
// keep their text for the next line, until an article's details replace the first two.
void QuickAddPanel::reset()
{
    m_entry->reset();
    leaveReEdit();
    m_article->clear();
    m_quantity->setText(QStringLiteral("1"));
    m_price->setText(QStringLiteral("0"));
    m_unitTtc->clear();
    m_totalHt->clear();
    m_totalTtc->clear();
    // Queued so that the focus moves after the current key press or click has been handled. With
    // `this` as context the call is dropped if the panel is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible())
                focusArticleDropdown();
        },
        Qt::QueuedConnection);
}

void QuickAddPanel::loadLine(const QuickAddLineBack& line)
{
    m_edited.reset();
    if (line.productId)
        m_edited = EditedProduct { *line.productId, line.productCode, line.productName };
    // Without this, a line loaded back with no product would be proposed as the article selected
    // before it, instead of having its text looked up.
    m_entry->setSelected(std::nullopt);
    m_entry->cancelPause();
    m_add->setText(m_edited ? QStringLiteral("Modifier") : QStringLiteral("Ajouter"));
    m_article->setText(line.shown);
    showLineFigures(
        figureBoxes(), line.quantity, line.unitPriceHt, line.tvaRate, line.fodecRate, line.discountRate);
    // Needed because showLineFigures() triggers no recalculation; it also normalizes the loaded
    // quantity in its box.
    recalculate(true);
    focusQuantity();
}

void QuickAddPanel::openPick(const QString& query)
{
    const QString trimmed = query.trimmed();
    // One sheet at a time, none for blank text, and none over a panel that was hidden while a
    // lookup was running.
    if (m_pick || trimmed.isEmpty() || !isVisible())
        return;
    m_pick = QuickPickSheet::create(
        trimmed, [this](QString text) { return searchForSheet(std::move(text)); },
        [this](Article article) { return pickFromSheet(std::move(article)); }, m_scheduler, this);
    m_pick->setAttribute(Qt::WA_DeleteOnClose);
    // Deletion on close is deferred to the event loop, and the QPointer would stay set until then.
    // Clearing it here makes isPickOpen() false as soon as the dialog finishes.
    connect(m_pick, &QDialog::finished, this, [this] { m_pick = nullptr; });
    m_pick->open();
}

QCoro::Task<QList<Article>> QuickAddPanel::searchForSheet(QString text)
{
    QPointer<QuickAddPanel> self = this;
    // Remembered before the wait: if the generation has moved on when the page arrives, the sheet
    // gets an empty list instead of outdated articles.
    const int generation = m_entry->generation();
    QCoro::Task<PaginatedResponse<Article>> pending
        = articles().searchByReferenceOrName(QuickAddRules::cleanQuery(text), kSearchSize);
    const PaginatedResponse<Article> page = co_await pending;
    if (!self || m_entry->generation() != generation)
        co_return QList<Article>();
    co_return page.content;
}

QCoro::Task<> QuickAddPanel::pickFromSheet(Article article)
{
    QPointer<QuickAddPanel> self = this;
    const int generation = m_entry->generation();
    QCoro::Task<bool> choosing = m_entry->choose(std::move(article), generation);
    co_await choosing;
    // The result of choose() is not used; an unchanged generation is what tells that the choice
    // still holds. If it changed, the sheet is left as it is.
    if (!self || m_entry->generation() != generation || !isVisible())
        co_return;
    // The user may have closed the sheet during the wait, which leaves m_pick null.
    if (m_pick)
        m_pick->accept();
    // Comes after accept(), because an open sheet is window-modal and keeps keyboard input away
    // from the quantity box.
    focusQuantity();
}

} // namespace zantiro

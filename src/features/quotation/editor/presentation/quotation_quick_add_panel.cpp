#include "features/quotation/editor/presentation/quotation_quick_add_panel.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/platform/clock.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/product_details.h"
#include "features/articles/public/providers.h"
#include "features/articles/public/quick_add_rules.h"
#include "features/quotation/domain/quotation_line_math.h"
#include "features/quotation/public/quotation.h"
#include "features/selling/presentation/public/quick_add_boxes.h"
#include "features/selling/presentation/public/quick_pick_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace zantiro {

namespace {

constexpr int kSearchSize = 20;
constexpr int kFieldHeight = 44;
constexpr int kGap = 4;
const QString kNotFound = QStringLiteral("Article introuvable: ");

QLineEdit* box(QHBoxLayout* row, QWidget* parent, const QString& label, const char* name, int width)
{
    auto* cell = new QWidget(parent);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* caption = new QLabel(label, cell);
    caption->setProperty("themeRole", QStringLiteral("fieldLabel"));
    keepAlignedToLayout(caption, Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(caption);
    auto* edit = new QLineEdit(cell);
    edit->setObjectName(QLatin1StringView(name));
    edit->setFixedHeight(kFieldHeight);
    keepAlignedToLayout(edit, Qt::AlignRight | Qt::AlignVCenter);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(edit);
    cell->setFixedWidth(width);
    row->addWidget(cell);
    return edit;
}

} // namespace

QuotationQuickAddPanel::QuotationQuickAddPanel(
    ProviderContainer& container, Scheduler& scheduler, QWidget* parent)
    : QFrame(parent)
    , m_container(container)
    , m_scheduler(scheduler)
{
    setObjectName(QStringLiteral("quotationQuickAddPanel"));
    setProperty("themeRole", QStringLiteral("card"));
    buildRow();
    // Numbers need the width of their narrow boxes more than the theme's padding.
    m_row->setStyleSheet(
        QStringLiteral("QLineEdit { padding: 0px 6px; } QLineEdit:focus { padding: 0px 5px; }"));

    // The sale editor's rules for the same boxes; the computed prices take no typing at all.
    attachAmountRules({ m_quantity, m_price, m_tva, m_fodec, m_discount });
    for (QLineEdit* computed : { m_unitTtc, m_totalHt, m_totalTtc }) {
        computed->setReadOnly(true);
        computed->setFocusPolicy(Qt::NoFocus);
    }
    m_quantity->setText(QStringLiteral("1"));
    m_price->setText(QStringLiteral("0"));
    for (QLineEdit* edit : { m_tva, m_fodec, m_discount })
        edit->setText(QStringLiteral("0"));

    connect(m_article, &QLineEdit::textEdited, this, &QuotationQuickAddPanel::articleEdited);
    connect(m_article, &QLineEdit::returnPressed, this, &QuotationQuickAddPanel::articleEntered);
    for (QLineEdit* edit : { m_quantity, m_price, m_tva, m_fodec, m_discount }) {
        connect(edit, &QLineEdit::textEdited, this, [this] { recalculate(false); });
        if (edit != m_quantity)
            connect(edit, &QLineEdit::returnPressed, this, [this] { recalculate(true); });
    }
    connect(m_quantity, &QLineEdit::returnPressed, this, [this] {
        recalculate(true);
        add();
    });
    connect(m_add, &QPushButton::clicked, this, &QuotationQuickAddPanel::add);
}

QuotationQuickAddPanel::~QuotationQuickAddPanel()
{
    if (m_typing)
        m_typing->cancel();
}

bool QuotationQuickAddPanel::isPickOpen() const { return !m_pick.isNull(); }

QuickPickSheet* QuotationQuickAddPanel::pickSheet() const { return m_pick.data(); }

void QuotationQuickAddPanel::buildRow()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("quickAddScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_row = new QWidget(m_scroll);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);

    m_articleCell = new QWidget(m_row);
    auto* articleColumn = new QVBoxLayout(m_articleCell);
    articleColumn->setContentsMargins(0, 0, 0, 0);
    articleColumn->setSpacing(2);
    auto* caption = new QLabel(QStringLiteral("Article (réf / nom / code-barres)…"), m_articleCell);
    caption->setProperty("themeRole", QStringLiteral("fieldLabel"));
    keepAlignedToLayout(caption, Qt::AlignLeft | Qt::AlignVCenter);
    articleColumn->addWidget(caption);
    m_article = new QLineEdit(m_articleCell);
    m_article->setObjectName(QStringLiteral("quickArticle"));
    m_article->setFixedHeight(kFieldHeight);
    keepAlignedToLayout(m_article, Qt::AlignLeft | Qt::AlignVCenter);
    m_article->addAction(AppIcons::icon(AppIcon::search), QLineEdit::LeadingPosition);
    articleColumn->addWidget(m_article);
    row->addWidget(m_articleCell);

    m_quantity = box(row, m_row, QStringLiteral("Qté"), "quickQuantity", 72);
    m_price = box(row, m_row, QStringLiteral("PU HT"), "quickPriceHt", 92);
    m_tva = box(row, m_row, QStringLiteral("TVA %"), "quickTva", 72);
    m_fodec = box(row, m_row, QStringLiteral("FODEC %"), "quickFodec", 72);
    m_discount = box(row, m_row, QStringLiteral("Rem %"), "quickDiscount", 72);
    m_unitTtc = box(row, m_row, QStringLiteral("PU TTC"), "quickUnitTtc", 92);
    m_totalHt = box(row, m_row, QStringLiteral("Total HT"), "quickTotalHt", 108);
    m_totalTtc = box(row, m_row, QStringLiteral("Total TTC"), "quickTotalTtc", 108);
    // The button sits flush at the end: the fixed part is the eight boxes, their gaps and it.
    row->addStretch(1);
    m_add = new QPushButton(AppIcons::icon(AppIcon::add, Qt::white), QStringLiteral("Ajouter"), m_row);
    m_add->setObjectName(QStringLiteral("quickAdd"));
    m_add->setFixedSize(140, kFieldHeight);
    row->addWidget(m_add, 0, Qt::AlignBottom);
    m_scroll->setWidget(m_row);
    outer->addWidget(m_scroll);
    fitRow();
}

// The article field takes what the fixed part leaves from 1100 on; below, the row keeps 1100 and
// scrolls sideways.
void QuotationQuickAddPanel::fitRow()
{
    const int available = m_scroll->width();
    const bool wide = available >= kWideRow;
    // The other cells and the gaps between every cell, as the row lays them out.
    QLayout* cells = m_row->layout();
    int others = 0;
    for (int i = 0; i < cells->count(); ++i) {
        QLayoutItem* item = cells->itemAt(i);
        if (item->widget() != m_articleCell)
            others += item->sizeHint().width();
        if (i > 0)
            others += kGap;
    }
    m_articleCell->setFixedWidth(wide ? std::max(kNarrowArticle, available - others) : kNarrowArticle);
    const int rowHeight = m_row->sizeHint().height();
    m_row->setFixedSize(wide ? available : kWideRow, rowHeight);
    const int bar = wide ? 0 : m_scroll->horizontalScrollBar()->sizeHint().height();
    m_scroll->setFixedHeight(rowHeight + bar);
}

void QuotationQuickAddPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    fitRow();
}

ArticleController& QuotationQuickAddPanel::articles() const
{
    return *m_container.notifier(articleControllerProvider);
}

void QuotationQuickAddPanel::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_article->setEnabled(!readOnly);
    m_add->setEnabled(!readOnly);
}

void QuotationQuickAddPanel::leaveReEdit()
{
    m_edited.reset();
    m_add->setText(QStringLiteral("Ajouter"));
}

QuickAddBoxes QuotationQuickAddPanel::figureBoxes() const
{
    return { m_quantity, m_price, m_tva, m_fodec, m_discount };
}

void QuotationQuickAddPanel::focusArticleDropdown() { m_article->setFocus(Qt::OtherFocusReason); }

void QuotationQuickAddPanel::focusQuantity()
{
    m_quantity->setFocus(Qt::OtherFocusReason);
    m_quantity->selectAll();
}

void QuotationQuickAddPanel::recalculate(bool normalize)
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
    const double net = price * (1 - discount / 100);
    const double unitTtc = QuotationLineMath::unitTtc(price, discount, fodec, tva);
    m_unitTtc->setText(QuotationLineMath::money(unitTtc));
    m_totalHt->setText(QuotationLineMath::money(net * quantity));
    m_totalTtc->setText(QuotationLineMath::money(quantity * unitTtc));
}

void QuotationQuickAddPanel::articleEdited(const QString& text)
{
    if (m_readOnly)
        return;
    leaveReEdit();
    m_selected.reset();
    if (m_typing)
        m_typing->cancel();
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return;
    if (QuickAddRules::looksLikeBarcode(typed)) {
        m_typing = m_scheduler.schedule(kScanDelay, this, [this, typed] {
            if (isVisible())
                fireAndForget(primeFromScan(typed));
        });
        return;
    }
    m_typing = m_scheduler.schedule(kPickDelay, this, [this, typed] {
        if (isVisible() && !m_pick)
            openPick(typed);
    });
}

void QuotationQuickAddPanel::articleEntered()
{
    const QString typed = m_article->text().trimmed();
    if (typed.isEmpty() || m_readOnly)
        return;
    if (m_typing)
        m_typing->cancel();
    leaveReEdit();
    if (QuickAddRules::looksLikeBarcode(typed))
        fireAndForget(primeFromScan(typed));
    else
        openPick(typed);
}

QCoro::Task<> QuotationQuickAddPanel::primeFromScan(QString text)
{
    QPointer<QuotationQuickAddPanel> self = this;
    const int generation = m_generation;
    text = text.trimmed();
    try {
        QCoro::Task<PaginatedResponse<Article>> pending
            = articles().searchByReferenceOrName(text, kSearchSize);
        const PaginatedResponse<Article> page = co_await pending;
        if (!self || m_generation != generation)
            co_return;
        if (page.content.isEmpty()) {
            m_selected.reset();
            m_article->setText(text);
            recalculate(false);
            focusQuantity();
            SnackbarUtil::showError(this, kNotFound + text);
            co_return;
        }
        const Article chosen = QuickAddRules::exactMatch(page.content, text).value_or(page.content.first());
        QCoro::Task<> applying = applyArticle(chosen, generation);
        co_await applying;
    } catch (const std::exception&) {
        if (self && m_generation == generation)
            SnackbarUtil::showInfo(this, kNotFound + text);
    }
}

QCoro::Task<> QuotationQuickAddPanel::applyArticle(Article article, int generation)
{
    QPointer<QuotationQuickAddPanel> self = this;
    leaveReEdit();
    m_selected = article;
    std::optional<Article> details;
    try {
        if (article.id) {
            QCoro::Task<ProductDetails> pending = articles().findById(*article.id);
            details = (co_await pending).article;
        }
    } catch (const std::exception&) {
        details.reset();
    }
    if (!self || m_generation != generation)
        co_return;
    showArticlePrices(figureBoxes(), details);
    m_article->setText(QuickAddRules::articleLabel(article));
    recalculate(false);
    focusQuantity();
}

QuotationQuickAddArgs QuotationQuickAddPanel::fromBoxes(
    qint64 productId, const QString& code, const QString& label) const
{
    QuotationQuickAddArgs args;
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

void QuotationQuickAddPanel::add()
{
    if (m_readOnly || m_adding)
        return;
    m_adding = true;
    fireAndForget(addNow());
}

QCoro::Task<> QuotationQuickAddPanel::addNow()
{
    QPointer<QuotationQuickAddPanel> self = this;
    try {
        if (m_edited) {
            const QString typed = m_article->text().trimmed();
            const QString label = m_edited->name.trimmed().isEmpty() ? typed : m_edited->name.trimmed();
            QuotationQuickAddArgs args = fromBoxes(m_edited->productId, m_edited->code, label);
            args.description = typed;
            propose(std::move(args));
        } else {
            if (!m_selected) {
                const QString query = QuickAddRules::cleanQuery(m_article->text());
                if (query.isEmpty()) {
                    SnackbarUtil::showError(this, QStringLiteral("Renseigne l'article."));
                    focusArticleDropdown();
                } else if (QuickAddRules::looksLikeBarcode(query)) {
                    // The operator checks what the scan filled, then adds.
                    QCoro::Task<> priming = primeFromScan(query);
                    co_await priming;
                } else {
                    const int generation = m_generation;
                    QCoro::Task<PaginatedResponse<Article>> pending
                        = articles().searchByReferenceOrName(query, kSearchSize);
                    const PaginatedResponse<Article> page = co_await pending;
                    if (self && m_generation == generation) {
                        if (page.content.isEmpty()) {
                            SnackbarUtil::showInfo(this, kNotFound + query);
                            focusArticleDropdown();
                        } else {
                            QCoro::Task<> applying = applyArticle(page.content.first(), generation);
                            co_await applying;
                            if (self && m_generation == generation && m_selected)
                                propose(argsOf(*m_selected));
                        }
                    }
                }
            } else {
                propose(argsOf(*m_selected));
            }
        }
    } catch (const std::exception& error) {
        if (self)
            SnackbarUtil::showError(
                this, QStringLiteral("Erreur ajout devis : ") + SnackbarUtil::extractMessage(error));
    }
    if (self)
        m_adding = false;
}

QuotationQuickAddArgs QuotationQuickAddPanel::argsOf(const Article& article) const
{
    QString label = article.name.trimmed();
    if (label.isEmpty())
        label = article.reference.trimmed();
    if (label.isEmpty())
        label = QStringLiteral("Article");
    QuotationQuickAddArgs args = fromBoxes(article.id.value_or(0), article.code, label);
    args.unit = article.productUnit;
    return args;
}

void QuotationQuickAddPanel::propose(QuotationQuickAddArgs args)
{
    emit proposed(args);
    reset();
}

void QuotationQuickAddPanel::reset()
{
    ++m_generation;
    m_selected.reset();
    leaveReEdit();
    m_article->clear();
    m_quantity->setText(QStringLiteral("1"));
    m_price->setText(QStringLiteral("0"));
    m_unitTtc->clear();
    m_totalHt->clear();
    m_totalTtc->clear();
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible())
                focusArticleDropdown();
        },
        Qt::QueuedConnection);
}

void QuotationQuickAddPanel::prefillFromLine(const QuotationLine& line)
{
    m_edited = EditedProduct { line.productId, line.productCode.value_or(QString()),
        line.productName.value_or(QString()) };
    m_selected.reset();
    m_add->setText(QStringLiteral("Modifier"));
    m_article->setText(line.displayLabel());
    showLineFigures(
        figureBoxes(), line.quantity, line.unitPriceHt, line.tvaRate, line.fodecRate, line.discountRate);
    recalculate(true);
    focusQuantity();
}

void QuotationQuickAddPanel::openPick(const QString& query)
{
    const QString trimmed = query.trimmed();
    if (m_pick || trimmed.isEmpty() || !isVisible())
        return;
    m_pick = new QuickPickSheet(
        trimmed, [this](QString text) { return searchForSheet(std::move(text)); },
        [this](const Article& article) { fireAndForget(pickFromSheet(article)); }, m_scheduler, this);
    m_pick->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_pick, &QDialog::finished, this, [this] { m_pick = nullptr; });
    m_pick->open();
}

QCoro::Task<QList<Article>> QuotationQuickAddPanel::searchForSheet(QString text)
{
    QPointer<QuotationQuickAddPanel> self = this;
    const int generation = m_generation;
    QCoro::Task<PaginatedResponse<Article>> pending
        = articles().searchByReferenceOrName(QuickAddRules::cleanQuery(text), kSearchSize);
    const PaginatedResponse<Article> page = co_await pending;
    if (!self || m_generation != generation)
        co_return QList<Article>();
    co_return page.content;
}

QCoro::Task<> QuotationQuickAddPanel::pickFromSheet(Article article)
{
    QPointer<QuotationQuickAddPanel> self = this;
    const int generation = m_generation;
    QCoro::Task<> applying = applyArticle(std::move(article), generation);
    co_await applying;
    if (!self || m_generation != generation || !isVisible())
        co_return;
    if (m_pick)
        m_pick->accept();
    focusQuantity();
}

} // namespace zantiro

#include "features/selling/editor/presentation/selling_quick_add_panel.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/snackbar_util.h"
#include "core/platform/clock.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/product_details.h"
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

namespace zantiro {

namespace {

constexpr int kSearchSize = 20;
const QString kNotFound = QStringLiteral("Article introuvable: ");

QLineEdit* box(QHBoxLayout* row, QWidget* parent, const QString& label, const char* name, int width)
{
    auto* cell = new QWidget(parent);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new QLabel(label, cell));
    auto* edit = new QLineEdit(cell);
    edit->setObjectName(QLatin1StringView(name));
    edit->setFixedHeight(44);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(edit);
    if (width > 0)
        cell->setFixedWidth(width);
    row->addWidget(cell, width > 0 ? 0 : 1);
    return edit;
}

} // namespace

SellingQuickAddPanel::SellingQuickAddPanel(
    ProviderContainer& container, Scheduler& scheduler, Clock& clock, QWidget* parent)
    : QFrame(parent)
    , m_container(container)
    , m_scheduler(scheduler)
    , m_clock(clock)
{
    setObjectName(QStringLiteral("sellingQuickAddPanel"));
    setFrameShape(QFrame::StyledPanel);
    setMinimumWidth(1080);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    m_article = box(row, this, QStringLiteral("Article (réf / nom / code-barres)…"), "quickArticle", 0);
    m_article->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_article->setMinimumWidth(220);
    m_article->addAction(AppIcons::icon(AppIcon::search), QLineEdit::LeadingPosition);
    m_quantity = box(row, this, QStringLiteral("Qté"), "quickQuantity", 72);
    m_price = box(row, this, QStringLiteral("PU HT"), "quickPriceHt", 92);
    m_tva = box(row, this, QStringLiteral("TVA %"), "quickTva", 72);
    m_fodec = box(row, this, QStringLiteral("FODEC %"), "quickFodec", 72);
    m_discount = box(row, this, QStringLiteral("Rem %"), "quickDiscount", 72);
    m_unitTtc = box(row, this, QStringLiteral("PU TTC"), "quickUnitTtc", 92);
    m_totalHt = box(row, this, QStringLiteral("Total HT"), "quickTotalHt", 108);
    m_totalTtc = box(row, this, QStringLiteral("Total TTC"), "quickTotalTtc", 108);
    for (QLineEdit* computed : { m_unitTtc, m_totalHt, m_totalTtc }) {
        computed->setReadOnly(true);
        computed->setFocusPolicy(Qt::NoFocus);
    }
    m_add = new QPushButton(AppIcons::icon(AppIcon::add), QString(), this);
    m_add->setObjectName(QStringLiteral("quickAdd"));
    m_add->setFixedSize(140, 44);
    row->addWidget(m_add, 0, Qt::AlignBottom);
    showAddLabel();

    attachAmountRules({ m_quantity, m_price, m_tva, m_fodec, m_discount });
    m_quantity->setText(QStringLiteral("1"));
    m_price->setText(QStringLiteral("0"));
    for (QLineEdit* edit : { m_tva, m_fodec, m_discount })
        edit->setText(QStringLiteral("0"));

    connect(m_article, &QLineEdit::textEdited, this, &SellingQuickAddPanel::articleEdited);
    connect(m_article, &QLineEdit::returnPressed, this, &SellingQuickAddPanel::articleEntered);
    for (QLineEdit* edit : { m_quantity, m_price, m_tva, m_fodec, m_discount })
        connect(edit, &QLineEdit::textEdited, this, [this] { recalculate(false); });
    connect(m_quantity, &QLineEdit::returnPressed, this, [this] {
        recalculate(true);
        propose();
    });
    connect(m_add, &QPushButton::clicked, this, &SellingQuickAddPanel::propose);
}

SellingQuickAddPanel::~SellingQuickAddPanel()
{
    if (m_typing)
        m_typing->cancel();
}

ArticleController& SellingQuickAddPanel::articles() const
{
    return *m_container.notifier(articleControllerProvider);
}

void SellingQuickAddPanel::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_article->setEnabled(!readOnly);
    m_add->setEnabled(!readOnly);
}

void SellingQuickAddPanel::showAddLabel()
{
    m_add->setText(m_editProductId ? QStringLiteral("Modifier") : QStringLiteral("Ajouter"));
}

void SellingQuickAddPanel::clearEdit()
{
    m_editProductId.reset();
    m_editLabel.clear();
    showAddLabel();
}

QuickAddBoxes SellingQuickAddPanel::figureBoxes() const
{
    return { m_quantity, m_price, m_tva, m_fodec, m_discount };
}

void SellingQuickAddPanel::focusArticleDropdown() { m_article->setFocus(Qt::OtherFocusReason); }

void SellingQuickAddPanel::focusQuantity()
{
    m_quantity->setFocus(Qt::OtherFocusReason);
    m_quantity->selectAll();
}

void SellingQuickAddPanel::recalculate(bool normalize)
{
    double quantity = QuickAddRules::readNumber(m_quantity->text());
    if (normalize) {
        quantity = QuickAddRules::normalizedQuantity(quantity);
        m_quantity->setText(QuickAddRules::quantityText(quantity));
    }
    const LinePricing pricing = linePricing(quantity, QuickAddRules::readNumber(m_price->text()),
        QuickAddRules::readNumber(m_tva->text()), QuickAddRules::readNumber(m_fodec->text()),
        QuickAddRules::readNumber(m_discount->text()));
    m_unitTtc->setText(fixedDecimals(pricing.unitTtc, 3));
    m_totalHt->setText(fixedDecimals(pricing.totalHt, 3));
    m_totalTtc->setText(fixedDecimals(pricing.totalTtc, 3));
}

void SellingQuickAddPanel::articleEdited(const QString& text)
{
    if (m_readOnly)
        return;
    clearEdit();
    m_selected.reset();
    if (m_typing)
        m_typing->cancel();
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return;
    if (QuickAddRules::looksLikeBarcode(typed)) {
        m_typing = m_scheduler.schedule(kScanDelay, this, [this, typed] { fireAndForget(primeScan(typed)); });
        return;
    }
    m_typing = m_scheduler.schedule(kPickDelay, this, [this, typed] {
        if (!m_pick)
            openPick(typed);
    });
}

void SellingQuickAddPanel::articleEntered()
{
    const QString typed = m_article->text().trimmed();
    if (typed.isEmpty() || m_readOnly)
        return;
    if (m_typing)
        m_typing->cancel();
    clearEdit();
    if (QuickAddRules::looksLikeBarcode(typed))
        fireAndForget(primeScan(typed));
    else
        openPick(typed);
}

void SellingQuickAddPanel::showNotFound(const QString& code, bool asError)
{
    m_selected.reset();
    clearEdit();
    m_article->setText(code);
    recalculate(false);
    focusQuantity();
    if (asError)
        SnackbarUtil::showError(this, kNotFound + code);
    else
        SnackbarUtil::showInfo(this, kNotFound + code);
}

QCoro::Task<> SellingQuickAddPanel::primeScan(QString code)
{
    QPointer<SellingQuickAddPanel> self = this;
    const int generation = m_generation;
    code = code.trimmed();
    try {
        QCoro::Task<PaginatedResponse<Article>> pending
            = articles().searchByReferenceOrName(code, kSearchSize);
        const PaginatedResponse<Article> page = co_await pending;
        if (!self || m_generation != generation)
            co_return;
        if (page.content.isEmpty()) {
            showNotFound(code, true);
            co_return;
        }
        const Article chosen = QuickAddRules::exactMatch(page.content, code).value_or(page.content.first());
        QCoro::Task<> choosing = choose(chosen, generation);
        co_await choosing;
    } catch (const std::exception&) {
        if (self && m_generation == generation)
            showNotFound(code, false);
    }
}

QCoro::Task<> SellingQuickAddPanel::choose(Article article, int generation)
{
    QPointer<SellingQuickAddPanel> self = this;
    m_selected = article;
    clearEdit();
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

SellingQuickAddArgs SellingQuickAddPanel::argsFromBoxes(qint64 productId, const QString& label) const
{
    SellingQuickAddArgs args;
    args.productId = productId;
    args.label = label;
    args.quantity = QuickAddRules::clampQuantity(QuickAddRules::readNumber(m_quantity->text()));
    args.unitPriceHt = QuickAddRules::readNumber(m_price->text());
    args.tvaRate = QuickAddRules::readNumber(m_tva->text());
    args.fodecRate = QuickAddRules::readNumber(m_fodec->text());
    args.discountRate = QuickAddRules::readNumber(m_discount->text());
    return args;
}

void SellingQuickAddPanel::propose()
{
    if (m_readOnly || m_busy)
        return;
    const QDateTime now = m_clock.now();
    if (m_lastAddAt && m_lastAddAt->msecsTo(now) < kProposalGap.count())
        return;
    m_busy = true;
    m_lastAddAt = now;
    fireAndForget(proposeNow());
}

QCoro::Task<> SellingQuickAddPanel::proposeNow()
{
    QPointer<SellingQuickAddPanel> self = this;
    try {
        if (m_editProductId) {
            QString label = (m_editLabel.isEmpty() ? m_article->text() : m_editLabel).trimmed();
            if (label.isEmpty())
                label = QStringLiteral("Article");
            emitProposal(argsFromBoxes(*m_editProductId, label));
        } else {
            bool ready = m_selected.has_value();
            if (!ready) {
                const QString cleaned = QuickAddRules::cleanQuery(m_article->text());
                if (cleaned.isEmpty()) {
                    SnackbarUtil::showError(
                        this, QStringLiteral("Renseigne l’article (réf/nom/code-barres)."));
                    focusArticleDropdown();
                } else if (QuickAddRules::looksLikeBarcode(cleaned)) {
                    // The operator checks the quantity, then proposes again.
                    QCoro::Task<> priming = primeScan(cleaned);
                    co_await priming;
                } else {
                    const int generation = m_generation;
                    QCoro::Task<PaginatedResponse<Article>> pending
                        = articles().searchByReferenceOrName(cleaned, kSearchSize);
                    const PaginatedResponse<Article> page = co_await pending;
                    if (self && m_generation == generation) {
                        if (page.content.isEmpty()) {
                            SnackbarUtil::showInfo(this, kNotFound + cleaned);
                            focusArticleDropdown();
                        } else {
                            QCoro::Task<> choosing = choose(page.content.first(), generation);
                            co_await choosing;
                            ready = self && m_generation == generation && m_selected.has_value();
                        }
                    }
                }
            }
            if (self && ready && m_selected)
                emitProposal(argsFromBoxes(m_selected->id.value_or(0), m_selected->name.trimmed()));
        }
    } catch (const std::exception& error) {
        if (self)
            SnackbarUtil::showError(
                this, QStringLiteral("Erreur ajout rapide : ") + SnackbarUtil::extractMessage(error));
    }
    if (self)
        m_busy = false;
}

void SellingQuickAddPanel::emitProposal(SellingQuickAddArgs args)
{
    emit proposed(args);
    emit changed();
    reset();
}

void SellingQuickAddPanel::reset()
{
    ++m_generation;
    m_selected.reset();
    clearEdit();
    m_article->clear();
    m_quantity->setText(QStringLiteral("1"));
    m_price->setText(QStringLiteral("0"));
    m_unitTtc->clear();
    m_totalHt->clear();
    m_totalTtc->clear();
    QMetaObject::invokeMethod(
        this, [this] { focusArticleDropdown(); }, Qt::QueuedConnection);
}

void SellingQuickAddPanel::prefillFromLine(const Saleligne& line)
{
    m_editProductId = line.productId;
    m_editLabel = line.productName.value_or(QString());
    m_selected.reset();
    showAddLabel();
    m_article->setText(line.productName.value_or(QString()).trimmed());
    showLineFigures(
        figureBoxes(), line.quantity, line.unitPriceHt, line.tvaRate, line.fodecRate, line.discountRate);
    recalculate(true);
    focusQuantity();
}

void SellingQuickAddPanel::openPick(const QString& query)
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

QCoro::Task<QList<Article>> SellingQuickAddPanel::searchForSheet(QString text)
{
    QPointer<SellingQuickAddPanel> self = this;
    const int generation = m_generation;
    QCoro::Task<PaginatedResponse<Article>> pending
        = articles().searchByReferenceOrName(QuickAddRules::cleanQuery(text), kSearchSize);
    const PaginatedResponse<Article> page = co_await pending;
    if (!self || m_generation != generation)
        co_return QList<Article>();
    co_return page.content;
}

QCoro::Task<> SellingQuickAddPanel::pickFromSheet(Article article)
{
    QPointer<SellingQuickAddPanel> self = this;
    const int generation = m_generation;
    QCoro::Task<> choosing = choose(std::move(article), generation);
    co_await choosing;
    if (!self || m_generation != generation)
        co_return;
    if (m_pick)
        m_pick->accept();
    focusQuantity();
}

} // namespace zantiro

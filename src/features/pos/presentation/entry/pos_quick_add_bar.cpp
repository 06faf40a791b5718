/*
 * Turns typing, scanning and picking into cart operations on the till state. The article field
 * leads either straight to an add by code or to the quick pick; a pick or a seeded cart line then
 * unlocks the quantity field, and submit chooses between adding and changing a line. runOperation
 * carries these changes and holds m_working until they end, so callers test that flag first.
 * m_selected and the seed kept in the till state tell submit what the quantity belongs to. Two
 * scheduled calls, the pick delay and the refocus, are cancelled before they are replaced and when
 * the bar goes.
 */
#include "features/pos/presentation/entry/pos_quick_add_bar.h"

#include "common/money/fixed_decimals.h"
#include "common/money/upper_case_text_formatter.h"
#include "common/scan/scan_buffer.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/formatter_validator.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/providers.h"
#include "features/pos/presentation/entry/code_look.h"
#include "features/pos/presentation/entry/pos_quick_add_layout.h"
#include "features/pos/presentation/entry/pos_quick_pick.h"
#include "features/pos/presentation/layout/article_focus.h"
#include "features/pos/state/pos_state_notifier.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

namespace zantiro {

namespace {

constexpr int kSearchPageSize = 10;

// The bar's own texts (a picked article's label, a line's name) keep their case: only typing is
// upper-cased, and QLineEdit runs its validator on setText too.
void showAsIs(QLineEdit* field, const QString& text)
{
    // The field does not own its validator, so taking it off deletes nothing and the same object
    // can go back on.
    const QValidator* typing = field->validator();
    field->setValidator(nullptr);
    field->setText(text);
    field->setValidator(typing);
}

// The use case and the text come by value, so the coroutine keeps both alive while it waits. Just
// the first page is read: with more than ten matches the query has to be narrowed.
QCoro::Task<QList<Article>> searchArticles(std::shared_ptr<GetArticlesUseCase> useCase, QString text)
{
    const PaginatedResponse<Article> page
        = co_await useCase->searchByReferenceOrName(0, kSearchPageSize, text);
    co_return page.content;
}

// Eight digits or more, as no quantity is typed and as a shop's barcodes all are.
bool scannedIntoQuantity(const QString& text)
{
    // Anchored on both ends: "12345678" counts as a scan, while "1234567" and "1234.5678" stay
    // quantities.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{8,}")));
    return digits.match(text).hasMatch();
}

} // namespace

PosQuickAddBar::PosQuickAddBar(ProviderContainer& container, PosContext context, bool enabled,
    const PosLayoutSpec& spec, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_context(std::move(context))
    , m_scheduler(*container.read(schedulerProvider))
    , m_enabled(enabled)
    , m_article(new QLineEdit)
    , m_quantity(new QLineEdit)
    , m_add(new QToolButton)
{
    setObjectName(QStringLiteral("pos-quick-add"));
    m_article->setObjectName(QStringLiteral("pos-quick-add-article"));
    m_article->setPlaceholderText(QStringLiteral("Article / ref / nom / code-barres"));
    m_article->setEnabled(m_enabled);
    FormatterValidator::attach(m_article, { std::make_shared<UpperCaseTextFormatter>() });
    // textEdited fires for typing and not for setText, so a label or a clear written by the bar
    // neither drops the picked article nor starts the pick delay.
    connect(m_article, &QLineEdit::textEdited, this, &PosQuickAddBar::onArticleEdited);
    connect(m_article, &QLineEdit::returnPressed, this, &PosQuickAddBar::onArticleEnter);
    ArticleFocus::attach(m_article);

    m_quantity->setObjectName(QStringLiteral("pos-quick-add-quantity"));
    m_quantity->setPlaceholderText(QStringLiteral("Qté"));
    m_quantity->setText(QStringLiteral("1"));
    // Locked until onPicked or applySeed gives the quantity something to belong to.
    m_quantity->setReadOnly(true);
    // A negative quantity takes an article back.
    AmountInput::attach(
        m_quantity, AmountRule { .decimals = 3, .allowNegative = true, .kind = AmountKind::quantity });
    connect(m_quantity, &QLineEdit::returnPressed, this, &PosQuickAddBar::submit);
    m_quantityScan = std::make_unique<ScanBuffer>(*container.read(clockProvider));
    m_quantity->installEventFilter(this);
    // A refusal puts the field's own filter first, to take Enter: a scan's Enter must come here.
    connect(AmountInput::of(m_quantity), &AmountInput::refused, this, [this] {
        // Qt asks the filter installed last first, so installing it again puts the bar ahead of
        // the field's own filter.
        m_quantity->removeEventFilter(this);
        m_quantity->installEventFilter(this);
    });

    m_add->setObjectName(QStringLiteral("pos-quick-add-action"));
    m_add->setText(QStringLiteral("Ajouter"));
    m_add->setToolTip(QStringLiteral("Ajouter l’article"));
    m_add->setEnabled(m_enabled);
    connect(m_add, &QToolButton::clicked, this, &PosQuickAddBar::submit);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PosQuickAddLayout(spec, m_article, m_quantity, m_add, this));
    // Once the three are in the bar's window: Tab links only widgets of one window.
    setTabOrder(m_article, m_quantity);
    setTabOrder(m_quantity, m_add);

    // applySeed writes to both fields, so listening starts once they are built and laid out.
    m_stateSubscription = m_container.listen(
        posStateProvider, [this](const PosState& state) { applySeed(state); }, true);
    // The bar is not on screen while it is being constructed; the focus waits for the event loop,
    // when isVisible can be true.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && m_enabled)
            focusArticleField();
    });
}

bool PosQuickAddBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_quantity || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The buffer sees the key presses of the quantity field and returns a text when it takes them
    // for a finished code. Returning false lets the key go on to the field, so a typed "12" still
    // works as a quantity.
    const std::optional<QString> code = m_quantityScan->press(key->key(), key->modifiers(), key->text());
    if (!code || !scannedIntoQuantity(*code) || m_working)
        return false;
    // A scan while the keyboard stood in "Qté" (after F2): the seeded line keeps its quantity and
    // the scanned article is added, as from the article field.
    clearEntry();
    runOperation(notifier().quickAddByCode(*code, m_context, defaultQuantity()));
    return true;
}

PosQuickAddBar::~PosQuickAddBar()
{
    // The field is a child and is deleted after the bar's own members, m_quantityScan among them,
    // so the filter has to come off first.
    m_quantity->removeEventFilter(this);
    cancelPickDelay();
    if (m_refocus)
        m_refocus->cancel();
}

void PosQuickAddBar::focusArticleField() { ArticleFocus::focusArticleField(); }

void PosQuickAddBar::dropEntry()
{
    // The field sits inside the layout widget, not directly in the bar, so the search climbs the
    // parents until it meets one. Without a field the loop does not run.
    for (QWidget* at = ArticleFocus::field(); at; at = at->parentWidget())
        if (auto* bar = qobject_cast<PosQuickAddBar*>(at)) {
            bar->clearEntry();
            return;
        }
}

void PosQuickAddBar::clearEntry()
{
    if (m_working || !m_enabled)
        return;
    cancelPickDelay();
    m_selected.reset();
    // submit reads the seed from the till state, so emptying the fields is not enough: a seed left
    // there would turn the next submit into a change of that line.
    if (notifier().state().quickAddProductId)
        notifier().clearQuickAddSeed();
    m_article->clear();
    m_quantity->setText(QStringLiteral("1"));
    m_quantity->setReadOnly(true);
    focusArticleField();
}

void PosQuickAddBar::setBarEnabled(bool enabled)
{
    // A repeated value ends here, so it does not pull the cursor out of "Qté" in the middle of an
    // entry.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_article->setEnabled(enabled);
    m_add->setEnabled(enabled);
    if (enabled)
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                focusArticleField();
        });
}

QString PosQuickAddBar::labelFor(const Article& article)
{
    if (!article.reference.isEmpty() && !article.name.isEmpty())
        return article.reference + QStringLiteral(" · ") + article.name;
    // At least one of the two is empty here, so the sum is the other one, or nothing.
    return article.reference + article.name;
}

QString PosQuickAddBar::quantityText(double quantity) const
{
    // Until the sector's rules are loaded, the retail decimals apply; defaultQuantity likewise
    // falls back to 1.
    const std::optional<SectorConfig>& cfg = notifier().state().cfg;
    return fixedDecimals(quantity, (cfg ? *cfg : SectorConfig::retail).qtyDecimals);
}

PosStateNotifier& PosQuickAddBar::notifier() const { return *m_container.notifier(posStateProvider); }

double PosQuickAddBar::defaultQuantity() const
{
    const std::optional<SectorConfig>& cfg = notifier().state().cfg;
    return cfg ? cfg->defaultQty : 1.0;
}

void PosQuickAddBar::cancelPickDelay()
{
    if (m_pickDelay)
        m_pickDelay->cancel();
    m_pickDelay.reset();
}

void PosQuickAddBar::onArticleEdited(const QString& text)
{
    // Edited text no longer names the picked article, so the pick is forgotten and its quantity,
    // such as "1.000", goes back to "1".
    m_selected.reset();
    const QString quantity = m_quantity->text().trimmed();
    if (!quantity.isEmpty() && quantity != u"1")
        m_quantity->setText(QStringLiteral("1"));
    const QString trimmed = text.trimmed();
    cancelPickDelay();
    // Code-like text waits for Enter: "VIS" opens the pick after the delay, while "VIS 12", with
    // six allowed characters, does not.
    if (trimmed.isEmpty() || quickAddLooksLikeBarcode(trimmed))
        return;
    // An edit cancels the previous call, so the 180 ms count from the last one; the text is
    // captured by value for the later search.
    m_pickDelay = m_scheduler.schedule(kPickDelay, this, [this, trimmed] {
        if (isVisible() && !m_pickOpen)
            openQuickPick(trimmed);
    });
}

void PosQuickAddBar::onArticleEnter()
{
    cancelPickDelay();
    const QString text = m_article->text().trimmed();
    if (text.isEmpty() || m_working)
        return;
    if (!quickAddLooksLikeBarcode(text)) {
        openQuickPick(text);
        return;
    }
    // A code is added at the sector's default quantity; what stands in the quantity field is not
    // read.
    runOperation(notifier().quickAddByCode(text, m_context, defaultQuantity()));
}

void PosQuickAddBar::submit()
{
    cancelPickDelay();
    if (m_working)
        return;
    AmountInput* input = AmountInput::of(m_quantity);
    const AmountReading reading = input->reading();
    // The value may be read only after this check; a refused amount stays in the field with its
    // message and starts nothing.
    if (!reading.ok()) {
        input->showRefusal(amountProblemMessage(reading.problem, input->rule()));
        return;
    }
    const double quantity = *reading.value;
    const std::optional<qint64> seeded = notifier().state().quickAddProductId;
    // A picked article wins over a seed still in the state. With neither, the typed text goes to
    // the quick pick, even when it looks like a code; with just a seed, that line's quantity is
    // changed.
    if (!seeded || m_selected) {
        if (!m_selected) {
            openQuickPick(m_article->text().trimmed());
            return;
        }
        runOperation(notifier().quickAddArticle(*m_selected, m_context, quantity));
        return;
    }
    runOperation(notifier().setQtyForProductId(*seeded, quantity), true);
}

void PosQuickAddBar::runOperation(QCoro::Task<> operation, bool dropOnFailure)
{
    m_working = true;
    startTask(
        this, std::move(operation),
        [this] {
            // The seed goes before the reset, so the next submit cannot reach the line just
            // handled.
            m_working = false;
            notifier().clearQuickAddSeed();
            reset();
        },
        [this, dropOnFailure](const std::exception_ptr& error) {
            // A picked article stays with the quantity typed; a refused line change leaves the
            // article field empty, or the next scan would land in "Qté".
            m_working = false;
            SnackbarUtil::showError(this, SnackbarUtil::extractMessage(error));
            // m_working is already false by now; otherwise clearEntry would return without
            // emptying the bar.
            if (dropOnFailure)
                clearEntry();
        });
}

void PosQuickAddBar::openQuickPick(const QString& text)
{
    if (!isVisible() || text.trimmed().isEmpty() || m_pickOpen)
        return;
    // Blocks a second sheet from a late delay or another Enter. Both ways out of the task below
    // must clear it, or the pick could not open again.
    m_pickOpen = true;
    const std::shared_ptr<GetArticlesUseCase> useCase
        = m_container.notifier(articleControllerProvider)->getArticlesUseCase();
    // The sheet may call back when the bar is gone; the pointer is then null and the pick is
    // dropped.
    const QPointer<PosQuickAddBar> self(this);
    auto* pick = PosQuickPick::create(
        text.trimmed(), [useCase](QString query) { return searchArticles(useCase, std::move(query)); },
        [self](Article article) -> QCoro::Task<> {
            if (self)
                self->onPicked(article);
            co_return;
        },
        m_scheduler, this);
    // Relies on onPicked having filled m_selected while the sheet was open. Focus moves after the
    // closing, and the selected text lets the first digit replace the default quantity.
    const auto closed = [this] {
        m_pickOpen = false;
        if (!isVisible() || !m_selected)
            return;
        m_quantity->setFocus(Qt::OtherFocusReason);
        m_quantity->selectAll();
    };
    startTask(this, BottomSheet::openUntilClosed(pick), closed, [this](const std::exception_ptr& error) {
        m_pickOpen = false;
        // The flag is cleared first, then the error is passed on rather than swallowed.
        std::rethrow_exception(error);
    });
}

// Changes the bar, not the cart: the article is added when submit runs with the quantity confirmed
// here.
void PosQuickAddBar::onPicked(const Article& article)
{
    m_selected = article;
    showAsIs(m_article, labelFor(article));
    m_quantity->setText(quantityText(defaultQuantity()));
    m_quantity->setReadOnly(false);
}

void PosQuickAddBar::reset()
{
    cancelPickDelay();
    m_selected.reset();
    m_article->clear();
    m_quantity->setText(QStringLiteral("1"));
    m_quantity->setReadOnly(true);
    // At once, so a scan right after the add lands here; once more after the pause, once a
    // dialog the add closed has given the window back.
    if (isVisible() && m_enabled && m_quantity->hasFocus())
        focusArticleField();
    // Two adds in quick succession leave one pending call, 150 ms after the last.
    if (m_refocus)
        m_refocus->cancel();
    m_refocus = m_scheduler.schedule(kRefocusDelay, this, [this] {
        if (isVisible() && m_enabled)
            focusArticleField();
    });
}

void PosQuickAddBar::applySeed(const PosState& state)
{
    // The till state changes for other reasons too; comparing versions keeps those from
    // overwriting a quantity being typed, yet lets the same product be seeded again.
    if (state.quickAddSeedVersion == m_appliedSeedVersion || !state.quickAddProductId)
        return;
    // Noted even when the bar is disabled, so an old seed does not appear once it is enabled.
    m_appliedSeedVersion = state.quickAddSeedVersion;
    if (!m_enabled)
        return;
    const qint64 productId = *state.quickAddProductId;
    const auto line = std::find_if(state.cart.cbegin(), state.cart.cend(),
        [productId](const PosLine& l) { return l.productId == productId; });
    const bool found = line != state.cart.cend();
    // submit prefers a picked article, so an earlier pick has to go for the seeded line to be the
    // one changed.
    m_selected.reset();
    showAsIs(m_article, found ? line->name.value_or(QString()) : QString());
    // The seed's own quantity comes first, then the line's, then 1: without one in the seed, a
    // line of 2.5 shows "2.500" at three decimals.
    const double quantity = state.quickAddQty ? *state.quickAddQty : (found ? line->quantity : 1.0);
    m_quantity->setText(quantityText(quantity));
    m_quantity->setReadOnly(false);
    m_quantity->setFocus(Qt::OtherFocusReason);
    m_quantity->selectAll();
}

} // namespace zantiro

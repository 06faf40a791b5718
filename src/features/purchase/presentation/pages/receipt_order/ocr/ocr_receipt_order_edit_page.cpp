/*
 * Builds the page on which a scanned supplier invoice is checked before it becomes a draft receipt
 * order. The constructor lays out the fixed widgets, turns each OCR line into an OcrLineCard and
 * ends in refresh(), which derives every label and button state from m_achat, m_cards and the busy
 * flags. Adding, removing or mapping a line changes m_cards or a draft first and then calls
 * refresh() again. The cards own the drafts, and buildAchat() later reads the typed values from
 * them. Totals come from m_achat, so they show the server's last answer and not what is being
 * typed.
 */
#include "features/purchase/presentation/pages/receipt_order/ocr/ocr_receipt_order_edit_page.h"

#include "common/attachments/attachment_providers.h"
#include "common/attachments/attachment_remote_datasource.h"
#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/money/receipt_math.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/busy_button.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/navigation/until_popped.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/providers.h"
#include "features/purchase/controllers/achat_controller.h"
#include "features/purchase/controllers/receipt_order_writes.h"
#include "features/purchase/controllers/supplier_invoice_upload.h"
#include "features/purchase/domain/receipt_order/get_achats_use_case.h"
#include "features/purchase/presentation/pages/receipt_order/ocr/ocr_review_parts.h"
#include "features/purchase/presentation/pages/receipt_order/ocr/ocr_review_rules.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_pick.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail_page.h"
#include "features/purchase/presentation/pages/return_orders/return_page.h"
#include "features/purchase/public/receipt_order_providers.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <utility>

namespace zantiro {

using namespace OcrReviewRules;
using namespace ocr_parts;

namespace {

// Passed to the article search as its size; the fallback to suggestions does not use it.
constexpr int kSearchSize = 30;

// Title until m_achat carries a BE number that is not blank; see refreshHeader().
const QString kOcrName = QStringLiteral("Bon d'entrée (OCR)");

// A missing amount gives a dash, while a zero is still written as a number with three decimals, so
// the two stay distinct on screen.
QString fixedOrDash(const std::optional<double>& value)
{
    return value ? fixedDecimals(*value, 3) : QStringLiteral("—");
}

// A panel, or a light strip of the primary colour for what the server computed.
QWidget* ocrCardFrame(const QString& name, QWidget* parent, bool tinted = false)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    setRole(frame, tinted ? Role::notice : Role::panel);
    if (tinted)
        setTone(frame, Tone::info);
    return frame;
}

// A label and its value, the value at the end side.
QLabel* valueRow(QVBoxLayout* column, const QString& label, const QString& value, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* caption = new QLabel(label, parent);
    setRole(caption, Role::muted);
    auto* shown = new QLabel(value, parent);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    shown->setWordWrap(true);
    // The label becomes part of the object name, so two rows with the same label get the same name
    // unless the caller renames one.
    shown->setObjectName(QStringLiteral("ocrValue_") + label);
    row->addWidget(caption);
    row->addWidget(shown, 1);
    column->addLayout(row);
    return shown;
}

} // namespace

// The params are moved into m_params, so m_achat has to be copied from m_params and not from the
// emptied argument. This relies on m_params being declared before m_achat in the class, since
// members are initialised in declaration order.
OcrReceiptOrderEditPage::OcrReceiptOrderEditPage(
    ProviderContainer& container, OcrReceiptOrderEditPageParams params, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_params(std::move(params))
    , m_achat(m_params.result.receiptOrder)
{
    setObjectName(QStringLiteral("ocrReceiptOrderEditPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("ocrStatusChip"));
    setRole(m_status, Role::badge);
    setBordered(m_status, true);
    m_bar = new PageAppBar(kOcrName, { m_status }, true, this);
    column->addWidget(m_bar);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(16, 12, 16, 12);
    content->setSpacing(12);

    m_reviewBanner = new QFrame(body);
    m_reviewBanner->setObjectName(QStringLiteral("ocrReviewBanner"));
    const QColor orange = colorOf(Severity::warning);
    setRole(m_reviewBanner, Role::notice);
    setTone(m_reviewBanner, Tone::warning);
    auto* bannerRow = new QHBoxLayout(m_reviewBanner);
    bannerRow->setContentsMargins(12, 10, 12, 10);
    bannerRow->addWidget(smallIcon(AppIcon::warning, orange, 20, m_reviewBanner), 0, Qt::AlignTop);
    auto* bannerText
        = new QLabel(QStringLiteral("À REVOIR — extraction OCR peu fiable. Vérifiez attentivement les "
                                    "lignes et les totaux."),
            m_reviewBanner);
    bannerText->setWordWrap(true);
    setRole(bannerText, Role::strong);
    bannerRow->addWidget(bannerText, 1);
    content->addWidget(m_reviewBanner);

    content->addWidget(buildOcrCard());

    QWidget* totals = ocrCardFrame(QStringLiteral("ocrTotalsCard"), body, true);
    auto* totalsColumn = new QVBoxLayout(totals);
    totalsColumn->setContentsMargins(14, 12, 14, 12);
    totalsColumn->setSpacing(6);
    auto* totalsTitle = new QLabel(QStringLiteral("Totaux BE (calculés backend)"), totals);
    setRole(totalsTitle, Role::strong);
    totalsColumn->addWidget(totalsTitle);
    // The slots 0 to 3 are filled by position in refreshHeader(): HT, TVA, TTC, net to pay. A
    // change of order here needs the same change there.
    m_totals[0] = valueRow(totalsColumn, QStringLiteral("Total HT"), {}, totals);
    m_totals[1] = valueRow(totalsColumn, QStringLiteral("TVA"), {}, totals);
    m_totals[2] = valueRow(totalsColumn, QStringLiteral("Total TTC"), {}, totals);
    m_totals[3] = valueRow(totalsColumn, QStringLiteral("Net à payer"), {}, totals);
    // The OCR card above also has rows called "Total HT", "TVA" and "Total TTC". Renaming these,
    // for instance from "ocrValue_TVA" to "ocrTotal_TVA", keeps a lookup by object name from
    // finding the wrong one.
    for (QLabel* total : m_totals)
        total->setObjectName(
            total->objectName().replace(QLatin1String("ocrValue_"), QLatin1String("ocrTotal_")));
    m_totalsNote = new QLabel(QStringLiteral("Totaux mis à jour après enregistrement."), totals);
    setRole(m_totalsNote, Role::caption);
    totalsColumn->addWidget(m_totalsNote);
    content->addWidget(totals);

    auto* linesHeader = new QHBoxLayout;
    m_linesTitle = new QLabel(body);
    m_linesTitle->setObjectName(QStringLiteral("ocrLinesTitle"));
    setRole(m_linesTitle, Role::strong);
    linesHeader->addWidget(m_linesTitle, 1);
    auto* add = new QPushButton(AppIcons::icon(AppIcon::add), QStringLiteral("Ligne"), body);
    add->setObjectName(QStringLiteral("ocrAddLine"));
    add->setProperty("variant", QStringLiteral("text"));
    connect(add, &QPushButton::clicked, this, [this] { addLine(); });
    m_addLine = add;
    linesHeader->addWidget(add);
    content->addLayout(linesHeader);
    // The cards get a layout of their own, placed before the stretch, so that a card appended
    // later still lands above the empty space at the bottom.
    m_lines = new QVBoxLayout;
    m_lines->setSpacing(10);
    content->addLayout(m_lines);
    content->addStretch(1);

    column->addWidget(kit::divider(this));
    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("ocrBottomBar"));
    setRole(bottom, Role::surface);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(16, 10, 16, 10);
    buttons->setSpacing(12);
    m_save = new BusyButton(AppIcons::icon(AppIcon::save), QStringLiteral("Enregistrer"), bottom);
    m_save->setObjectName(QStringLiteral("ocrSave"));
    m_save->setProperty("variant", QStringLiteral("outlined"));
    connect(m_save, &QPushButton::clicked, this, [this] { onSave(); });
    m_continue = new BusyButton(AppIcons::icon(AppIcon::chevronRight, AppTheme::colors().onPrimary),
        QStringLiteral("Continuer vers le BE"), bottom);
    m_continue->setObjectName(QStringLiteral("ocrContinue"));
    connect(m_continue, &QPushButton::clicked, this, [this] { onContinueToDetail(); });
    buttons->addWidget(m_save, 1);
    buttons->addWidget(m_continue, 1);
    column->addWidget(bottom);

    // Reading and review are paired by position: line i of the invoice takes review i. The draft
    // keeps the description because pickProduct() uses it as the first search text, while the
    // texts for the input fields are worked out by textsFromOcr().
    const QList<OcrLine>& ocrLines = m_params.result.ocr.lines;
    for (qsizetype i = 0; i < ocrLines.size(); ++i) {
        const OcrLineReview review = m_params.result.review.lineAt(i);
        auto draft = std::make_unique<OcrLineDraft>();
        draft->description = ocrLines.at(i).description;
        draft->review = review;
        addCard(std::move(draft), textsFromOcr(ocrLines.at(i), review));
    }
    // A reading without lines starts with one blank card. The order cannot be saved with no lines
    // at all, as allLinesMapped() is false for an empty list.
    if (ocrLines.isEmpty())
        addLine();
    // addCard() does not refresh by itself, so this one call sets the title, totals, banner and
    // buttons once all the cards are in place.
    refresh();
}

OcrReceiptOrderEditPage::~OcrReceiptOrderEditPage() = default;

// Shows what was read from the invoice as a fixed reference. It is built once from m_params and is
// not touched by refresh(), so it keeps the scanned figures even after the order has been saved
// with other ones.
QWidget* OcrReceiptOrderEditPage::buildOcrCard()
{
    const OcrInvoice& ocr = m_params.result.ocr;
    const OcrReview& review = m_params.result.review;
    QWidget* box = ocrCardFrame(QStringLiteral("ocrInvoiceCard"), this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->addWidget(smallIcon(AppIcon::receipt, AppTheme::colors().primary, 20, box));
    auto* title = new QLabel(QStringLiteral("Extraction OCR (repère de contrôle)"), box);
    setRole(title, Role::strong);
    title->setWordWrap(true);
    head->addWidget(title, 1);
    // The confidence is a fraction: 0.874 becomes 87.4, is rounded to 87 and shown as "87%".
    // Without a value the label is left out.
    if (ocr.confidence) {
        auto* confidence = new QLabel(QStringLiteral("Confiance ")
                + QString::number(std::llround(*ocr.confidence * 100)) + QStringLiteral("%"),
            box);
        confidence->setObjectName(QStringLiteral("ocrConfidence"));
        head->addWidget(confidence);
    }
    column->addLayout(head);
    const auto amount = [&ocr](const std::optional<double>& value) {
        if (!value)
            return QStringLiteral("—");
        // With no currency the text would end in the separating space, which trimmed() removes.
        return QString(fixedDecimals(*value, 3) + u' ' + ocr.currency.value_or(QString())).trimmed();
    };
    // Blank text counts as missing and gives a dash; other text is shown as it was read, without
    // trimming.
    const auto text = [](const std::optional<QString>& value) {
        return value && !value->trimmed().isEmpty() ? *value : QStringLiteral("—");
    };
    valueRow(column, QStringLiteral("Fournisseur"), text(ocr.supplier), box);
    valueRow(column, QStringLiteral("N° facture"), text(ocr.invoiceNumber), box);
    valueRow(column, QStringLiteral("Date facture"), text(ocr.invoiceDate), box);
    valueRow(column, QStringLiteral("Total HT"), amount(ocr.amountHt), box);
    // The hint has to be added right after its own row, as the column places widgets in the order
    // they are added. With no concern there is no hint row.
    if (const std::optional<Concern> hint = reviewHint(review.totalHt, ReviewKind::totalHt))
        column->addWidget(hintRow(*hint, 2, box));
    valueRow(column, QStringLiteral("TVA"), amount(ocr.amountVat), box);
    valueRow(column, QStringLiteral("Total TTC"), amount(ocr.amountTtc), box);
    if (const std::optional<Concern> hint = reviewHint(review.totalTtc, ReviewKind::totalTtc))
        column->addWidget(hintRow(*hint, 2, box));
    // There are three cases: true gives "Oui", false gives "Non", and an absent value gives no
    // row, so an unknown result is not shown as a failed check.
    if (ocr.coherent)
        valueRow(column, QStringLiteral("Cohérent"),
            *ocr.coherent ? QStringLiteral("Oui") : QStringLiteral("Non"), box);
    // This row appears only when no stamp amount was detected on the invoice but an existing value
    // is there to show.
    if (!review.stampAmount.detectedValue && review.stampAmount.existingValue)
        valueRow(
            column, QStringLiteral("Timbre ERP"), fixedDecimals(*review.stampAmount.existingValue, 3), box);
    return box;
}

// The index must lie between 0 and lineCount() - 1, as at() does not accept others; card() returns
// null for those instead. The reference is good only as long as the card lives.
OcrLineDraft& OcrReceiptOrderEditPage::line(int index) { return m_cards.at(index)->draft(); }

// An order without a status counts as a draft, and case is ignored, so "draft" passes as well as
// "DRAFT".
bool OcrReceiptOrderEditPage::isDraft() const
{
    return m_achat.status.value_or(QStringLiteral("DRAFT")).toUpper() == u"DRAFT";
}

// The empty list is tested separately because all_of is true for it; without that test, removing
// the last line would enable saving an order with no lines.
bool OcrReceiptOrderEditPage::allLinesMapped() const
{
    return !m_cards.isEmpty() && std::all_of(m_cards.cbegin(), m_cards.cend(), [](const OcrLineCard* c) {
        return c->draft().mapped();
    });
}

void OcrReceiptOrderEditPage::addCard(std::unique_ptr<OcrLineDraft> draft, const LineTexts& texts)
{
    // The address is taken before the draft is moved into the card, and then serves as the line's
    // identity in the callbacks. An index would go stale: with three cards, removing the first
    // moves the third from 2 to 1.
    OcrLineDraft* raw = draft.get();
    QPointer<OcrReceiptOrderEditPage> self = this;
    auto* lineCard = new OcrLineCard(
        std::move(draft), texts,
        [self, raw] {
            if (!self)
                return;
            for (int i = 0; i < self->m_cards.size(); ++i)
                if (&self->m_cards.at(i)->draft() == raw)
                    self->pickProduct(i);
        },
        [self, raw] {
            if (!self)
                return;
            for (int i = 0; i < self->m_cards.size(); ++i)
                if (&self->m_cards.at(i)->draft() == raw) {
                    // The loop must stop here, since removeLine() has just shortened the list it
                    // walks through.
                    self->removeLine(i);
                    return;
                }
        },
        [self] {
            if (self)
                self->refresh();
        },
        this);
    // The order of m_cards is the order on screen and also the order sent: buildAchat() numbers
    // the lines from 1 by their position here.
    m_cards.append(lineCard);
    m_lines->addWidget(lineCard);
}

// Adds a blank, unmapped line, so both save and continue stay disabled until it gets an article or
// is removed. Does nothing while a save or the editor is running.
void OcrReceiptOrderEditPage::addLine()
{
    if (isBusy())
        return;
    addCard(std::make_unique<OcrLineDraft>(), emptyTexts());
    refresh();
}

void OcrReceiptOrderEditPage::removeLine(int index)
{
    if (isBusy() || index < 0 || index >= m_cards.size())
        return;
    OcrLineCard* gone = m_cards.takeAt(index);
    gone->hide();
    // The call usually comes from a callback held by the card itself, so deleting it at once would
    // destroy the code still running. It is hidden now and deleted when control is back in the
    // event loop; takeAt() has already kept it out of the count and of what is sent.
    gone->deleteLater();
    refresh();
}

void OcrReceiptOrderEditPage::applyArticle(OcrLineDraft* draft, const Article& article)
{
    draft->article = article;
    // The invoice's quantity, price and discount win over the article's; a VAT rate the invoice
    // showed too.
    if (!draft->review.tvaRate.detectedValue)
        draft->vat->setText(fixedDecimals(article.tva * 100, 2));
    // Rates are fractions in the article and percentages in the fields: 0.01 becomes 1 with two
    // decimals, and buildAchat() divides by 100 again. Unlike the VAT, this replaces whatever the
    // field held on each pick.
    draft->fodec->setText(fixedDecimals(article.fodec * 100, 2));
    for (OcrLineCard* c : std::as_const(m_cards))
        c->refresh();
    // Mapping the last open line is what enables the save and continue buttons, so the page is
    // refreshed as well as the cards.
    refresh();
}

// Looks up articles by reference or name and asks for suggestions only if that finds nothing. A
// blank text returns an empty list without a request. After the first wait only local variables
// are used, so the page may be closed while the search is running.
QCoro::Task<QList<Article>> OcrReceiptOrderEditPage::searchArticles(QString text)
{
    const QString query = text.trimmed();
    if (query.isEmpty())
        co_return QList<Article> {};
    QPointer<ArticleController> articles = m_container.notifier(articleControllerProvider);
    if (!articles)
        co_return QList<Article> {};
    QCoro::Task<ArticleController::Page> searching = articles->searchByReferenceOrName(query, kSearchSize);
    QList<Article> found = (co_await searching).content;
    // The controller may have gone during the wait, so its pointer is tested again before the
    // second request.
    if (!found.isEmpty() || !articles)
        co_return found;
    QCoro::Task<QList<Article>> suggesting = articles->matchSuggestions(query);
    co_return co_await suggesting;
}

// Opens the picker for one line and returns at once; the choice arrives later through the second
// callback. While m_pick is set, another call does nothing, so only one sheet is open at a time.
void OcrReceiptOrderEditPage::pickProduct(int index)
{
    if (isBusy() || index < 0 || index >= m_cards.size() || m_pick)
        return;
    // The draft belongs to the card, so this plain pointer may be used only while lineCard is not
    // null; the pick callback tests that before touching it.
    OcrLineDraft* draft = &m_cards.at(index)->draft();
    QPointer<OcrReceiptOrderEditPage> self = this;
    QPointer<OcrLineCard> lineCard = m_cards.at(index);
    auto* sheet = QuickAddPick::create(
        draft->description.value_or(QString()).trimmed(),
        [self](QString text) -> QCoro::Task<QList<Article>> {
            if (!self)
                co_return QList<Article> {};
            QCoro::Task<QList<Article>> searching = self->searchArticles(std::move(text));
            co_return co_await searching;
        },
        [self, lineCard, draft](Article article) -> QCoro::Task<> {
            if (self && lineCard)
                self->applyArticle(draft, article);
            co_return;
        },
        *m_container.read(schedulerProvider), window());
    // Closing deletes the sheet, which also clears the QPointer m_pick and lets pickProduct() open
    // the next one.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_pick = sheet;
    sheet->open();
}

// Reads only m_achat and m_persisted, so persist() and reloadAfterEditor() can call it in the
// middle of a running task, as soon as a new server answer is stored, without touching the cards
// or buttons.
void OcrReceiptOrderEditPage::refreshHeader()
{
    m_bar->setTitle(
        m_achat.numberBE && !m_achat.numberBE->trimmed().isEmpty() ? *m_achat.numberBE : kOcrName);
    m_status->setText(m_achat.status.value_or(QStringLiteral("DRAFT")));
    m_reviewBanner->setVisible(m_achat.needsReview);
    m_totals[0]->setText(fixedOrDash(m_achat.totalHt));
    m_totals[1]->setText(fixedOrDash(m_achat.totalTva));
    m_totals[2]->setText(fixedOrDash(m_achat.totalTtc));
    m_totals[3]->setText(fixedDecimals(m_achat.totalAmount, 3));
    // The note goes away after the first successful write, when the totals shown are those of the
    // stored order.
    m_totalsNote->setVisible(!m_persisted);
}

// Has to be called after each change to the cards, the busy flags or m_editorOpened, since nothing
// here updates on its own.
void OcrReceiptOrderEditPage::refresh()
{
    refreshHeader();
    const bool busy = isBusy();
    m_linesTitle->setText(QStringLiteral("Lignes (%1)").arg(m_cards.size()));
    m_addLine->setEnabled(!busy);
    for (OcrLineCard* c : std::as_const(m_cards))
        c->setBusy(busy);
    const bool mapped = allLinesMapped();
    m_save->setBusy(m_saving);
    // Once the editor has been opened, saving from here stays off, because the lines on this page
    // may be older than those in the editor.
    m_save->setEnabled(mapped && !busy && !m_editorOpened);
    m_continue->setBusy(m_continuing);
    // Continuing stays possible after the editor was opened, and then leads back to it without
    // sending these lines. It ends when the reloaded order is no longer a draft, for example after
    // it was validated in the editor.
    m_continue->setEnabled(isDraft() && mapped && !busy);
}

} // namespace zantiro

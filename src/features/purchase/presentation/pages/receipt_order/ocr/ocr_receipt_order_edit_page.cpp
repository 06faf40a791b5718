#include "features/purchase/presentation/pages/receipt_order/ocr/ocr_receipt_order_edit_page.h"

#include "common/attachments/attachment_providers.h"
#include "common/attachments/attachment_remote_datasource.h"
#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/money/receipt_math.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/busy_button.h"
#include "common/widgets/failure_words.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/navigation/until_popped.h"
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

namespace {

constexpr int kSearchSize = 30;
constexpr int kFieldWidth = 92;

const QString kOcrName = QStringLiteral("Bon d'entrée (OCR)");

QString fixedOrDash(const std::optional<double>& value)
{
    return value ? fixedDecimals(*value, 3) : QStringLiteral("—");
}

QString argbName(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color.name(QColor::HexArgb);
}

QLabel* smallIcon(AppIcon glyph, const QColor& color, int side, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(AppIcons::icon(glyph, color).pixmap(side, side));
    label->setAlignment(Qt::AlignTop);
    return label;
}

AppIcon severityIcon(Severity severity)
{
    return severity == Severity::serious ? AppIcon::error : AppIcon::warning;
}

// A small icon and its text in the colour of the severity.
QWidget* hintRow(const Concern& hint, int maxLines, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const QColor color = colorOf(hint.severity);
    layout->addWidget(smallIcon(severityIcon(hint.severity), color, 14, row));
    auto* text = new QLabel(hint.text, row);
    text->setObjectName(QStringLiteral("ocrHintText"));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; font-weight: 600;").arg(color.name()));
    if (maxLines > 0)
        text->setMaximumHeight(text->fontMetrics().lineSpacing() * maxLines + 2);
    layout->addWidget(text, 1);
    return row;
}

QWidget* ocrCardFrame(const QString& name, QWidget* parent, const QString& background = {})
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
            .arg(name, background.isEmpty() ? AppTheme::colors().surface.name() : background,
                AppTheme::colors().divider.name()));
    return frame;
}

// A label and its value, the value at the end side.
QLabel* valueRow(QVBoxLayout* column, const QString& label, const QString& value, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* caption = new QLabel(label, parent);
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::colors().subtitleText.name()));
    auto* shown = new QLabel(value, parent);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    shown->setWordWrap(true);
    shown->setObjectName(QStringLiteral("ocrValue_") + label);
    row->addWidget(caption);
    row->addWidget(shown, 1);
    column->addLayout(row);
    return shown;
}

QLineEdit* numberEdit(const QString& text, const QString& name, AmountRule rule, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFixedWidth(kFieldWidth);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    AmountInput::attach(edit, rule);
    return edit;
}

} // namespace

double OcrLineDraft::parse(const QLineEdit* field) { return field ? parseAmount(field->text()) : 0; }

double OcrLineDraft::unitCostNet() const { return parse(unitCost) * (1 - parse(discount) / 100); }

double OcrLineDraft::lineHt() const { return unitCostNet() * parse(quantity); }

// ---------------------------------------------------------------------------------------------

OcrLineCard::OcrLineCard(std::unique_ptr<OcrLineDraft> draft, const LineTexts& texts,
    std::function<void()> onPick, std::function<void()> onRemove, std::function<void()> onEdited,
    QWidget* parent)
    : QFrame(parent)
    , m_draft(std::move(draft))
    , m_onEdited(std::move(onEdited))
{
    setObjectName(QStringLiteral("ocrLineCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* tap = new TapArea(std::move(onPick), this);
    tap->setObjectName(QStringLiteral("ocrLineArticle"));
    tap->setFocusPolicy(Qt::StrongFocus);
    tap->setCursor(Qt::PointingHandCursor);
    m_articleRow = tap;
    auto* articleColumn = new QVBoxLayout(tap);
    articleColumn->setContentsMargins(0, 0, 0, 0);
    articleColumn->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    m_articleIcon = new QLabel(tap);
    nameRow->addWidget(m_articleIcon);
    m_article = new QLabel(tap);
    m_article->setObjectName(QStringLiteral("ocrLineArticleName"));
    m_article->setWordWrap(true);
    nameRow->addWidget(m_article, 1);
    articleColumn->addLayout(nameRow);
    m_required = new QLabel(QStringLiteral("Produit requis"), tap);
    m_required->setObjectName(QStringLiteral("ocrLineRequired"));
    m_required->setStyleSheet(
        QStringLiteral("color: %1; font-size: 11px;").arg(QColor(0xD3, 0x2F, 0x2F).name()));
    articleColumn->addWidget(m_required);
    if (const std::optional<Concern> hint = productHint(m_draft->review)) {
        m_hint = hintRow(*hint, 0, tap);
        m_hint->setObjectName(QStringLiteral("ocrLineProductHint"));
        articleColumn->addWidget(m_hint);
    }
    const QString description = m_draft->description.value_or(QString()).trimmed();
    if (!description.isEmpty()) {
        auto* ocr = new ElidedLabel(QStringLiteral("OCR : ") + description, tap);
        ocr->setObjectName(QStringLiteral("ocrLineDescription"));
        ocr->setToolTip(description);
        ocr->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; font-style: italic;")
                               .arg(AppTheme::colors().textSecondary.name()));
        articleColumn->addWidget(ocr);
    }
    top->addWidget(tap, 1);
    auto* remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("ocrLineRemove"));
    remove->setIcon(AppIcons::icon(AppIcon::remove, QColor(0xD3, 0x2F, 0x2F)));
    remove->setToolTip(QStringLiteral("Supprimer la ligne"));
    remove->setAccessibleName(remove->toolTip());
    remove->setAutoRaise(true);
    connect(remove, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] { onRemove(); });
    m_remove = remove;
    top->addWidget(remove, 0, Qt::AlignTop);
    column->addLayout(top);

    auto* fields = new QWidget(this);
    auto* flow = new FlowLayout(fields, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    const auto field = [fields, flow](const QString& caption, QWidget* edit) {
        QWidget* labelled = labelledField(caption, edit, fields);
        flow->addWidget(labelled);
        return labelled;
    };
    const AmountRule quantityRule { .decimals = 3, .kind = AmountKind::quantity };
    const AmountRule costRule { .decimals = 3, .kind = AmountKind::amount };
    const AmountRule rateRule { .decimals = 3, .maximum = 100, .kind = AmountKind::rate };
    OcrLineDraft& d = *m_draft;
    field(QStringLiteral("Quantité"),
        d.quantity = numberEdit(texts.quantity, QStringLiteral("ocrLineQuantity"), quantityRule, fields));
    field(QStringLiteral("Coût HT"),
        d.unitCost = numberEdit(texts.unitCost, QStringLiteral("ocrLineUnitCost"), costRule, fields));
    m_discountField = field(QStringLiteral("Rem %"),
        d.discount = numberEdit(texts.discount, QStringLiteral("ocrLineDiscount"), rateRule, fields));
    m_total = new QLabel(fields);
    m_total->setObjectName(QStringLiteral("ocrLineTotal"));
    m_total->setMinimumWidth(kFieldWidth + 16);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_total->setLayoutDirection(Qt::LeftToRight);
    field(QStringLiteral("Total HT"), m_total);
    field(QStringLiteral("TVA %"),
        d.vat = numberEdit(texts.vat, QStringLiteral("ocrLineVat"), rateRule, fields));
    field(QStringLiteral("FODEC %"),
        d.fodec = numberEdit(texts.fodec, QStringLiteral("ocrLineFodec"), rateRule, fields));
    for (QLineEdit* edit : { d.quantity, d.unitCost, d.discount, d.vat, d.fodec })
        connect(edit, &QLineEdit::textChanged, this, [this] { m_onEdited(); });
    // A discount cleared while typing stays until the field is left.
    d.discount->installEventFilter(this);
    column->addWidget(fields);

    buildConcerns();
    if (m_concerns)
        column->addWidget(m_concerns);
    refresh();
}

OcrLineCard::~OcrLineCard() = default;

void OcrLineCard::buildConcerns()
{
    const QList<Concern> concerns = lineConcerns(m_draft->review);
    if (concerns.isEmpty())
        return;
    const QColor tint = anyBlocking(concerns) ? colorOf(Severity::serious) : colorOf(Severity::warning);
    auto* banner = new QFrame(this);
    banner->setObjectName(QStringLiteral("ocrConcerns"));
    banner->setStyleSheet(
        QStringLiteral("QFrame#ocrConcerns { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(argbName(tint, 0.08), argbName(tint, 0.4)));
    banner->setProperty("tint", tint);
    auto* column = new QVBoxLayout(banner);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);
    for (qsizetype i = 0; i < concerns.size(); ++i) {
        const Concern& concern = concerns.at(i);
        if (i > 0) {
            auto* divider = new QFrame(banner);
            divider->setFrameShape(QFrame::HLine);
            divider->setStyleSheet(QStringLiteral("color: %1;").arg(argbName(tint, 0.3)));
            column->addWidget(divider);
        }
        const QColor color = colorOf(concern.severity);
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(smallIcon(severityIcon(concern.severity), color, 16, banner), 0, Qt::AlignTop);
        auto* title = new QLabel(concern.text, banner);
        title->setObjectName(QStringLiteral("ocrConcernText"));
        title->setWordWrap(true);
        title->setStyleSheet(
            QStringLiteral("color: %1; font-weight: %2;")
                .arg(color.name(), concern.isBlock() ? QStringLiteral("bold") : QStringLiteral("600")));
        row->addWidget(title, 1);
        column->addLayout(row);
        if (concern.isBlock()) {
            auto* details = new QWidget(banner);
            auto* flow = new FlowLayout(details, 14);
            flow->setContentsMargins(22, 0, 0, 0);
            for (const QString& text : concern.details) {
                auto* detail = new QLabel(text, details);
                detail->setObjectName(QStringLiteral("ocrConcernDetail"));
                detail->setStyleSheet(QStringLiteral("font-weight: 600;"));
                flow->addWidget(detail);
            }
            column->addWidget(details);
        }
    }
    m_concerns = banner;
}

QString OcrLineCard::articleText() const { return m_article->text(); }
QString OcrLineCard::totalText() const { return m_total->text(); }
bool OcrLineCard::discountShown() const { return !m_discountField->isHidden(); }
bool OcrLineCard::articleRequiredShown() const { return !m_required->isHidden(); }
QColor OcrLineCard::frameColor() const { return m_frame; }

QStringList OcrLineCard::concernTexts() const
{
    QStringList out;
    if (!m_concerns)
        return out;
    for (QLabel* label : m_concerns->findChildren<QLabel*>())
        if (label->objectName() == u"ocrConcernText" || label->objectName() == u"ocrConcernDetail")
            out << label->text();
    return out;
}

QStringList OcrLineCard::hintTexts() const
{
    QStringList out;
    if (m_hint)
        for (QLabel* label : m_hint->findChildren<QLabel*>(QStringLiteral("ocrHintText")))
            out << label->text();
    return out;
}

bool OcrLineCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_draft->discount && event->type() == QEvent::FocusOut)
        refresh();
    return QFrame::eventFilter(watched, event);
}

void OcrLineCard::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void OcrLineCard::refresh()
{
    const OcrLineDraft& d = *m_draft;
    // The article row changes only with a pick: drawn again only then, not at every keystroke.
    const std::optional<qint64> shown = d.article ? std::optional(d.article->id.value_or(-1)) : std::nullopt;
    if (!m_articleDrawn || shown != m_articleShown) {
        m_articleDrawn = true;
        m_articleShown = shown;
        if (d.article) {
            QStringList parts;
            if (!d.article->reference.trimmed().isEmpty())
                parts << d.article->reference.trimmed();
            if (!d.article->name.trimmed().isEmpty())
                parts << d.article->name.trimmed();
            m_article->setText(parts.join(QStringLiteral(" - ")));
            m_article->setStyleSheet(QStringLiteral("font-weight: bold;"));
            m_articleIcon->setPixmap(
                AppIcons::icon(AppIcon::check, AppTheme::colors().success).pixmap(18, 18));
        } else {
            m_article->setText(QStringLiteral("Choisir un produit…"));
            m_article->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::colors().mutedText.name()));
            m_articleIcon->setPixmap(
                AppIcons::icon(AppIcon::search, AppTheme::colors().mutedText).pixmap(18, 18));
        }
    }
    m_required->setVisible(!d.article);
    m_total->setText(fixedDecimals(ReceiptMath::r3(d.lineHt()), 3));
    m_discountField->setVisible(OcrLineDraft::parse(d.discount) != 0 || d.discount->hasFocus());
    for (QLineEdit* edit : { d.quantity, d.unitCost, d.discount, d.vat, d.fodec })
        edit->setEnabled(!m_busy);
    m_articleRow->setEnabled(!m_busy);
    m_remove->setEnabled(!m_busy);

    const Frame frame = frameOf(frameKindOf(d.mapped(), d.review));
    m_frame = frame.color;
    // Restyled only when the frame changes: every keystroke comes here.
    const QString style
        = QStringLiteral("QFrame#ocrLineCard { background: %1; border: %2px solid %3; border-radius: 10px; }")
              .arg(AppTheme::colors().surface.name(), QString::number(frame.width),
                  argbName(frame.color, frame.color.alphaF()));
    if (style != styleSheet())
        setStyleSheet(style);
}

// ---------------------------------------------------------------------------------------------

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
    m_status->setStyleSheet(
        QStringLiteral("QLabel { border: 1px solid %1; border-radius: 8px; padding: 1px 8px;"
                       " font-size: 11px; font-weight: 600; }")
            .arg(AppTheme::colors().divider.name()));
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
    m_reviewBanner->setStyleSheet(QStringLiteral(
        "QFrame#ocrReviewBanner { background: %1; border: 1px solid %2; border-radius: 10px; }")
                                      .arg(argbName(orange, 0.08), argbName(orange, 0.6)));
    auto* bannerRow = new QHBoxLayout(m_reviewBanner);
    bannerRow->setContentsMargins(12, 10, 12, 10);
    bannerRow->addWidget(smallIcon(AppIcon::warning, orange, 20, m_reviewBanner), 0, Qt::AlignTop);
    auto* bannerText
        = new QLabel(QStringLiteral("À REVOIR — extraction OCR peu fiable. Vérifiez attentivement les "
                                    "lignes et les totaux."),
            m_reviewBanner);
    bannerText->setWordWrap(true);
    bannerText->setStyleSheet(QStringLiteral("font-weight: bold;"));
    bannerRow->addWidget(bannerText, 1);
    content->addWidget(m_reviewBanner);

    content->addWidget(buildOcrCard());

    QWidget* totals
        = ocrCardFrame(QStringLiteral("ocrTotalsCard"), body, argbName(AppTheme::colors().primary, 0.05));
    auto* totalsColumn = new QVBoxLayout(totals);
    totalsColumn->setContentsMargins(14, 12, 14, 12);
    totalsColumn->setSpacing(6);
    auto* totalsTitle = new QLabel(QStringLiteral("Totaux BE (calculés backend)"), totals);
    totalsTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    totalsColumn->addWidget(totalsTitle);
    m_totals[0] = valueRow(totalsColumn, QStringLiteral("Total HT"), {}, totals);
    m_totals[1] = valueRow(totalsColumn, QStringLiteral("TVA"), {}, totals);
    m_totals[2] = valueRow(totalsColumn, QStringLiteral("Total TTC"), {}, totals);
    m_totals[3] = valueRow(totalsColumn, QStringLiteral("Net à payer"), {}, totals);
    for (QLabel* total : m_totals)
        total->setObjectName(
            total->objectName().replace(QLatin1String("ocrValue_"), QLatin1String("ocrTotal_")));
    m_totalsNote = new QLabel(QStringLiteral("Totaux mis à jour après enregistrement."), totals);
    m_totalsNote->setStyleSheet(
        QStringLiteral("color: %1; font-size: 11px;").arg(AppTheme::colors().textSecondary.name()));
    totalsColumn->addWidget(m_totalsNote);
    content->addWidget(totals);

    auto* linesHeader = new QHBoxLayout;
    m_linesTitle = new QLabel(body);
    m_linesTitle->setObjectName(QStringLiteral("ocrLinesTitle"));
    m_linesTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    linesHeader->addWidget(m_linesTitle, 1);
    auto* add = new QPushButton(AppIcons::icon(AppIcon::add), QStringLiteral("Ligne"), body);
    add->setObjectName(QStringLiteral("ocrAddLine"));
    add->setProperty("variant", QStringLiteral("text"));
    connect(add, &QPushButton::clicked, this, [this] { addLine(); });
    m_addLine = add;
    linesHeader->addWidget(add);
    content->addLayout(linesHeader);
    m_lines = new QVBoxLayout;
    m_lines->setSpacing(10);
    content->addLayout(m_lines);
    content->addStretch(1);

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("ocrBottomBar"));
    bottom->setStyleSheet(QStringLiteral("QFrame#ocrBottomBar { background: %1; border-top: 1px solid %2; }")
                              .arg(AppTheme::colors().surface.name(), AppTheme::colors().divider.name()));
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

    const QList<OcrLine>& ocrLines = m_params.result.ocr.lines;
    for (qsizetype i = 0; i < ocrLines.size(); ++i) {
        const OcrLineReview review = m_params.result.review.lineAt(i);
        auto draft = std::make_unique<OcrLineDraft>();
        draft->description = ocrLines.at(i).description;
        draft->review = review;
        addCard(std::move(draft), textsFromOcr(ocrLines.at(i), review));
    }
    if (ocrLines.isEmpty())
        addLine();
    refresh();
}

OcrReceiptOrderEditPage::~OcrReceiptOrderEditPage() = default;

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
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    title->setWordWrap(true);
    head->addWidget(title, 1);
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
        return QString(fixedDecimals(*value, 3) + u' ' + ocr.currency.value_or(QString())).trimmed();
    };
    const auto text = [](const std::optional<QString>& value) {
        return value && !value->trimmed().isEmpty() ? *value : QStringLiteral("—");
    };
    valueRow(column, QStringLiteral("Fournisseur"), text(ocr.supplier), box);
    valueRow(column, QStringLiteral("N° facture"), text(ocr.invoiceNumber), box);
    valueRow(column, QStringLiteral("Date facture"), text(ocr.invoiceDate), box);
    valueRow(column, QStringLiteral("Total HT"), amount(ocr.amountHt), box);
    if (const std::optional<Concern> hint = reviewHint(review.totalHt, ReviewKind::totalHt))
        column->addWidget(hintRow(*hint, 2, box));
    valueRow(column, QStringLiteral("TVA"), amount(ocr.amountVat), box);
    valueRow(column, QStringLiteral("Total TTC"), amount(ocr.amountTtc), box);
    if (const std::optional<Concern> hint = reviewHint(review.totalTtc, ReviewKind::totalTtc))
        column->addWidget(hintRow(*hint, 2, box));
    if (ocr.coherent)
        valueRow(column, QStringLiteral("Cohérent"),
            *ocr.coherent ? QStringLiteral("Oui") : QStringLiteral("Non"), box);
    if (!review.stampAmount.detectedValue && review.stampAmount.existingValue)
        valueRow(
            column, QStringLiteral("Timbre ERP"), fixedDecimals(*review.stampAmount.existingValue, 3), box);
    return box;
}

OcrLineDraft& OcrReceiptOrderEditPage::line(int index) { return m_cards.at(index)->draft(); }

bool OcrReceiptOrderEditPage::isDraft() const
{
    return m_achat.status.value_or(QStringLiteral("DRAFT")).toUpper() == u"DRAFT";
}

bool OcrReceiptOrderEditPage::allLinesMapped() const
{
    return !m_cards.isEmpty() && std::all_of(m_cards.cbegin(), m_cards.cend(), [](const OcrLineCard* c) {
        return c->draft().mapped();
    });
}

void OcrReceiptOrderEditPage::addCard(std::unique_ptr<OcrLineDraft> draft, const LineTexts& texts)
{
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
                    self->removeLine(i);
                    return;
                }
        },
        [self] {
            if (self)
                self->refresh();
        },
        this);
    m_cards.append(lineCard);
    m_lines->addWidget(lineCard);
}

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
    draft->fodec->setText(fixedDecimals(article.fodec * 100, 2));
    for (OcrLineCard* c : std::as_const(m_cards))
        c->refresh();
    refresh();
}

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
    if (!found.isEmpty() || !articles)
        co_return found;
    QCoro::Task<QList<Article>> suggesting = articles->matchSuggestions(query);
    co_return co_await suggesting;
}

void OcrReceiptOrderEditPage::pickProduct(int index)
{
    if (isBusy() || index < 0 || index >= m_cards.size() || m_pick)
        return;
    OcrLineDraft* draft = &m_cards.at(index)->draft();
    QPointer<OcrReceiptOrderEditPage> self = this;
    QPointer<OcrLineCard> lineCard = m_cards.at(index);
    auto* sheet = new QuickAddPick(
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
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_pick = sheet;
    sheet->open();
}

Achat OcrReceiptOrderEditPage::buildAchat() const
{
    Achat achat;
    achat.id = m_achat.id;
    achat.numberBE = m_achat.numberBE;
    achat.invoiceNumber = m_achat.invoiceNumber;
    achat.orderDate = m_achat.orderDate;
    achat.stampAmount = m_achat.stampAmount;
    achat.needsReview = m_achat.needsReview;
    achat.applyStamp = m_achat.applyStamp.value_or(true);
    // The user's choices, not the reading's.
    achat.supplierId = m_params.supplierId;
    achat.warehouseId = m_params.warehouseId;
    achat.status = QStringLiteral("DRAFT");
    achat.totalAmount = 0;
    for (int i = 0; i < m_cards.size(); ++i) {
        const OcrLineDraft& d = m_cards.at(i)->draft();
        ReceiptOrderLine line;
        line.lineIndex = i + 1;
        line.productId = d.article ? d.article->id.value_or(0) : 0;
        line.product = d.article;
        line.quantity = OcrLineDraft::parse(d.quantity);
        line.numberPiece = 0;
        line.grossPurchasePriceHt = OcrLineDraft::parse(d.unitCost);
        line.unitCostHt = line.grossPurchasePriceHt;
        line.discountRate = OcrLineDraft::parse(d.discount) / 100;
        line.discountAmountHt = 0;
        line.tvaRate = OcrLineDraft::parse(d.vat) / 100;
        line.fodecRate = OcrLineDraft::parse(d.fodec) / 100;
        achat.orderDetails.append(line);
    }
    return achat;
}

QCoro::Task<bool> OcrReceiptOrderEditPage::persist()
{
    QPointer<OcrReceiptOrderEditPage> self = this;
    QPointer<AchatController> controller = m_container.notifier(achatControllerProvider);
    const Achat body = buildAchat();
    Achat saved;
    if (!m_achat.id) {
        const std::shared_ptr<GetAchatsUseCase> useCase = controller->useCase();
        QCoro::Task<WriteResult<Achat>> creating = writeOnce(
            m_createIntent, [useCase, body](IdempotencyKey key) { return useCase->add(body, key); },
            [useCase, body]() { return receipt_order_writes::findDraft(useCase, body); });
        const WriteResult<Achat> created = co_await creating;
        if (!created.isSaved() || !created.record)
            std::rethrow_exception(created.failure);
        saved = *created.record;
    } else {
        QCoro::Task<Achat> replacing = controller->update(*m_achat.id, body);
        saved = co_await replacing;
    }
    if (!self)
        co_return false;
    m_achat = saved;
    m_persisted = true;
    m_attachmentFailed = false;
    refreshHeader();
    QCoro::Task<> attaching = attachSourceFileIfNeeded();
    co_await attaching;
    co_return static_cast<bool>(self);
}

QCoro::Task<> OcrReceiptOrderEditPage::attachSourceFileIfNeeded()
{
    if (!m_params.sourceFile || !m_achat.id || m_attachmentId)
        co_return;
    QPointer<OcrReceiptOrderEditPage> self = this;
    QCoro::Task<WriteResult<Attachment>> uploading
        = supplier_invoice_upload::attach(m_container.read(attachmentRemoteDatasourceProvider),
            m_attachIntent, *m_achat.id, *m_params.sourceFile);
    const WriteResult<Attachment> attached = co_await uploading;
    if (!self)
        co_return;
    if (attached.isSaved() && attached.record) {
        m_attachmentId = attached.record->id;
        co_return;
    }
    // The receipt order is saved; the next save tries the file again (under the same key while
    // the upload's outcome is unknown).
    m_attachmentFailed = true;
    SnackbarUtil::showError(
        this, QStringLiteral("Le BE a été enregistré, mais le document n'a pas pu être sauvegardé."));
}

void OcrReceiptOrderEditPage::onSave()
{
    if (isBusy() || m_editorOpened)
        return;
    if (!allLinesMapped()) {
        SnackbarUtil::showError(
            this, QStringLiteral("Mappez chaque ligne à un produit avant d'enregistrer."));
        return;
    }
    startTask(this, saveNow(), [] {});
}

QCoro::Task<> OcrReceiptOrderEditPage::saveNow()
{
    QPointer<OcrReceiptOrderEditPage> self = this;
    m_saving = true;
    refresh();
    std::exception_ptr failure;
    try {
        QCoro::Task<bool> saving = persist();
        const bool done = co_await saving;
        if (done && self) {
            if (m_params.onSaved)
                m_params.onSaved();
            if (!m_attachmentFailed)
                SnackbarUtil::showSuccess(this, QStringLiteral("Bon d'entrée enregistré."));
        }
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure && self) {
        QCoro::Task<> settling = settleFailure(failure);
        co_await settling;
    }
    if (!self)
        co_return;
    m_saving = false;
    refresh();
}

void OcrReceiptOrderEditPage::onContinueToDetail()
{
    if (isBusy())
        return;
    if (!allLinesMapped()) {
        SnackbarUtil::showError(this, QStringLiteral("Mappez chaque ligne à un produit avant de continuer."));
        return;
    }
    startTask(this, continueNow(), [] {});
}

QCoro::Task<> OcrReceiptOrderEditPage::continueNow()
{
    QPointer<OcrReceiptOrderEditPage> self = this;
    m_continuing = true;
    refresh();
    std::exception_ptr failure;
    try {
        // Back from the editor, the editor's lines are the truth: this page does not send its own.
        bool saved = m_editorOpened;
        if (!saved) {
            QCoro::Task<bool> saving = persist();
            saved = co_await saving;
        }
        if (saved && self) {
            if (!m_achat.id) {
                SnackbarUtil::showError(
                    this, QStringLiteral("Identifiant du BE introuvable après enregistrement."));
            } else if (Navigator* navigator = Navigator::of(this)) {
                ReceiptOrderDetailPageParams params;
                params.id = m_achat.id;
                params.onSaved = m_params.onSaved;
                params.correctionFromValidated = false;
                params.popToFirstAfterValidation = true;
                auto editor = std::make_unique<ReceiptOrderDetailPage>(m_container, std::move(params));
                QWidget* shown = editor.get();
                m_editorOpened = true;
                navigator->push(std::move(editor));
                QCoro::Task<> closing = untilPopped(navigator, shown);
                co_await closing;
                if (self) {
                    QCoro::Task<> reading = reloadAfterEditor();
                    co_await reading;
                }
            }
        }
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure && self) {
        QCoro::Task<> settling = settleFailure(failure);
        co_await settling;
    }
    if (!self)
        co_return;
    m_continuing = false;
    refresh();
}

QCoro::Task<> OcrReceiptOrderEditPage::reloadAfterEditor()
{
    if (!m_achat.id)
        co_return;
    QPointer<OcrReceiptOrderEditPage> self = this;
    QPointer<AchatController> controller = m_container.notifier(achatControllerProvider);
    QCoro::Task<Achat> reading = controller->findById(*m_achat.id);
    Achat fresh = co_await reading;
    if (!self)
        co_return;
    m_achat = std::move(fresh);
    refreshHeader();
}

QCoro::Task<> OcrReceiptOrderEditPage::settleFailure(std::exception_ptr error)
{
    if (!ReturnPage::answerLost(error)) {
        SnackbarUtil::showException(this, error);
        co_return;
    }
    if (!m_achat.id) {
        // Its creation's key waits: saving again gives back the BE if the server made it.
        SnackbarUtil::showError(this, writeFailureWords(error, QStringLiteral("Le BE n'est pas confirmé")));
        co_return;
    }
    // A replacement is settled by what the server holds now; the typed lines stay.
    SnackbarUtil::showException(this, error);
    try {
        QCoro::Task<> reading = reloadAfterEditor();
        co_await reading;
    } catch (const std::exception&) {
        // Still no answer: the next save replaces the order with the same lines.
    }
}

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
    m_totalsNote->setVisible(!m_persisted);
}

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
    m_save->setEnabled(mapped && !busy && !m_editorOpened);
    m_continue->setBusy(m_continuing);
    m_continue->setEnabled(isDraft() && mapped && !busy);
}

} // namespace zantiro

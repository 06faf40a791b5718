/*
 * Builds the card on which the user corrects one scanned invoice line, and keeps its display in
 * step with the draft. The constructor lays out the article row, the number fields and the
 * concerns once, and stores the fields in the draft, whose calculations read their text directly.
 * Typing only calls onEdited: the card does not redraw itself, so its owner must answer with
 * refresh(). That method is where the total, the visible parts, the enabled state and the frame
 * colour are brought up to date, and it can be called at every keystroke.
 */
#include "features/purchase/presentation/pages/receipt_order/ocr/ocr_line_card.h"

#include "common/money/decimal_money.h"
#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/money/receipt_math.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/labelled_field.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/purchase/presentation/pages/receipt_order/ocr/ocr_review_parts.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include <utility>

namespace zantiro {

using namespace OcrReviewRules;
using namespace ocr_parts;

namespace {

// Shared by the five number fields; the total's label is given 16 pixels more as its minimum.
constexpr int kFieldWidth = 92;
// The card's frame: one pixel (a style sheet's border drew the review's 1.2 as one too).
constexpr int kFrameWidth = 1;
constexpr qreal kFrameRadius = 10;

QLineEdit* numberEdit(const QString& text, const QString& name, AmountRule rule, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFixedWidth(kFieldWidth);
    // Only a hint to on-screen keyboards, which filters nothing; the limits on what is typed come
    // from the attached rule.
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    AmountInput::attach(edit, rule);
    return edit;
}

} // namespace

// A null field also counts as 0, so a draft whose fields are not built yet gives totals of 0
// instead of crashing.
double OcrLineDraft::parse(const QLineEdit* field) { return field ? parseAmount(field->text()) : 0; }

// Takes the discount off the unit price in decimal arithmetic and turns to double only at the end.
// A cost of 12.5 with a discount of 10 gives 12.5 × 0.9 = 11.25.
double OcrLineDraft::unitCostNet() const
{
    return Money::of(Decimal::of(parse(unitCost)) * Decimal::percent(parse(discount)).oneMinus()).toDouble();
}

// Multiplies the net unit cost, not the gross one: 11.25 for a quantity of 4 gives 45. VAT and
// FODEC play no part in it.
double OcrLineDraft::lineHt() const { return moneyTimes(unitCostNet(), parse(quantity)); }

// Takes ownership of the draft and fills in its field pointers. The callbacks for picking and
// removing only tell the owner; the card neither changes its article nor removes itself.
OcrLineCard::OcrLineCard(std::unique_ptr<OcrLineDraft> draft, const LineTexts& texts,
    std::function<void()> onPick, std::function<void()> onRemove, std::function<void()> onEdited,
    QWidget* parent)
    : QFrame(parent)
    , m_draft(std::move(draft))
    , m_onEdited(std::move(onEdited))
{
    setObjectName(QStringLiteral("ocrLineCard"));
    // Inside the frame's pixel, which paintEvent draws in the colour of the review's verdict.
    setContentsMargins(kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* tap = new TapArea(std::move(onPick), this);
    tap->setObjectName(QStringLiteral("ocrLineArticle"));
    // Lets the keyboard reach the article row with Tab, as well as a click.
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
    // Always built, unlike the hint below, because refresh() shows or hides it as an article is
    // missing or chosen.
    m_required = new QLabel(QStringLiteral("Produit requis"), tap);
    m_required->setObjectName(QStringLiteral("ocrLineRequired"));
    setRole(m_required, Role::caption);
    setTone(m_required, Tone::danger);
    articleColumn->addWidget(m_required);
    // The hint and the concerns are built once from the review the draft holds now. refresh() does
    // not rebuild them, so a different review needs a new card.
    if (const std::optional<Concern> hint = productHint(m_draft->review)) {
        m_hint = hintRow(*hint, 0, tap);
        m_hint->setObjectName(QStringLiteral("ocrLineProductHint"));
        articleColumn->addWidget(m_hint);
    }
    const QString description = m_draft->description.value_or(QString()).trimmed();
    if (!description.isEmpty()) {
        auto* ocr = new ElidedLabel(QStringLiteral("OCR : ") + description, tap);
        ocr->setObjectName(QStringLiteral("ocrLineDescription"));
        // The label cuts a long description short, so the tooltip carries the whole text.
        ocr->setToolTip(description);
        // A painted label: the caption's size and slate, in italics.
        ocr->setTextStyle(AppTheme::sizes().captionPx, QFont::Normal);
        ocr->setColor(AppTheme::colors().slate);
        // Starts from the font the label has after setTextStyle(), so that adding italics keeps
        // its size.
        QFont italic = ocr->font();
        italic.setItalic(true);
        ocr->setFont(italic);
        articleColumn->addWidget(ocr);
    }
    top->addWidget(tap, 1);
    auto* remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("ocrLineRemove"));
    remove->setIcon(AppIcons::icon(AppIcon::remove, AppTheme::toneColor(Tone::danger)));
    remove->setToolTip(QStringLiteral("Supprimer la ligne"));
    // The button shows only an icon, so a screen reader needs this name.
    remove->setAccessibleName(remove->toolTip());
    remove->setAutoRaise(true);
    connect(remove, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] { onRemove(); });
    m_remove = remove;
    top->addWidget(remove, 0, Qt::AlignTop);
    column->addLayout(top);

    auto* fields = new QWidget(this);
    auto* flow = new FlowLayout(fields, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    // Returns the wrapper holding both caption and field, so that hiding it hides the two
    // together, as refresh() does for the discount.
    const auto field = [fields, flow](const QString& caption, QWidget* edit) {
        QWidget* labelled = labelledField(caption, edit, fields);
        flow->addWidget(labelled);
        return labelled;
    };
    const AmountRule quantityRule { .decimals = 3, .kind = AmountKind::quantity };
    const AmountRule costRule { .decimals = 3, .kind = AmountKind::amount };
    // The maximum of 100 matters for the discount: at 100 the factor in unitCostNet() is 0, and
    // anything above would make the cost negative.
    const AmountRule rateRule { .decimals = 3, .maximum = 100, .kind = AmountKind::rate };
    OcrLineDraft& d = *m_draft;
    // The assignment inside the call stores the new field in the draft and passes it to the layout
    // in one step; the fields below do the same.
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
    setRole(m_total, Role::figure);
    // Keeps the figure on the right, since Qt mirrors AlignRight in a right-to-left layout.
    m_total->setLayoutDirection(Qt::LeftToRight);
    field(QStringLiteral("Total HT"), m_total);
    field(QStringLiteral("TVA %"),
        d.vat = numberEdit(texts.vat, QStringLiteral("ocrLineVat"), rateRule, fields));
    field(QStringLiteral("FODEC %"),
        d.fodec = numberEdit(texts.fodec, QStringLiteral("ocrLineFodec"), rateRule, fields));
    // Connected after the initial texts are in place, so building the card does not report an
    // edit.
    for (QLineEdit* edit : { d.quantity, d.unitCost, d.discount, d.vat, d.fodec })
        connect(edit, &QLineEdit::textChanged, this, [this] { m_onEdited(); });
    // A discount cleared while typing stays until the field is left.
    d.discount->installEventFilter(this);
    column->addWidget(fields);

    buildConcerns();
    if (m_concerns)
        column->addWidget(m_concerns);
    // Must come last: it uses the labels, fields and buttons created above without testing them
    // for null.
    refresh();
}

OcrLineCard::~OcrLineCard() = default;

// Leaves m_concerns null when the review raises nothing, and the constructor then adds no banner.
// A single blocking concern gives the whole banner the danger tone.
void OcrLineCard::buildConcerns()
{
    const QList<Concern> concerns = lineConcerns(m_draft->review);
    if (concerns.isEmpty())
        return;
    const bool blocking = anyBlocking(concerns);
    auto* banner = new QFrame(this);
    banner->setObjectName(QStringLiteral("ocrConcerns"));
    setRole(banner, Role::notice);
    setTone(banner, blocking ? Tone::danger : Tone::warning);
    auto* column = new QVBoxLayout(banner);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);
    for (qsizetype i = 0; i < concerns.size(); ++i) {
        const Concern& concern = concerns.at(i);
        // The divider goes between concerns only: three concerns get two dividers.
        if (i > 0) {
            column->addWidget(kit::divider(banner));
        }
        const QColor color = colorOf(concern.severity);
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(smallIcon(severityIcon(concern.severity), color, 16, banner), 0, Qt::AlignTop);
        auto* title = new QLabel(concern.text, banner);
        title->setObjectName(QStringLiteral("ocrConcernText"));
        title->setWordWrap(true);
        // Weight and colour are chosen separately: the weight by whether the concern blocks, the
        // colour by its severity.
        setRole(title, concern.isBlock() ? Role::strong : Role::emphasis);
        setTone(title, concern.severity == Severity::serious ? Tone::danger : Tone::warning);
        row->addWidget(title, 1);
        column->addLayout(row);
        if (concern.isBlock()) {
            auto* details = new QWidget(banner);
            auto* flow = new FlowLayout(details, 14);
            // The left margin is the icon's 16 pixels plus the row's spacing of 6, which puts the
            // details under the title's text.
            flow->setContentsMargins(22, 0, 0, 0);
            for (const QString& text : concern.details) {
                auto* detail = new QLabel(text, details);
                detail->setObjectName(QStringLiteral("ocrConcernDetail"));
                setRole(detail, Role::emphasis);
                flow->addWidget(detail);
            }
            column->addWidget(details);
        }
    }
    m_concerns = banner;
}

QString OcrLineCard::articleText() const { return m_article->text(); }
QString OcrLineCard::totalText() const { return m_total->text(); }
// isHidden() reports what refresh() last set even while the card is off screen, where isVisible()
// would be false in either case.
bool OcrLineCard::discountShown() const { return !m_discountField->isHidden(); }
bool OcrLineCard::articleRequiredShown() const { return !m_required->isHidden(); }
QColor OcrLineCard::frameColor() const { return m_frame; }

void OcrLineCard::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_frame, kFrameWidth));
    painter.setBrush(AppTheme::colors().surface);
    // The pen is centred on the path, so the half-pixel inset keeps the whole line inside the
    // widget: at a width of 200 the path runs from 0.5 to 199.5 and the line covers 0 to 200.
    const QRectF edge = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(edge, kFrameRadius, kFrameRadius);
}

QStringList OcrLineCard::concernTexts() const
{
    QStringList out;
    if (!m_concerns)
        return out;
    // Labels are picked by the object names given in buildConcerns(), which leaves out the icons.
    // Renaming them there would empty this list.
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
    // By the time this event arrives the field no longer has the focus, so refresh() can hide an
    // empty discount. The event is passed on and the field still handles it.
    if (watched == m_draft->discount && event->type() == QEvent::FocusOut)
        refresh();
    return QFrame::eventFilter(watched, event);
}

// Goes through refresh(), which sets the enabled state from m_busy, so a later refresh cannot
// unlock the card too early.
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
    // The flag forces the first drawing: with no article, the new value and m_articleShown are
    // both empty and would compare equal. An article without an id counts as -1, which keeps it
    // distinct from no article.
    if (!m_articleDrawn || shown != m_articleShown) {
        m_articleDrawn = true;
        m_articleShown = shown;
        if (d.article) {
            // Blank parts are left out so no stray dash appears: "A12" and "Vis" give "A12 - Vis",
            // while a name alone gives "Vis".
            QStringList parts;
            if (!d.article->reference.trimmed().isEmpty())
                parts << d.article->reference.trimmed();
            if (!d.article->name.trimmed().isEmpty())
                parts << d.article->name.trimmed();
            m_article->setText(parts.join(QStringLiteral(" - ")));
            setRole(m_article, Role::strong);
            m_articleIcon->setPixmap(
                AppIcons::icon(AppIcon::check, AppTheme::colors().success).pixmap(18, 18));
        } else {
            m_article->setText(QStringLiteral("Choisir un produit…"));
            setRole(m_article, Role::muted);
            m_articleIcon->setPixmap(
                AppIcons::icon(AppIcon::search, AppTheme::colors().mutedText).pixmap(18, 18));
        }
    }
    m_required->setVisible(!d.article);
    m_total->setText(fixedDecimals(ReceiptMath::r3(d.lineHt()), 3));
    // The focus test keeps the field in place while 5 is deleted to type 7; without it the field
    // would vanish at the empty step.
    m_discountField->setVisible(OcrLineDraft::parse(d.discount) != 0 || d.discount->hasFocus());
    for (QLineEdit* edit : { d.quantity, d.unitCost, d.discount, d.vat, d.fodec })
        edit->setEnabled(!m_busy);
    m_articleRow->setEnabled(!m_busy);
    m_remove->setEnabled(!m_busy);

    const Frame frame = frameOf(frameKindOf(d.mapped(), d.review));
    // Painted again only when the frame changes: every keystroke comes here.
    if (frame.color != m_frame) {
        m_frame = frame.color;
        update();
    }
}

} // namespace zantiro

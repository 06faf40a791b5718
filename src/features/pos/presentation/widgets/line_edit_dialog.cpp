/*
 * Builds the form for one cart line, or for the cart discount, and runs it as a modal dialog that
 * a coroutine waits on. Text typed in a field reaches that field's change slot, which updates the
 * working values m_q, m_p, m_pu, m_d and m_t; setAllFromState() then writes them back to the
 * fields without the focus. While it writes, m_syncing makes the slots ignore the texts. submit()
 * checks the working values, stores m_result and only then accepts the frame, because ask() copies
 * the result as the frame finishes.
 */
#include "features/pos/presentation/widgets/line_edit_dialog.h"

#include "common/money/sale_line_math.h"
#include "common/widgets/amount_input.h"
#include "core/network/completion.h"
#include "core/theme/app_theme.h"
#include "features/pos/presentation/widgets/pos_responsive_dialog_surface.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace zantiro {

namespace {

// Slack for comparing amounts held as doubles: far below the third decimal they are rounded to, so
// it absorbs representation error and no real difference.
constexpr double kTolerance = 0.000000001;

// Rounds by way of decimal text, so the value equals what reading that text back would give:
// 2.34567 at 3 decimals becomes "2.346", then 2.346.
double roundTo(double x, int decimals) { return QString::number(x, 'f', decimals).toDouble(); }
double roundTo3(double x) { return roundTo(x, 3); }

// What each field takes; the texts it holds are read back with the same rule.
constexpr AmountRule kMoneyRule { .decimals = 3 };
// The maximum fits an int, the type onPiecesChanged() converts the count to.
constexpr AmountRule kPiecesRule { .decimals = 0, .maximum = 999999, .kind = AmountKind::quantity };

QPushButton* actionButton(const QString& text, const QString& key, bool filled, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(key);
    button->setAutoDefault(false); // Enter belongs to the fields
    button->setCursor(Qt::PointingHandCursor);
    // The theme's filled button, or its text one.
    if (!filled)
        button->setProperty("variant", QStringLiteral("text"));
    return button;
}

} // namespace

QCoro::Task<std::optional<LineEditResult>> LineEditDialog::ask(QWidget* context, LineEditParams params)
{
    // The body has no parent until the surface's constructor calls bodyBuilder. From then on it
    // dies with the frame, so it is watched through a QPointer.
    QPointer<LineEditDialog> body = new LineEditDialog(std::move(params));
    QPushButton* cancel
        = actionButton(QStringLiteral("Annuler"), QStringLiteral("pos-line-edit-cancel"), false, body);
    QPushButton* submit
        = actionButton(QStringLiteral("Appliquer"), QStringLiteral("pos-line-edit-submit"), true, body);
    PosResponsiveDialogSurface::Options options {
        .title = QStringLiteral("Modifier la ligne"),
        .bodyBuilder = [body](QWidget* parent, const PosLayoutSpec&) -> QWidget* {
            body->setParent(parent); // one body in every mode: what was typed stays
            return body;
        },
        .actions = { cancel, submit },
        .expandedMaxWidth = 520,
        .frameKey = QStringLiteral("pos-line-edit-dialog"),
        // Enter commits a field first; a second one applies (keyPressEvent).
        .enterPressesLastAction = false,
        .caretInFirstField = false,
    };
    // The constructor lays itself out and so calls bodyBuilder at once: body is already inside the
    // panel when m_frame is set below.
    auto* frame = new PosResponsiveDialogSurface(std::move(options), context);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    body->m_frame = frame;
    QObject::connect(cancel, &QPushButton::clicked, frame, &QDialog::reject);
    QObject::connect(submit, &QPushButton::clicked, body, &LineEditDialog::submit);

    // Shared with the signal handlers, because the frame deletes itself on closing and the
    // coroutine may resume after frame and body are gone.
    const auto done = std::make_shared<Completion>();
    const auto result = std::make_shared<std::optional<LineEditResult>>();
    // The body still exists when finished is emitted. After a cancel its result is still empty, so
    // the caller gets nullopt.
    QObject::connect(frame, &QDialog::finished, frame, [done, result, body] {
        if (body)
            *result = body->result();
        done->complete();
    });
    // A frame destroyed along with its window may not emit finished; without this the coroutine
    // would wait forever. On an ordinary close complete() is called a second time from here.
    QObject::connect(frame, &QObject::destroyed, [done] { done->complete(); });
    frame->open();
    body->setFocus(); // no field takes the focus at opening
    co_await done->wait();
    co_return *result;
}

// The order of steps counts: the working values come first, then the rules, then the fields that
// use those rules, and the slots are connected last.
LineEditDialog::LineEditDialog(LineEditParams params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pos-line-edit-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus); // takes the focus a field gives up on Enter
    auto* fields = new QWidget(scroll);
    // addField() reads m_fields and expects its layout to be the column, so both must be in place
    // before the first field is added.
    m_fields = fields;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(10);
    scroll->setWidget(fields);
    outer->addWidget(scroll);

    // Opening: the working values from the parameters, the amount made to agree with them.
    const bool discountOnly = m_params.discountOnly;
    m_q = roundTo(m_params.initialQty, m_params.qtyDecimals);
    // Without a pieces field the line counts as one piece, and without a discount field the
    // discount is 0, whatever the parameters hold.
    m_p = m_params.showPieces ? m_params.initialPieces : 1;
    m_pu = roundTo3(m_params.initialUnitPrice);
    m_d = m_params.showDiscount ? roundTo3(m_params.initialDiscount) : 0;
    m_t = roundTo3(m_params.initialTotal);
    if (!discountOnly) {
        // The given total stays if it matches quantity, price and discount; otherwise the computed
        // one replaces it.
        if (std::abs(calcTotal(m_q, m_pu, m_d) - m_t) > kTolerance)
            m_t = roundTo3(calcTotal(m_q, m_pu, m_d));
        // Where the cashier cannot edit the price and tiers apply, the price follows the quantity
        // from the start, and the total has to be worked out again from it.
        if (!m_params.allowUnitPriceEdit && m_params.applyTierPrices) {
            m_pu = roundTo3(line_edit::resolveTierUnitPrice(m_params.tierPrices, m_q, m_pu));
            m_t = roundTo3(calcTotal(m_q, m_pu, m_d));
        }
    }

    // A return line opens with its negative quantity, which the cashier may keep editing.
    m_qtyRule = AmountRule { .decimals = m_params.qtyDecimals,
        .allowNegative = m_params.initialQty < 0,
        .kind = AmountKind::quantity };
    // The cart discount is an amount in dinars up to its cap, a line's a rate up to 100 %.
    m_discountRule = discountOnly ? AmountRule { .decimals = 3, .maximum = discountCap() }
                                  : AmountRule { .decimals = 3, .maximum = 100, .kind = AmountKind::rate };
    // The pointers of fields that are not created stay null; connectField() and setIfNotFocused()
    // skip those.
    if (!discountOnly) {
        m_qty = addField(QStringLiteral("pos-line-edit-qty"), m_params.qtyLabel, m_qtyRule);
        if (m_params.showPieces)
            m_pieces
                = addField(QStringLiteral("pos-line-edit-pieces"), QStringLiteral("Pièces"), kPiecesRule);
        if (m_params.allowUnitPriceEdit)
            m_unit = addField(
                QStringLiteral("pos-line-edit-unit"), QStringLiteral("Prix unitaire TTC"), kMoneyRule);
    }
    if (m_params.showDiscount) {
        m_discount = addField(QStringLiteral("pos-line-edit-discount"),
            discountOnly ? QStringLiteral("Remise (TND)") : QStringLiteral("Remise (%)"), m_discountRule);
    }
    if (!discountOnly) {
        m_total = addField(QStringLiteral("pos-line-edit-total"), QStringLiteral("Montant TTC"), kMoneyRule,
            m_params.allowTotalEdit ? QString() : QStringLiteral("auto"));
        // A total that may not be edited still shows the computed amount, but takes neither focus
        // nor typing.
        m_total->setEnabled(m_params.allowTotalEdit);
    }
    m_error = new QLabel(fields);
    m_error->setObjectName(QStringLiteral("pos-line-edit-error"));
    m_error->setWordWrap(true);
    setTone(m_error, Tone::danger);
    m_error->hide();
    column->addWidget(m_error);
    column->addStretch();

    // Filled before the slots are connected, so that opening the dialog starts no recalculation.
    setAllFromState();
    connectField(m_qty, &LineEditDialog::onQtyChanged);
    connectField(m_pieces, &LineEditDialog::onPiecesChanged);
    connectField(m_unit, &LineEditDialog::onUnitChanged);
    connectField(m_discount, &LineEditDialog::onDiscountChanged);
    connectField(m_total, &LineEditDialog::onTotalChanged);
}

QLineEdit* LineEditDialog::addField(
    const QString& key, const QString& label, const AmountRule& rule, const QString& suffix)
{
    QWidget* fields = m_fields;
    auto* caption = new QLabel(label, fields);
    caption->setObjectName(key + QStringLiteral("-label"));
    setRole(caption, Role::caption);
    setTone(caption, Tone::info);
    auto* row = new QWidget(fields);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* field = new QLineEdit(row);
    field->setObjectName(key);
    AmountInput::attach(field, rule);
    line->addWidget(field, 1);
    if (!suffix.isEmpty()) {
        auto* suffixLabel = new QLabel(suffix, row);
        suffixLabel->setObjectName(key + QStringLiteral("-suffix"));
        line->addWidget(suffixLabel);
    }
    // The cast relies on the constructor having given m_fields a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(fields->layout());
    column->addWidget(caption);
    column->addWidget(row);
    return field;
}

void LineEditDialog::connectField(QLineEdit* field, void (LineEditDialog::*onChanged)(const QString&))
{
    if (!field)
        return;
    // textChanged also fires when the code itself sets a text, which is why the slots look at
    // m_syncing first.
    connect(field, &QLineEdit::textChanged, this, onChanged);
    // Enter: the field's text counts once more, the focus leaves it and every field is rewritten.
    connect(field, &QLineEdit::returnPressed, this, [this, field, onChanged] {
        // Set before the focus moves to the dialog: keyPressEvent() would otherwise see no focused
        // field and apply the line on this first Enter.
        m_fieldTookEnter = true;
        (this->*onChanged)(field->text());
        // The focus has to leave before the rewrite, since setIfNotFocused() passes over a focused
        // field. With 3 decimals, a typed "2" then becomes "2.000".
        field->clearFocus();
        setFocus();
        setAllFromState();
    });
}

void LineEditDialog::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries KeypadModifier, so that one is masked out; with Shift,
    // Ctrl or another modifier the key is not treated as Enter here.
    const bool modified = (event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)).toInt() != 0;
    if (!enter || modified) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted here, so the key does not travel on to the frame.
    event->accept();
    // The field's own Enter passes up here once it has committed it (or refused a text it cannot
    // read): that one is done.
    if (std::exchange(m_fieldTookEnter, false) || qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        return;
    submit();
}

double LineEditDialog::calcTotal(double q, double pu, double d) const
{
    // A quantity of zero or below, or a negative price, gives 0. Otherwise the amount is computed
    // in Decimal: 2 at 10.000 less 25 % gives 15.000.
    if (q > 0 && pu >= 0)
        return Money::of(
            lineNet(Decimal::of(q), Decimal::of(pu), Decimal::percent(std::clamp(d, 0.0, 100.0))))
            .toDouble();
    return 0;
}

void LineEditDialog::onQtyChanged(const QString& text)
{
    if (m_syncing)
        return;
    // An empty or unreadable text changes nothing: the last good values stay while the cashier is
    // still typing.
    const std::optional<double> value = readAmount(text, m_qtyRule).value;
    if (!value)
        return;
    // The quantity is raised to the least allowed while the focused field keeps what was typed;
    // quantityBelowLeast() compares the two at submit.
    m_q = std::max(roundTo(*value, m_params.qtyDecimals), m_params.minQty);
    // Resolved after the quantity is settled and before the total, which is computed from both.
    if (!m_params.allowUnitPriceEdit && m_params.applyTierPrices)
        m_pu = roundTo3(line_edit::resolveTierUnitPrice(m_params.tierPrices, m_q, m_pu));
    m_t = roundTo3(calcTotal(m_q, m_pu, m_d));
    setAllFromState();
}

void LineEditDialog::onPiecesChanged(const QString& text)
{
    if (m_syncing || !m_params.showPieces)
        return;
    const std::optional<double> pieces = readAmount(text, kPiecesRule).value;
    // Unlike the other fields, an unreadable text or a zero does not keep the old value but counts
    // as 1. The total does not depend on the pieces.
    m_p = pieces && *pieces > 0 ? int(*pieces) : 1;
    setAllFromState();
}

void LineEditDialog::onUnitChanged(const QString& text)
{
    if (m_syncing || !m_params.allowUnitPriceEdit)
        return;
    const std::optional<double> value = readAmount(text, kMoneyRule).value;
    if (!value)
        return;
    // A negative price counts as 0. The discount rate is kept, and the total follows.
    m_pu = roundTo3(std::max(*value, 0.0));
    m_t = roundTo3(calcTotal(m_q, m_pu, m_d));
    setAllFromState();
}

void LineEditDialog::onDiscountChanged(const QString& text)
{
    if (m_syncing || !m_params.showDiscount)
        return;
    const std::optional<double> value = readAmount(text, m_discountRule).value;
    if (!value)
        return;
    // The cap must not be negative: std::clamp needs its lower bound no higher than its upper one.
    m_d = roundTo3(std::clamp(*value, 0.0, discountCap()));
    // In cart discount mode m_d is an amount, not a rate, so it must not enter calcTotal().
    if (!m_params.discountOnly)
        m_t = roundTo3(calcTotal(m_q, m_pu, m_d));
    setAllFromState();
}

// Works backwards from the typed total: it becomes a discount when it is at or below the gross and
// a discount is offered, else a new unit price when that may be edited.
void LineEditDialog::onTotalChanged(const QString& text)
{
    if (m_syncing || !m_params.allowTotalEdit)
        return;
    const std::optional<double> value = readAmount(text, kMoneyRule).value;
    if (!value)
        return;
    const double wanted = roundTo3(std::max(*value, 0.0));
    // Without a positive quantity no price or rate can be derived, so the figure is kept as typed.
    if (m_q <= 0) {
        m_t = wanted;
        setAllFromState();
        return;
    }
    const double gross = m_pu * m_q;
    if (gross > 0) {
        // With 2 at 10.000 the gross is 20; a typed 15 gives (1 - 15 / 20) * 100 = 25 %.
        if (m_params.showDiscount && wanted <= gross + kTolerance) {
            m_d = roundTo3(std::clamp((1 - wanted / gross) * 100, 0.0, 100.0));
            // Computed from the rounded rate, so it can differ slightly from the figure typed.
            m_t = roundTo3(calcTotal(m_q, m_pu, m_d));
        } else if (m_params.allowUnitPriceEdit) {
            // With 2 at 10.000, a typed 24 lies above the gross: the discount drops to 0 and the
            // price becomes 24 / 2 = 12.000.
            m_d = 0;
            m_pu = roundTo3(std::max(wanted / m_q, 0.0));
            m_t = roundTo3(calcTotal(m_q, m_pu, m_d));
        } else {
            m_t = wanted;
        }
    } else {
        // A gross of zero has no rate to derive, so the total can only set the price.
        if (m_params.allowUnitPriceEdit) {
            m_pu = roundTo3(std::max(wanted / m_q, 0.0));
            m_d = 0;
        }
        m_t = roundTo3(calcTotal(m_q, m_pu, m_d));
    }
    setAllFromState();
}

void LineEditDialog::setIfNotFocused(QLineEdit* field, const QString& text)
{
    // The field being typed in is left alone: rewriting it would reformat a half-typed number and
    // move the caret.
    if (!field || field->hasFocus())
        return;
    field->setText(text);
    field->setCursorPosition(int(text.size()));
}

void LineEditDialog::setAllFromState()
{
    // setText() emits textChanged at once; without the flag each write would run its slot, which
    // would recompute and call back into this method.
    m_syncing = true;
    setIfNotFocused(m_qty, QString::number(m_q, 'f', m_params.qtyDecimals));
    if (m_params.showPieces)
        setIfNotFocused(m_pieces, QString::number(m_p));
    setIfNotFocused(m_unit, QString::number(m_pu, 'f', 3));
    setIfNotFocused(m_discount, QString::number(std::clamp(m_d, 0.0, discountCap()), 'f', 3));
    setIfNotFocused(m_total, QString::number(m_t, 'f', 3));
    m_syncing = false;
}

bool LineEditDialog::quantityBelowLeast() const
{
    // The working quantity holds the least while a smaller one is typed: the typed one counts.
    const std::optional<double> typed
        = m_qty ? readAmount(m_qty->text(), m_qtyRule).value : std::optional<double> {};
    // With a least of 1, a typed 0.5 leaves m_q at 1 while asked is 0.5, so it is refused. Without
    // a readable text, m_q decides; it can be too small if the dialog opened that way.
    const double asked = typed ? roundTo(*typed, m_params.qtyDecimals) : m_q;
    return asked < m_params.minQty || m_q < m_params.minQty;
}

void LineEditDialog::showQuantityRefusal()
{
    showError(QStringLiteral("Quantité >= ") + QString::number(m_params.minQty, 'f', m_params.qtyDecimals)
        + QStringLiteral(" requise."));
}

void LineEditDialog::showError(const QString& text)
{
    m_error->setText(text);
    m_error->show();
}

// The checks run in order and the first failure is shown; the dialog then stays open with its
// values unchanged.
void LineEditDialog::submit()
{
    // A field whose typing was refused holds a figure the user did not type: nothing is applied.
    for (const QLineEdit* field : findChildren<QLineEdit*>()) {
        const AmountInput* amount = AmountInput::of(field);
        if (amount && !amount->standingRefusal().isEmpty()) {
            showError(amount->standingRefusal());
            return;
        }
    }
    if (!m_params.discountOnly) {
        if (quantityBelowLeast()) {
            showQuantityRefusal();
            return;
        }
        if (m_params.showPieces && m_p < m_params.minPieces) {
            showError(QStringLiteral("Nombre de pièces >= ") + QString::number(m_params.minPieces)
                + QStringLiteral(" requis."));
            return;
        }
    }
    if (!m_params.showDiscount)
        m_d = 0;
    // Typed discounts are already clamped, so this catches an initial one outside the range, which
    // the constructor takes as given.
    if (m_d < 0 || m_d > discountCap()) {
        showError(m_params.discountOnly ? QStringLiteral("Remise entre 0 et ")
                    + QString::number(discountCap(), 'f', 3) + QStringLiteral(".")
                                        : QStringLiteral("Remise en % entre 0 et 100."));
        return;
    }
    m_pu = std::max(m_pu, 0.0);
    // Stored before accept(), whose finished signal makes ask() copy it. The total is not handed
    // over itself: it shows through the discount and the unit price.
    m_result = LineEditResult {
        .quantity = roundTo(m_q, m_params.qtyDecimals),
        .pieces = m_params.showPieces ? m_p : 1,
        .discount = roundTo3(m_d),
        .unitPrice = roundTo3(m_pu),
    };
    // A body used without ask() has no frame; its result can still be read from result().
    if (m_frame)
        m_frame->accept();
}

} // namespace zantiro

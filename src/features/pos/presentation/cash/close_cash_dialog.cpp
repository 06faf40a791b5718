/*
 * Runs the closing count of a cash session: it shows the expected figures, takes a counted amount
 * per payment type and returns the values on confirmation. The amount fields are created once and
 * outlive the counting card, which body rebuilds whenever the layout mode changes. Each edit goes
 * through onChange into m_count, from which refreshDifferences rewrites the differences and
 * totals. On submit the fields are read again, the result is stored and the surface is accepted,
 * which lets the coroutine ask hand the result to its caller.
 */
#include "features/pos/presentation/cash/close_cash_dialog.h"

#include "common/money/money3.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/kit/await_dialog.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/pos/presentation/cash/cash_dialog_parts.h"
#include "features/pos/presentation/cash/cash_payment_type.h"
#include "features/pos/presentation/cash/compact_cash_counting_row.h"
#include "features/pos/presentation/widgets/pos_responsive_dialog_surface.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

namespace zantiro {

namespace {

QLabel* glyph(const QString& name, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(MaterialIcons::icon(name, color).pixmap(20, 20));
    return label;
}

QFrame* card(const QString& key, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(key);
    setRole(frame, Role::panel);
    return frame;
}

QLabel* heading(const QString& icon, const QString& text, QWidget* parent, QVBoxLayout* column)
{
    auto* row = new QHBoxLayout;
    row->addWidget(glyph(icon, AppTheme::colors().primary, parent));
    auto* label = new QLabel(text, parent);
    setRole(label, Role::strong);
    row->addWidget(label, 1);
    column->addLayout(row);
    column->addWidget(cashDivider(parent));
    return label;
}

// Difference colours come from the tone alone; bold only chooses between the strong and the
// emphasis role, so the total can stand out from the table's rows.
void paint(QLabel* label, double difference, bool bold)
{
    setRole(label, bold ? Role::strong : Role::emphasis);
    setTone(label, differenceThemeTone(differenceTone(difference)));
}

} // namespace

CloseCashDialog::CloseCashDialog(
    const CashPreviewResponse& preview, QWidget* window, std::optional<CloseCashValues> earlier)
    : m_preview(preview)
    , m_count(preview.expectedByType)
{
    // One field per expected payment type. An earlier count is used only for types still in the
    // preview; types it lacks start from the expected amount. With 120 expected and 118 counted
    // earlier, the field opens on 118, while without an earlier count it opens on 120.
    for (auto it = preview.expectedByType.cbegin(); it != preview.expectedByType.cend(); ++it) {
        const bool counted = earlier && earlier->countedByType.contains(it.key());
        auto* field = new QLineEdit(
            CashCount::initialText(counted ? earlier->countedByType.value(it.key()) : it.value()), this);
        // textChanged is not connected yet and the text was set in the field's constructor, so an
        // earlier amount has to be passed to m_count by hand or the differences would ignore it.
        if (counted)
            m_count.onChange(it.key(), field->text());
        field->setObjectName(QStringLiteral("pos-cash-close-field-") + it.key());
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // submit fetches this helper again with AmountInput::of to read the field and show a
        // refusal, so every field needs it attached.
        AmountInput::attach(field, kCashAmountRule);
        // Copied because the lambda outlives the loop's iterator.
        const QString code = it.key();
        connect(field, &QLineEdit::textChanged, this,
            [this, code](const QString& text) { onChange(code, text); });
        m_fields.insert(code, field);
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pos-cash-close-scroll"));
    // The content follows the viewport's width, so wrapped labels reflow and scrolling is needed
    // only vertically.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    auto* caption = mutedLabel(
        QStringLiteral("Caisse n°%1 - Session #%2").arg(preview.cashRegisterId).arg(preview.sessionId),
        content);
    caption->setObjectName(QStringLiteral("pos-cash-close-caption"));
    column->addWidget(caption);
    column->addWidget(summaryCard(content));
    // An empty slot that keeps the counting card's place between the summary and the notes; body
    // fills it, and refills it after a mode change.
    m_cardSlot = new QVBoxLayout;
    column->addLayout(m_cardSlot);
    column->addWidget(new QLabel(QStringLiteral("Notes de clôture"), content));
    m_notes = twoLineNotes(QStringLiteral("Ex : écart dû à ticket restaurant non encaissé"), content);
    m_notes->setObjectName(QStringLiteral("pos-cash-close-notes"));
    if (earlier && earlier->notes)
        m_notes->setPlainText(*earlier->notes);
    column->addWidget(m_notes);
    m_print = new QCheckBox(QStringLiteral("Imprimer le ticket de clôture"), content);
    m_print->setObjectName(QStringLiteral("pos-cash-close-print"));
    // A first opening has the ticket ticked; reopening with earlier values keeps the cashier's
    // choice.
    m_print->setChecked(earlier ? earlier->printTicket : true);
    column->addWidget(m_print);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    auto* cancel = textButton(QStringLiteral("Annuler"), QStringLiteral("pos-cash-close-cancel"));
    auto* submit = filledButton(QStringLiteral("Valider la clôture"), QStringLiteral("pos-cash-close-submit"),
        QStringLiteral("lock"));
    // Created after the fields and the slot, because the body builder calls body, which uses both.
    m_surface = new PosResponsiveDialogSurface(
        PosResponsiveDialogSurface::Options {
            .title = QStringLiteral("Clôture de caisse"),
            .boldTitle = true,
            .bodyBuilder = [this](QWidget*, const PosLayoutSpec& spec) { return body(spec); },
            .actions = { cancel, submit },
            .expandedMaxWidth = 728,
            .frameKey = QStringLiteral("pos-cash-close-dialog"),
        },
        window);
    // Cancelling bypasses submit, so no values are stored.
    connect(cancel, &QPushButton::clicked, m_surface, &QDialog::reject);
    connect(submit, &QPushButton::clicked, this, &CloseCashDialog::submit);
}

// Always returns this same widget, so notes, checkbox and typed amounts survive a layout change;
// only the counting card is replaced. While m_cardMode is unset the comparison is unequal to any
// mode, so the first call builds the card. Calls with an unchanged mode do nothing more.
QWidget* CloseCashDialog::body(const PosLayoutSpec& spec)
{
    if (m_cardMode != spec.mode) {
        // The fields are children of the old card and would be destroyed with it, so they move
        // back to the dialog before the delete.
        for (QLineEdit* field : std::as_const(m_fields))
            field->setParent(this);
        delete m_card;
        // These labels died with the card; their pointers must go before anything refreshes. The
        // three total pointers are overwritten by countingCard.
        m_differences.clear();
        m_card = countingCard(spec.mode, this);
        m_cardSlot->addWidget(m_card);
        // Must be set before refreshDifferences, which returns early without a mode and picks its
        // wording from it.
        m_cardMode = spec.mode;
        refreshDifferences();
    }
    return this;
}

QWidget* CloseCashDialog::summaryCard(QWidget* parent) const
{
    const CashPreviewResponse& p = m_preview;
    QFrame* frame = card(QStringLiteral("pos-cash-close-summary"), parent);
    auto* column = new QVBoxLayout(frame);
    heading(QStringLiteral("analytics"), QStringLiteral("Résumé ERP"), frame, column);
    enum class Style { normal, warning, primary };
    const AppColors& colors = AppTheme::colors();
    // Adds one icon, title and amount row to the card. The style sets the icon colour and the look
    // of both title and amount; an empty subtitle adds no label.
    const auto line = [&](const QString& label, const QString& subtitle, double amount, Style style,
                          const QString& icon) {
        const QColor color = style == Style::primary ? colors.primary
            : style == Style::warning                ? colors.warning
                                                     : colors.textPrimary;
        const auto look = [style](QLabel* text) {
            if (style == Style::primary) {
                setRole(text, Role::strong);
                setTone(text, Tone::info);
            } else if (style == Style::warning) {
                setTone(text, Tone::warning);
            }
        };
        auto* row = new QHBoxLayout;
        row->addWidget(glyph(icon, color, frame));
        auto* texts = new QVBoxLayout;
        auto* title = new QLabel(label, frame);
        look(title);
        texts->addWidget(title);
        if (!subtitle.isEmpty())
            texts->addWidget(mutedLabel(subtitle, frame));
        row->addLayout(texts, 1);
        auto* value = new QLabel(money3(amount), frame);
        look(value);
        row->addWidget(value);
        column->addLayout(row);
    };
    line(QStringLiteral("Fonds de caisse initial"), {}, p.openingCashAmount, Style::normal,
        QStringLiteral("account_balance_wallet"));
    line(QStringLiteral("Encaissements ventes"), {}, p.salesInTotal, Style::normal,
        QStringLiteral("point_of_sale"));
    line(QStringLiteral("Crédit entrant"), QStringLiteral("Règlements de crédits clients"), p.creditInTotal,
        Style::normal, QStringLiteral("arrow_downward"));
    line(QStringLiteral("Crédit sortant"), QStringLiteral("Ventes mises en crédit client"), p.creditOutTotal,
        Style::warning, QStringLiteral("arrow_upward"));
    line(QStringLiteral("Retours / remboursements"), {}, p.refundOutTotal, Style::warning,
        QStringLiteral("undo"));
    column->addWidget(cashDivider(frame));
    line(QStringLiteral("Total net attendu caisse"), {}, p.netExpectedTotal, Style::primary,
        QStringLiteral("calculate"));
    // Cash expected in the drawer plus the customer credit payments received: 120 expected under
    // CASH and 30 of credit in give 150. A preview without a CASH entry counts 0 for that part.
    line(QStringLiteral("Montant à trouver dans la caisse"),
        QStringLiteral("Espèces + règlements crédits encaissés"),
        p.expectedByType.value(QStringLiteral("CASH"), 0.0) + p.creditInTotal, Style::primary,
        QStringLiteral("account_balance_wallet"));
    return frame;
}

// Builds the card around the existing fields: a four-column table in expanded mode, stacked rows
// in the other modes. Both branches must fill m_differences for every code and set the three total
// labels, since refreshDifferences uses them without a null check. Their texts stay empty until
// body calls it.
QWidget* CloseCashDialog::countingCard(PosLayoutMode mode, QWidget* parent)
{
    QFrame* frame = card(QStringLiteral("pos-cash-close-counting"), parent);
    auto* column = new QVBoxLayout(frame);
    heading(QStringLiteral("checklist"), QStringLiteral("Comptage par mode de paiement"), frame, column);
    // QMap keys, so plain code order: BANK_TRANSFER before CASH before CHECK.
    const QStringList codes = m_count.expected().keys();
    if (mode == PosLayoutMode::expanded) {
        auto* grid = new QGridLayout;
        const QStringList headers { QStringLiteral("Mode"), QStringLiteral("Attendu"),
            QStringLiteral("Compté"), QStringLiteral("Écart") };
        for (int c = 0; c < headers.size(); ++c) {
            auto* header = new QLabel(headers.at(c), frame);
            setRole(header, Role::emphasis);
            grid->addWidget(header, 0, c, c == 0 ? Qt::AlignLeft : Qt::AlignRight);
            grid->setColumnStretch(c, 1);
        }
        // Row 0 holds the headers.
        int r = 1;
        for (const QString& code : codes) {
            auto* modeCell = new QHBoxLayout;
            modeCell->addWidget(glyph(cashPaymentTypeIcon(code), AppTheme::colors().textSecondary, frame));
            modeCell->addWidget(new QLabel(cashPaymentTypeLabel(code), frame), 1);
            grid->addLayout(modeCell, r, 0);
            grid->addWidget(new QLabel(money3(m_count.expected().value(code)), frame), r, 1, Qt::AlignRight);
            QLineEdit* field = m_fields.value(code);
            // setParent hides a widget, so the field has to be shown again after moving into the
            // card.
            field->setParent(frame);
            field->setPlaceholderText(QString());
            field->show();
            grid->addWidget(field, r, 2);
            auto* difference = new QLabel(frame);
            difference->setObjectName(QStringLiteral("pos-cash-close-diff-") + code);
            grid->addWidget(difference, r, 3, Qt::AlignRight);
            m_differences.insert(code, difference);
            ++r;
        }
        column->addLayout(grid);
        column->addWidget(cashDivider(frame));
        // A separate grid with four equally stretched columns like the table's, so the totals sit
        // roughly under their figures.
        auto* totals = new QGridLayout;
        totals->addWidget(new QLabel(QStringLiteral("Total"), frame), 0, 0);
        m_expectedTotal = new QLabel(frame);
        m_countedTotal = new QLabel(frame);
        m_differenceTotal = new QLabel(frame);
        totals->addWidget(m_expectedTotal, 0, 1, Qt::AlignRight);
        totals->addWidget(m_countedTotal, 0, 2, Qt::AlignRight);
        totals->addWidget(m_differenceTotal, 0, 3, Qt::AlignRight);
        for (int c = 0; c < 4; ++c)
            totals->setColumnStretch(c, 1);
        column->addLayout(totals);
    } else {
        for (const QString& code : codes) {
            // The empty difference text and the even tone are only starting values;
            // refreshDifferences replaces both once the card is in place.
            auto* row = new CompactCashCountingRow(
                CompactCashCountingRow::Options {
                    .label = cashPaymentTypeLabel(code),
                    .icon = cashPaymentTypeIcon(code),
                    .expectedText = money3(m_count.expected().value(code)),
                    .differenceText = QString(),
                    .field = m_fields.value(code),
                    .differenceTone = differenceThemeTone(CashDifferenceTone::even),
                },
                frame);
            // Depends on the row naming its label "difference". Renaming it afterwards gives each
            // payment type its own key, matching the ones in the table.
            auto* difference = row->findChild<QLabel*>(QStringLiteral("difference"));
            difference->setObjectName(QStringLiteral("pos-cash-close-diff-") + code);
            m_differences.insert(code, difference);
            column->addWidget(row);
        }
        column->addWidget(cashDivider(frame));
        auto* totals = new QHBoxLayout;
        m_expectedTotal = new QLabel(frame);
        m_countedTotal = new QLabel(frame);
        m_differenceTotal = new QLabel(frame);
        totals->addWidget(m_expectedTotal);
        totals->addWidget(m_countedTotal);
        totals->addWidget(m_differenceTotal);
        totals->addStretch(1);
        column->addLayout(totals);
    }
    m_expectedTotal->setObjectName(QStringLiteral("pos-cash-close-expected-total"));
    m_countedTotal->setObjectName(QStringLiteral("pos-cash-close-counted-total"));
    m_differenceTotal->setObjectName(QStringLiteral("pos-cash-close-diff-total"));
    return frame;
}

// Runs on every text change, so the differences and totals follow the typing; m_count must take
// the new text before they are redrawn.
void CloseCashDialog::onChange(const QString& code, const QString& text)
{
    m_count.onChange(code, text);
    refreshDifferences();
}

// Rewrites every difference and total from m_count. In expanded mode the column headers name the
// figures, so the labels hold bare amounts; otherwise each carries its own prefix, such as "Écart
// ".
void CloseCashDialog::refreshDifferences()
{
    // Until body has built a card there are no labels to write to.
    if (!m_cardMode)
        return;
    const bool expanded = *m_cardMode == PosLayoutMode::expanded;
    for (auto it = m_differences.cbegin(); it != m_differences.cend(); ++it) {
        const double difference = m_count.difference(it.key());
        it.value()->setText((expanded ? QString() : QStringLiteral("Écart ")) + money3(difference));
        paint(it.value(), difference, !expanded);
    }
    m_expectedTotal->setText(
        (expanded ? QString() : QStringLiteral("Attendu total: ")) + money3(m_count.expectedTotal()));
    m_countedTotal->setText(
        (expanded ? QString() : QStringLiteral("Compté total: ")) + money3(m_count.countedTotal()));
    m_differenceTotal->setText(
        (expanded ? QString() : QStringLiteral("Écart total: ")) + money3(m_count.differenceTotal()));
    paint(m_differenceTotal, m_count.differenceTotal(), true);
}

// Validates and collects in one pass, stopping at the first field that cannot be read: it gets the
// focus and a message, and the dialog stays open. Values gather in a local, so a refused attempt
// leaves m_result untouched.
void CloseCashDialog::submit()
{
    CloseCashValues values;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        // A cleared field counts 0; a lone separator is no count: the cashier finishes it first.
        AmountInput* input = AmountInput::of(it.value());
        const AmountReading reading = input->reading();
        if (!reading.ok() && reading.problem != AmountProblem::empty) {
            it.value()->setFocus(Qt::OtherFocusReason);
            input->showRefusal(amountProblemMessage(reading.problem, kCashAmountRule));
            return;
        }
        values.countedByType.insert(it.key(), readCashAmount(it.value()->text()));
    }
    // Notes made only of spaces or line breaks trim to nothing and leave values.notes unset rather
    // than holding an empty string.
    const QString notes = m_notes->toPlainText().trimmed();
    if (!notes.isEmpty())
        values.notes = notes;
    values.printTicket = m_print->isChecked();
    // Stored before accept, because accepting is what lets ask go on and read the result.
    m_result = values;
    m_surface->accept();
}

// Opens the dialog and suspends until it closes. Gives the entered values after a confirmed
// closing, and nullopt when the dialog was cancelled or its surface no longer exists.
QCoro::Task<std::optional<CloseCashValues>> CloseCashDialog::ask(
    const CashPreviewResponse& preview, QWidget* window, std::optional<CloseCashValues> earlier)
{
    auto* dialog = new CloseCashDialog(preview, window, earlier);
    // The surface deletes itself on close and may also go while the coroutine is suspended.
    // QPointer turns null then, so the check after the await returns before the dialog is touched.
    QPointer<PosResponsiveDialogSurface> surface = dialog->surface();
    surface->setAttribute(Qt::WA_DeleteOnClose);
    if (!co_await awaitDialog(surface) || !surface)
        co_return std::nullopt;
    co_return dialog->result();
}

} // namespace zantiro

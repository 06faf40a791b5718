/*
 * Builds the form for the opening float and notes, puts it in a responsive dialog surface and
 * hands back what was entered. Confirming runs submit, which checks the amount, stores the values
 * in m_result and then accepts the surface; cancelling rejects the surface and leaves m_result
 * empty. ask wraps the whole round for a coroutine: build, show, wait, read the result.
 */
#include "features/pos/presentation/cash/open_cash_dialog.h"

#include "common/widgets/amount_input.h"
#include "common/widgets/kit/await_dialog.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/pos/presentation/cash/cash_dialog_parts.h"
#include "features/pos/presentation/widgets/pos_responsive_dialog_surface.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

namespace zantiro {

OpenCashDialog::OpenCashDialog(QWidget* window, std::optional<OpenCashValues> earlier)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pos-cash-open-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->addWidget(new QLabel(QStringLiteral("Fonds de caisse initial (espèces)"), content));

    column->addWidget(new QLabel(QStringLiteral("Montant en espèces"), content));
    auto* amountRow = new QHBoxLayout;
    m_amount = new QLineEdit(
        earlier ? CashCount::initialText(earlier->openingCash) : QStringLiteral("0.000"), content);
    m_amount->setObjectName(QStringLiteral("pos-cash-open-amount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amountInput = AmountInput::attach(m_amount, kCashAmountRule);
    amountRow->addWidget(m_amount, 1);
    amountRow->addWidget(new QLabel(QStringLiteral("TND"), content));
    column->addLayout(amountRow);
    column->addWidget(mutedLabel(QStringLiteral("Ex : 100.000 pour démarrer la journée"), content));

    column->addWidget(new QLabel(QStringLiteral("Notes (optionnel)"), content));
    m_notes = twoLineNotes(QStringLiteral("Ex : ouverture du matin par Kemlo"), content);
    m_notes->setObjectName(QStringLiteral("pos-cash-open-notes"));
    // Both levels are optional: without an earlier opening, or with one that had no notes, the
    // field stays empty and its placeholder shows.
    if (earlier && earlier->notes)
        m_notes->setPlainText(*earlier->notes);
    column->addWidget(m_notes);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    auto* cancel = textButton(QStringLiteral("Annuler"), QStringLiteral("pos-cash-open-cancel"));
    auto* submit = filledButton(QStringLiteral("Ouvrir la caisse"), QStringLiteral("pos-cash-open-submit"),
        QStringLiteral("lock_open"));
    // The body builder returns this same widget whatever layout it is given, so the typed amount
    // and notes are still there if the body is asked for again.
    m_surface = new PosResponsiveDialogSurface(
        PosResponsiveDialogSurface::Options {
            .title = QStringLiteral("Ouverture de caisse"),
            .boldTitle = true,
            .bodyBuilder = [this](QWidget*, const PosLayoutSpec&) -> QWidget* { return this; },
            .actions = { cancel, submit },
            .expandedMaxWidth = 468,
            .frameKey = QStringLiteral("pos-cash-open-dialog"),
        },
        window);
    connect(cancel, &QPushButton::clicked, m_surface, &QDialog::reject);
    connect(submit, &QPushButton::clicked, this, &OpenCashDialog::submit);
}

void OpenCashDialog::submit()
{
    // A blank float opens with none; a lone separator is no amount the cashier meant.
    const AmountReading reading = m_amountInput->reading();
    // A refused amount keeps the dialog open: focus goes back to the field, the message names the
    // problem under the same rule the field was attached with, and m_result is not touched.
    if (!reading.ok() && reading.problem != AmountProblem::empty) {
        m_amount->setFocus(Qt::OtherFocusReason);
        m_amountInput->showRefusal(amountProblemMessage(reading.problem, kCashAmountRule));
        return;
    }
    // Stored before accept, because ask reads the result once the wait is over.
    m_result = OpenCashValues::read(m_amount->text(), m_notes->toPlainText());
    m_surface->accept();
}

QCoro::Task<std::optional<OpenCashValues>> OpenCashDialog::ask(
    QWidget* window, std::optional<OpenCashValues> earlier)
{
    auto* dialog = new OpenCashDialog(window, earlier);
    QPointer<PosResponsiveDialogSurface> surface = dialog->surface();
    surface->setAttribute(Qt::WA_DeleteOnClose);
    // The surface can be destroyed while the coroutine is suspended, for example together with its
    // window. The QPointer is then null, and the plain dialog pointer must not be used, so this
    // test comes before result is read.
    if (!co_await awaitDialog(surface) || !surface)
        co_return std::nullopt;
    co_return dialog->result();
}

} // namespace zantiro

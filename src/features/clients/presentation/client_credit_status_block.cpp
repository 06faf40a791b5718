/*
 * Shows one customer's credit position in a stacked layout with three faces: a progress circle, a
 * message and a set of figures. The constructor builds the faces first, then subscribes to the
 * customer's credit status, because the callback writes into those widgets. A state with a value
 * leads to the figures, or to a message when credit is not allowed; an error leads to another
 * message, and otherwise the progress circle is shown. texts() reads back whichever face is
 * current.
 */
#include "features/clients/presentation/client_credit_status_block.h"

#include "common/widgets/circular_progress_indicator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/clients/presentation/credit_amount.h"
#include "features/clients/public/providers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStackedLayout>

#include <cmath>

namespace zantiro {

namespace {

// Appends the caption and then the amount to texts, so one call adds two entries. showFigures
// finds the amounts by these positions: adding, removing or reordering a figure means changing its
// indices too.
QLabel* figure(QBoxLayout* row, const QString& label, QList<QLabel*>& texts, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* caption = new QLabel(label, box);
    setRole(caption, Role::caption);
    auto* amount = new QLabel(box);
    setRole(amount, Role::strong);
    column->addWidget(caption);
    column->addWidget(amount);
    row->addWidget(box, 1);
    texts << caption << amount;
    return amount;
}

} // namespace

ClientCreditStatusBlock::ClientCreditStatusBlock(
    ProviderContainer& container, qint64 clientId, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("client_credit_status"));
    m_stack = new QStackedLayout(this);
    auto* progress = new CircularProgressIndicator(this);
    progress->setDiameter(16);
    progress->setStrokeWidth(2);
    m_progress = progress;
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("client_credit_status_message"));
    m_message->setWordWrap(true);
    m_figures = new QWidget(this);
    auto* column = new QVBoxLayout(m_figures);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    figure(row, QStringLiteral("Encours actuel"), m_figureTexts, m_figures);
    figure(row, QStringLiteral("Plafond"), m_figureTexts, m_figures);
    QLabel* available = figure(row, QStringLiteral("Disponible"), m_figureTexts, m_figures);
    setTone(available, Tone::success);
    column->addLayout(row);
    auto* usage = new QLabel(m_figures);
    column->addWidget(usage);
    m_figureTexts << usage;
    m_stack->addWidget(m_progress);
    m_stack->addWidget(m_message);
    m_stack->addWidget(m_figures);

    m_status = container.listen(
        clientCreditStatusProvider(clientId),
        [this](const AsyncValue<ClientCreditStatus>& state) {
            // The value is tested before the error, so a state that carries a value shows it
            // whatever else it reports.
            if (const ClientCreditStatus* status = state.value()) {
                if (status->creditAllowed)
                    showFigures(status->outstanding, status->creditLimit, status->availableCredit,
                        status->usagePercent);
                else
                    showMessage(QStringLiteral("Crédit non autorisé — encours actuel : ")
                        + creditAmount(status->outstanding));
            } else if (state.hasError()) {
                showMessage(QStringLiteral("Statut crédit indisponible"));
            } else {
                m_stack->setCurrentWidget(m_progress);
            }
        },
        true);
}

ClientCreditStatusBlock::~ClientCreditStatusBlock() = default;

QStringList ClientCreditStatusBlock::texts() const
{
    QStringList out;
    if (m_stack->currentWidget() == m_message)
        out << m_message->text();
    else if (m_stack->currentWidget() == m_figures) {
        // Captions and amounts were appended in display order, with the usage line last, so the
        // list already follows the reading order.
        for (const QLabel* label : m_figureTexts)
            out << label->text();
    }
    return out;
}

void ClientCreditStatusBlock::showFigures(
    double outstanding, double limit, double available, double usagePercent)
{
    // Odd positions hold amounts and even ones their captions: 0 and 1 for the outstanding, 2 and
    // 3 for the ceiling, 4 and 5 for what is left. Position 6 is the usage line, which has no
    // caption.
    m_figureTexts.at(1)->setText(creditAmount(outstanding));
    m_figureTexts.at(3)->setText(creditAmount(limit));
    m_figureTexts.at(5)->setText(creditAmount(available));
    // The figure is already a percentage and is not multiplied by 100. Halves round away from
    // zero, so 42.5 reads "Utilisation : 43 %".
    m_figureTexts.at(6)->setText(
        QStringLiteral("Utilisation : %1 %").arg(qint64(std::llround(usagePercent))));
    m_stack->setCurrentWidget(m_figures);
}

void ClientCreditStatusBlock::showMessage(const QString& text)
{
    m_message->setText(text);
    m_stack->setCurrentWidget(m_message);
}

} // namespace zantiro

/*
 * Turns one kind of finance anomaly into plain words and walks the user through them in two bottom
 * sheets. show() is a coroutine: it builds both texts up front, suspends while askLanguage() waits
 * for a choice, suspends again while showExplanation() is open, and ends by opening the cash
 * evidence if the movements button was pressed. Closing a sheet without pressing a button ends the
 * walk there. The button pressed travels through a shared value that the click writes and the
 * coroutine reads once the sheet has closed.
 */
#include "features/finance/presentation/health/anomaly_plain_explanation.h"

#include "common/widgets/kit/bottom_sheet.h"
#include "core/theme/theme_roles.h"
#include "features/finance/domain/models/finance_models.h"
#include "features/finance/presentation/health/cash_evidence_link.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include <memory>

namespace zantiro {

namespace {

// These are both the answers askLanguage() gives and what show() compares against; an answer other
// than kArabic is shown in French, left to right.
const QString kFrench = QStringLiteral("fr");
const QString kArabic = QStringLiteral("ar");

QString frenchText(const QString& amountText)
{
    return QStringLiteral("Zantiro calcule que la caisse est à ") + amountText
        + QStringLiteral(".\n\nCela veut dire que le système voit plus d'argent sorti que d'argent entré.\n\n"
                         "Par exemple, vous avez peut-être utilisé de l'argent qui était réellement dans la "
                         "caisse mais dont l'entrée n'avait jamais été enregistrée dans Zantiro.\n\n"
                         "Consultez les mouvements pour vérifier d'où venait cet argent.");
}

// What it means, then what to do; no amount, the French text carries it.
QString arabicText()
{
    return QStringLiteral(
        "شنوّة معناها؟\n\n"
        "حسب العمليات المسجّلة في Zantiro، الفلوس اللي خرجت من الكاسة أكثر من الفلوس اللي دخلت.\n\n"
        "مثلاً، كي تخلّص مورّد من الكاسة بفلوس عمرها ما تسجّلت كبيعة ولا كمساهمة، "
        "Zantiro يحسب رصيد سالب.\n\n"
        "شنوّة تعمل؟\n\n"
        "شوف حركات الكاسة وثبّت منين جات الفلوس اللي خلّصت بيها المورّد.");
}

QPushButton* fullWidthButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// "fr", "ar", or none when dismissed.
QCoro::Task<std::optional<QString>> askLanguage(QWidget* context)
{
    auto* sheet = new BottomSheet(context, 0.5);
    sheet->setObjectName(QStringLiteral("explanationLanguageSheet"));
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(12);
    column->addWidget(BottomSheet::dragHandle(sheet));
    auto* question = new QLabel(QStringLiteral("Comment souhaitez-vous l'explication ?"), sheet);
    question->setObjectName(QStringLiteral("explanationLanguageQuestion"));
    question->setAlignment(Qt::AlignCenter);
    question->setWordWrap(true);
    setRole(question, Role::sectionTitle);
    column->addWidget(question);
    // Held by shared pointer so that the click handler and the coroutine own it together: the
    // value can still be read after the sheet has closed, whatever became of the sheet. It stays
    // empty unless a button is pressed, which is how a dismissal comes out as no language.
    const auto chosen = std::make_shared<std::optional<QString>>();
    const auto offer = [&](const QString& text, const QString& name, const QString& answer) {
        QPushButton* button = fullWidthButton(text, name, sheet);
        QObject::connect(button, &QPushButton::clicked, sheet, [sheet, chosen, answer] {
            *chosen = answer;
            sheet->accept();
        });
        column->addWidget(button);
        return button;
    };
    QPushButton* french
        = offer(QStringLiteral("Français simple"), QStringLiteral("explanationFrench"), kFrench);
    offer(QStringLiteral("العربية"), QStringLiteral("explanationArabic"), kArabic);
    french->setFocus(Qt::OtherFocusReason);
    co_await BottomSheet::openUntilClosed(sheet);
    co_return *chosen;
}

// True only when the movements button closed the sheet; a dismissal leaves the flag false. The
// text is copied into the label before the first suspension.
QCoro::Task<bool> showExplanation(QWidget* context, const QString& text, bool arabic)
{
    auto* sheet = new BottomSheet(context, 0.9);
    sheet->setObjectName(QStringLiteral("plainExplanationSheet"));
    sheet->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(12);
    column->addWidget(BottomSheet::dragHandle(sheet));
    auto* scroll = new QScrollArea(sheet);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    setRole(scroll, Role::plainScroll);
    auto* label = new QLabel(text, scroll);
    label->setObjectName(QStringLiteral("plainExplanationText"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Qt aligns plain text by its own script; the sheet's side is meant here.
    label->setAlignment(Qt::AlignTop | (arabic ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    label->setContentsMargins(0, 8, 0, 8);
    scroll->setWidget(label);
    column->addWidget(scroll, 1);
    QPushButton* movements
        = fullWidthButton(arabic ? QStringLiteral("شوف الحركات") : QStringLiteral("Voir les mouvements"),
            QStringLiteral("plainExplanationMovements"), sheet);
    const auto pressed = std::make_shared<bool>(false);
    QObject::connect(movements, &QPushButton::clicked, sheet, [sheet, pressed] {
        *pressed = true;
        sheet->accept();
    });
    column->addWidget(movements);
    movements->setFocus(Qt::OtherFocusReason);
    co_await BottomSheet::openUntilClosed(sheet);
    co_return *pressed;
}

} // namespace

// Also serves as the test for whether an explanation exists: the banner calls it to decide on its
// button, and show() calls it again before opening anything. The code must match exactly, so
// "cash_negative" gives nothing. An amountText of "250" makes the French text begin with a
// sentence ending in "à 250."
std::optional<AnomalyPlainExplanation> plainExplanationFor(
    const FinancialAnomalyModel& anomaly, const QString& amountText)
{
    if (anomaly.code != QLatin1StringView("CASH_NEGATIVE"))
        return std::nullopt;
    return AnomalyPlainExplanation { frenchText(amountText), arabicText() };
}

// The anomaly and the amount are taken by value because the coroutine outlives the call that
// starts it; the container is only referenced and must live until the sheets are closed.
QCoro::Task<> AnomalyPlainExplanationSheet::show(QWidget* context, ProviderContainer& container,
    FinancialAnomalyModel anomaly, qint64 companyId, QString amountText)
{
    const std::optional<AnomalyPlainExplanation> explanation = plainExplanationFor(anomaly, amountText);
    if (!explanation || !context)
        co_return;
    // The widget may be destroyed while a sheet is open, so it is watched here and tested after
    // each wait before being used again.
    const QPointer<QWidget> caller(context);
    QCoro::Task<std::optional<QString>> asking = askLanguage(context);
    const std::optional<QString> language = co_await asking;
    if (!language || !caller)
        co_return;
    const bool arabic = *language == kArabic;
    QCoro::Task<bool> showing
        = showExplanation(caller, arabic ? explanation->arabicText : explanation->frenchText, arabic);
    const bool toMovements = co_await showing;
    if (toMovements && caller)
        openCashEvidence(caller, container, companyId);
}

} // namespace zantiro

#include "common/widgets/amount_input.h"

#include "common/money/text_input_formatters.h"
#include "common/widgets/formatter_validator.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace zantiro {

namespace {

constexpr int kBubbleMs = 4000;
constexpr int kBubbleGap = 2;
constexpr int kBubbleMinWidth = 220;
constexpr int kWindowMargin = 4;

} // namespace

AmountInput::AmountInput(QLineEdit* edit, AmountRule rule)
    : QObject(edit)
    , m_edit(edit)
    , m_rule(rule)
{
    setObjectName(QStringLiteral("amountInput"));
    m_bubbleTimer = new QTimer(this);
    m_bubbleTimer->setSingleShot(true);
    m_bubbleTimer->setInterval(kBubbleMs);
    connect(m_bubbleTimer, &QTimer::timeout, this, &AmountInput::clearRefusal);
    edit->installEventFilter(this);
    // Keys typed after a refused one keep it said: the text is not what was typed.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_lastEdited = text;
        if (!m_refusal.isEmpty() && m_bubbleTimer->isActive())
            m_bubbleTimer->start();
    });
    // A text the program sets (a change the user's edit did not announce first) or an emptied field
    // is no longer the refused typing.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_standing.isEmpty() && (text.isEmpty() || text != m_lastEdited))
            endStanding();
    });
    if (!edit->inputMethodHints())
        edit->setInputMethodHints(rule.decimals > 0 ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
    installFilter();
}

AmountInput::~AmountInput()
{
    unfollowField();
    delete m_bubble;
}

AmountInput* AmountInput::attach(QLineEdit* edit, AmountRule rule)
{
    if (AmountInput* existing = of(edit)) {
        existing->setRule(rule);
        return existing;
    }
    return new AmountInput(edit, rule);
}

AmountInput* AmountInput::of(const QLineEdit* edit)
{
    return edit ? edit->findChild<AmountInput*>(QStringLiteral("amountInput"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

void AmountInput::installFilter()
{
    delete m_validator;
    m_validator = FormatterValidator::attach(m_edit, { std::make_shared<DecimalTextInputFormatter>(m_rule) });
    connect(m_validator, &FormatterValidator::refused, this, &AmountInput::editRefused);
}

void AmountInput::editRefused(const QString& reason)
{
    m_standing = reason;
    m_standingProblem = AmountProblem::notANumber;
    for (const AmountProblem problem : { AmountProblem::negative, AmountProblem::tooManyDecimals,
             AmountProblem::tooLarge, AmountProblem::tooManyDigits })
        if (amountProblemMessage(problem, m_rule) == reason)
            m_standingProblem = problem;
    // First among the edit's filters, so no Enter handler of the page runs before the refusal.
    m_edit->removeEventFilter(this);
    m_edit->installEventFilter(this);
    showRefusal(reason);
}

void AmountInput::endStanding()
{
    m_standing.clear();
    m_standingProblem = AmountProblem::none;
    clearRefusal();
}

void AmountInput::setRule(const AmountRule& rule)
{
    m_rule = rule;
    installFilter();
}

AmountReading AmountInput::reading() const
{
    if (!m_standing.isEmpty())
        return { std::nullopt, m_standingProblem };
    return readAmount(m_edit->text(), m_rule);
}

AmountReading AmountInput::read(const QLineEdit* edit, const AmountRule& rule)
{
    const AmountInput* input = of(edit);
    if (input && !input->m_standing.isEmpty())
        return { std::nullopt, input->m_standingProblem };
    return readAmount(edit->text(), rule);
}

void AmountInput::showRefusal(const QString& reason)
{
    m_refusal = reason;
    emit refused(reason);
    if (!m_showsBubble || !m_edit->isVisible())
        return;
    QWidget* window = m_edit->window();
    if (!m_bubble) {
        m_bubble = new QLabel(window);
        m_bubble->setObjectName(QStringLiteral("amountRefusal"));
        m_bubble->setWordWrap(true);
        m_bubble->setAttribute(Qt::WA_TransparentForMouseEvents);
    } else if (m_bubble->parentWidget() != window) {
        m_bubble->setParent(window); // the field moved to another window (a layout change)
    }
    // The red edge and the text on the field's start side, also right to left.
    const bool mirrored = m_edit->isRightToLeft();
    if (m_bubble->property("mirrored").toBool() != mirrored) {
        m_bubble->setProperty("mirrored", mirrored);
        AppTheme::repolish(m_bubble);
    }
    m_bubble->setAlignment(alignedToLayout(m_edit, Qt::AlignLeft) | Qt::AlignVCenter);
    m_bubble->setText(reason);
    placeBubble();
    m_bubble->show();
    m_bubble->raise();
    followField();
    m_bubbleTimer->start();
}

void AmountInput::clearRefusal()
{
    m_refusal.clear();
    m_bubbleTimer->stop();
    unfollowField();
    if (m_bubble)
        m_bubble->hide();
}

void AmountInput::followField()
{
    unfollowField();
    for (QWidget* parent = m_edit->parentWidget(); parent; parent = parent->parentWidget()) {
        parent->installEventFilter(this);
        m_followed << parent;
        if (parent->isWindow())
            break;
    }
}

void AmountInput::unfollowField()
{
    for (const QPointer<QWidget>& parent : std::as_const(m_followed))
        if (parent)
            parent->removeEventFilter(this);
    m_followed.clear();
}

// Under the field, its start edge on the field's start edge, inside the window; above the field
// when the window has no room below.
void AmountInput::placeBubble()
{
    QWidget* window = m_bubble->parentWidget();
    const int room = window->width() - 2 * kWindowMargin;
    const int width = std::min(std::max(m_edit->width(), kBubbleMinWidth), std::max(room, 1));
    // The height it is given, also when placed over the field.
    const int height = std::max(m_bubble->heightForWidth(width), m_bubble->sizeHint().height());
    const QPoint fieldTop = m_edit->mapTo(window, QPoint(0, 0));
    int y = fieldTop.y() + m_edit->height() + kBubbleGap;
    if (y + height > window->height() && fieldTop.y() - kBubbleGap - height >= 0)
        y = fieldTop.y() - kBubbleGap - height;
    int x = m_edit->isRightToLeft() ? fieldTop.x() + m_edit->width() - width : fieldTop.x();
    x = std::clamp(x, kWindowMargin, std::max(kWindowMargin, window->width() - kWindowMargin - width));
    m_bubble->setGeometry(x, y, width, height);
}

bool AmountInput::eventFilter(QObject* watched, QEvent* event)
{
    const bool moved = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (moved && m_bubble && m_bubble->isVisible() && m_bubble->parentWidget() == m_edit->window())
        placeBubble();
    if (watched != m_edit)
        return QObject::eventFilter(watched, event);
    const auto* key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride
        ? static_cast<QKeyEvent*>(event)
        : nullptr;
    // Enter would submit the text the refusal left: it says the reason again instead, before any
    // default button or shortcut takes it.
    if (key && !m_standing.isEmpty() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            showRefusal(m_standing);
        return true;
    }
    if (event->type() == QEvent::KeyPress && isEraseKey(key)) {
        endStanding();
        return QObject::eventFilter(watched, event);
    }
    // A context menu takes the focus for a moment; its paste may be the edit to explain. Leaving
    // hides the bubble; a refusal still standing is said again by the next submit.
    const bool leaves = event->type() == QEvent::Hide
        || (event->type() == QEvent::FocusOut
            && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason);
    if (leaves)
        clearRefusal();
    return QObject::eventFilter(watched, event);
}

bool AmountInput::isEraseKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || key->matches(QKeySequence::Cut)
        || key->matches(QKeySequence::DeleteStartOfWord) || key->matches(QKeySequence::DeleteEndOfWord)
        || key->matches(QKeySequence::DeleteEndOfLine) || key->matches(QKeySequence::DeleteCompleteLine);
}

} // namespace zantiro

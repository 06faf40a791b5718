/*
 * A labelled line edit in a frame, with an error line below that two sources share: the message of
 * the last validation and the reason of a refused edit. validate() stores its message in
 * m_errorText and shows it; showRefusal() covers it without storing, and endRefusal() puts it
 * back. validateForm and saveForm reach the fields under a common parent widget, and saving does
 * not check validity, so a form has to validate first. An event filter on the line edit ends
 * refusals and handles the click that selects the whole text.
 */
#include "common/widgets/custom_form_text_field_form.h"

#include "common/widgets/amount_input.h"
#include "common/widgets/field_frame.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include <utility>

namespace zantiro {

namespace {

// Least side of the prefix and help boxes and least height of the input, in pixels, so the row
// stays equally high with or without them.
constexpr int adornmentBox = 40;
constexpr int adornmentIcon = 18;

QColor readOnlyFill()
{
    QColor tint = AppTheme::colors().disabled;
    tint.setAlphaF(0.08f);
    return tint;
}

QLabel* smallLabel(const QString& text, const char* objectName, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

// The order matters: buildFrame makes the label the buddy of the input, so the label comes first,
// and setReadOnly and the alignment callback use the frame and input it creates. The three
// callbacks are moved out of params before buildFrame reads the rest.
CustomFormTextFieldForm::CustomFormTextFieldForm(Params params, QWidget* parent)
    : QWidget(parent)
    , m_validator(std::move(params.validator))
    , m_onSaved(std::move(params.onSaved))
    , m_onChanged(std::move(params.onChanged))
    , m_selectAllOnRepeatClick(params.selectAllOnRepeatClick)
{
    setObjectName(QStringLiteral("customFormTextField"));
    m_label = smallLabel(params.label, "formFieldLabel", AppTheme::colors().primaryDark, this);
    setRole(m_label, Role::fieldLabel);
    m_label->setVisible(!params.label.isEmpty());
    buildFrame(params);
    m_error = smallLabel(QString(), "formFieldError", AppTheme::colors().error, this);
    m_error->setWordWrap(true);
    m_error->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_label);
    column->addWidget(m_frame);
    column->addWidget(m_error);
    setReadOnly(params.readOnly);
    // textAlign is captured by value, so the callback does not depend on params, which ends with
    // the constructor.
    followLayoutDirection(this, [this, textAlign = params.textAlign] {
        m_label->setAlignment(alignedToLayout(this, Qt::AlignLeft));
        m_error->setAlignment(alignedToLayout(this, Qt::AlignLeft));
        m_edit->setAlignment(alignedToLayout(this, textAlign | Qt::AlignVCenter));
    });
}

// Fills the row from start to end: prefix icon, input, help button. The two add functions append
// to the frame's layout, so the order of the calls is the order on screen.
void CustomFormTextFieldForm::buildFrame(const Params& params)
{
    const AppColors& colors = AppTheme::colors();
    m_frame = new FieldFrame(
        { AppTheme::sizes().formFieldRadius, colors.fieldBorder, colors.primary, colors.surface }, this);
    m_frame->setObjectName(QStringLiteral("formFieldFrame"));
    auto* row = new QHBoxLayout(m_frame);
    row->setContentsMargins(8, 0, 0, 0);
    row->setSpacing(0);
    if (params.prefixIcon)
        addPrefixIcon(*params.prefixIcon);
    m_edit = new QLineEdit(m_frame);
    m_edit->setObjectName(QStringLiteral("formFieldInput"));
    setRole(m_edit, Role::bare);
    m_edit->setFrame(false);
    m_edit->setMinimumHeight(adornmentBox);
    if (params.keyboardType == FieldKeyboard::decimal)
        m_edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // An amount rule wins over inputFormatters: when both are given, the formatters are not
    // attached.
    if (params.amount) {
        AmountInput* amount = AmountInput::attach(m_edit, *params.amount);
        // The reason goes to the error line through showRefusal instead.
        amount->setShowsBubble(false);
        connect(amount, &AmountInput::refused, this, &CustomFormTextFieldForm::showRefusal);
    } else if (!params.inputFormatters.empty()) {
        FormatterValidator* filter = FormatterValidator::attach(m_edit, params.inputFormatters);
        connect(filter, &FormatterValidator::refused, this, &CustomFormTextFieldForm::showRefusal);
    }
    row->addWidget(m_edit, 1);
    if (!params.helpText.isEmpty())
        addHelpButton(params.helpText);
    m_label->setBuddy(m_edit);
    m_frame->trackFocusOf(m_edit);
    // Needed by all fields, not just those that select on a repeated click: the filter also ends
    // refusals.
    m_edit->installEventFilter(this);
    // Keys typed after a refused one leave it said, since the text is not what was typed.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Qt emits textEdited for the user's edits and not for setText, so a value set by code
        // does not run onChanged.
        if (m_onChanged && !m_edit->isReadOnly())
            m_onChanged(text);
    });
}

void CustomFormTextFieldForm::addPrefixIcon(AppIcon glyph)
{
    auto* prefix = new QLabel(m_frame);
    prefix->setObjectName(QStringLiteral("formFieldPrefix"));
    prefix->setMinimumSize(adornmentBox, adornmentBox);
    prefix->setAlignment(Qt::AlignCenter);
    prefix->setPixmap(AppIcons::icon(glyph, AppTheme::colors().textSecondary)
                          .pixmap(QSize(adornmentIcon, adornmentIcon), devicePixelRatioF()));
    m_frame->layout()->addWidget(prefix);
}

void CustomFormTextFieldForm::addHelpButton(const QString& helpText)
{
    auto* help = new QToolButton(m_frame);
    help->setObjectName(QStringLiteral("formFieldHelp"));
    help->setAutoRaise(true);
    // Keeps the button out of the Tab order, and a click on it leaves the focus where it was.
    help->setFocusPolicy(Qt::NoFocus);
    help->setMinimumSize(adornmentBox, adornmentBox);
    help->setIcon(AppIcons::icon(AppIcon::info, AppTheme::colors().textSecondary));
    help->setIconSize(QSize(adornmentIcon, adornmentIcon));
    help->setToolTip(helpText);
    m_frame->layout()->addWidget(help);
}

QString CustomFormTextFieldForm::text() const { return m_edit->text(); }

void CustomFormTextFieldForm::setText(const QString& text) { m_edit->setText(text); }

void CustomFormTextFieldForm::setLabel(const QString& label)
{
    m_label->setText(label);
    m_label->setVisible(!label.isEmpty());
}

void CustomFormTextFieldForm::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
    m_frame->setFill(readOnly ? readOnlyFill() : AppTheme::colors().surface);
}

bool CustomFormTextFieldForm::isReadOnly() const { return m_edit->isReadOnly(); }

// Runs the validator, then lets a standing amount refusal override its result: the field is then
// invalid even if the validator accepts the text. Both refusal flags are reset first, so a refusal
// from an earlier run does not linger.
bool CustomFormTextFieldForm::validate()
{
    // A field without a validator accepts what it holds.
    const std::optional<QString> message = m_validator ? m_validator(text()) : std::nullopt;
    m_errorText = message.value_or(QString());
    m_showsRefusal = false;
    m_errorIsRefusal = false;
    // An amount whose typing was refused holds a text the user did not type: it is not taken, and
    // its refusal stays said until the user erases.
    const AmountInput* amount = AmountInput::of(m_edit);
    if (amount && !amount->standingRefusal().isEmpty()) {
        m_errorText = amount->standingRefusal();
        // Marks the stored message as the refusal itself, so that endRefusal drops it instead of
        // showing it again.
        m_errorIsRefusal = true;
        showRefusal(m_errorText);
        return false;
    }
    showError(m_errorText);
    // Validity follows the presence of a message, not its content: an empty string still counts as
    // invalid, though showError then hides the line.
    return !message;
}

void CustomFormTextFieldForm::showError(const QString& message)
{
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    m_frame->setError(!message.isEmpty());
}

// Leaves m_errorText alone. If validation had said "A" and a key is then refused with "B", the
// line shows "B" until endRefusal brings "A" back.
void CustomFormTextFieldForm::showRefusal(const QString& reason)
{
    m_showsRefusal = true;
    showError(reason);
}

// Does nothing while the amount still has a standing refusal, or when no refusal is on show, so it
// can be called on each erase key and loss of focus.
void CustomFormTextFieldForm::endRefusal()
{
    const AmountInput* amount = AmountInput::of(m_edit);
    if (amount && !amount->standingRefusal().isEmpty())
        return;
    if (!std::exchange(m_showsRefusal, false))
        return;
    // After a validation that failed on a refusal, the stored message is that refusal, so there is
    // nothing older to go back to and the line is cleared.
    if (std::exchange(m_errorIsRefusal, false))
        m_errorText.clear();
    showError(m_errorText);
}

void CustomFormTextFieldForm::save()
{
    if (m_onSaved)
        m_onSaved(text());
}

// True when there are no fields under root. The search goes down through nested widgets but does
// not include root itself.
bool CustomFormTextFieldForm::validateForm(QWidget* root)
{
    bool valid = true;
    const auto fields = root->findChildren<CustomFormTextFieldForm*>();
    // validate() stands left of && on purpose: the other way round, the first invalid field would
    // stop the later ones from being checked and showing their messages.
    for (CustomFormTextFieldForm* field : fields)
        valid = field->validate() && valid;
    return valid;
}

void CustomFormTextFieldForm::saveForm(QWidget* root)
{
    const auto fields = root->findChildren<CustomFormTextFieldForm*>();
    for (CustomFormTextFieldForm* field : fields)
        field->save();
}

// Qt gives the focus before it delivers the press that caused it, so a press right after a focus
// by mouse is the first click, which places the caret.
bool CustomFormTextFieldForm::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the field, or erasing, ends what a refused key said; a context menu's moment away does not.
    if (watched == m_edit
        && ((event->type() == QEvent::FocusOut
                && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            || (event->type() == QEvent::KeyPress
                && AmountInput::isEraseKey(static_cast<QKeyEvent*>(event)))))
        endRefusal();
    if (watched != m_edit || !m_selectAllOnRepeatClick)
        return QWidget::eventFilter(watched, event);
    // Focus by Tab or by code leaves this false, so the first click after it already selects
    // everything.
    if (event->type() == QEvent::FocusIn)
        m_focusedByPress = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The flag is used up by the first click, which goes on to the line edit; the next click
        // finds it false and selects all.
        if (std::exchange(m_focusedByPress, false) || !m_edit->hasFocus())
            return false;
        m_edit->selectAll();
        // The press is swallowed, since the line edit would otherwise place the caret and drop the
        // selection just made.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zantiro

#include "common/widgets/custom_text_field.h"

#include "common/widgets/field_frame.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace zantiro {

CustomTextField::CustomTextField(Params params, QWidget* parent)
    : QWidget(parent)
    , m_onSubmitted(std::move(params.onSubmitted))
    , m_action(params.textInputAction)
{
    setObjectName(QStringLiteral("customTextField"));
    const AppColors& colors = AppTheme::colors();
    const AppSizes& sizes = AppTheme::sizes();
    m_label = new QLabel(params.label, this);
    m_label->setObjectName(QStringLiteral("textFieldLabel"));
    setRole(m_label, Role::fieldLabel);
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::WindowText, colors.primaryDark);
    m_label->setPalette(labelPalette);

    m_frame = new FieldFrame(
        { sizes.plainFieldRadius, colors.primary, colors.primaryDark, colors.surface }, this);
    m_frame->setObjectName(QStringLiteral("textFieldFrame"));
    m_edit = new QLineEdit(m_frame);
    m_edit->setObjectName(QStringLiteral("textFieldInput"));
    setRole(m_edit, Role::bare);
    m_edit->setFrame(false);
    m_label->setBuddy(m_edit);
    m_frame->trackFocusOf(m_edit);
    auto* row = new QHBoxLayout(m_frame);
    row->setContentsMargins(
        sizes.inputPaddingH - 4, sizes.inputPaddingV - 2, sizes.inputPaddingH - 4, sizes.inputPaddingV - 2);
    row->addWidget(m_edit);
    if (params.obscureText) {
        // Password mode also turns off prediction and substitutions of the input method.
        m_edit->setEchoMode(QLineEdit::Password);
        // style: the field shows "•" for each character wherever it stands, themed or not: Qt takes a
        // password's mask from the style alone, which only a style sheet or a style of its own sets.
        m_edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    }
    connect(m_edit, &QLineEdit::returnPressed, this, &CustomTextField::submit);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_label);
    column->addWidget(m_frame);
    followLayoutDirection(this, [this] {
        m_label->setAlignment(alignedToLayout(this, Qt::AlignLeft));
        m_edit->setAlignment(alignedToLayout(this, Qt::AlignLeft | Qt::AlignVCenter));
    });
}

QString CustomTextField::text() const { return m_edit->text(); }

void CustomTextField::setText(const QString& text) { m_edit->setText(text); }

void CustomTextField::setLabel(const QString& label) { m_label->setText(label); }

QString CustomTextField::label() const { return m_label->text(); }

void CustomTextField::submit()
{
    if (m_onSubmitted)
        m_onSubmitted(m_edit->text());
    if (m_action == TextInputAction::next) {
        // Tab through the window's own focus chain, as the keyboard would.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(m_edit, &tab);
    }
}

} // namespace zantiro

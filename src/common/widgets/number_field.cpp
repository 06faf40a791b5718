#include "common/widgets/number_field.h"

#include "common/widgets/amount_input.h"
#include "common/widgets/ui_locale.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <utility>

namespace zantiro {

namespace {

constexpr int adornmentGap = 4; // between a prefix or suffix and the value

} // namespace

NumberField::NumberField(Params params, QWidget* parent)
    : QWidget(parent)
    , m_isDecimal(params.isDecimal)
    , m_decimals(params.decimals)
    , m_onChanged(std::move(params.onChanged))
{
    m_label = new QLabel(params.label, this);
    m_label->setObjectName(QStringLiteral("numberFieldLabel"));
    // A French label stays at the start of an Arabic layout too, above its field's start.
    keepAlignedToLayout(m_label, Qt::AlignLeft | Qt::AlignVCenter);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("numberFieldInput"));
    m_label->setBuddy(m_edit);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(adornmentGap);
    column->addWidget(m_label);
    column->addWidget(m_edit);

    // The app's one amount rule: typing, pasting and dropping are judged alike, and a refusal says why.
    m_amountInput = AmountInput::attach(m_edit,
        AmountRule { .decimals = m_isDecimal ? m_decimals : 0,
            .kind = m_isDecimal ? AmountKind::amount : AmountKind::quantity });

    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_onChanged)
            m_onChanged(text);
        emit changed(text);
    });

    if (!params.prefixText.isEmpty())
        adornmentRow()->insertWidget(0, m_prefix = addAdornment(params.prefixText, "numberFieldPrefix"));
    if (!params.suffixText.isEmpty())
        adornmentRow()->addWidget(m_suffix = addAdornment(params.suffixText, "numberFieldSuffix"));
    if (m_prefix || m_suffix)
        updateTextMargins();
}

// Prefix and suffix sit inside the line edit, and text margins keep the value clear of them.
QHBoxLayout* NumberField::adornmentRow()
{
    if (auto* row = qobject_cast<QHBoxLayout*>(m_edit->layout()))
        return row;
    auto* row = new QHBoxLayout(m_edit);
    const int inset = m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_edit) + 2;
    row->setContentsMargins(inset, 0, inset, 0);
    row->setSpacing(0);
    row->addStretch();
    m_edit->installEventFilter(this);
    return row;
}

void NumberField::setSuffixText(const QString& text)
{
    if (!m_suffix) {
        if (text.isEmpty())
            return;
        adornmentRow()->addWidget(m_suffix = addAdornment(text, "numberFieldSuffix"));
    }
    m_suffix->setText(text);
    m_suffix->setVisible(!text.isEmpty());
    updateTextMargins();
}

QLabel* NumberField::addAdornment(const QString& text, const char* objectName)
{
    auto* adornment = new QLabel(text, m_edit);
    adornment->setObjectName(QString::fromLatin1(objectName));
    adornment->setForegroundRole(QPalette::PlaceholderText);
    // Clicks go to the line edit underneath.
    adornment->setAttribute(Qt::WA_TransparentForMouseEvents);
    return adornment;
}

void NumberField::updateTextMargins()
{
    const auto width = [this](const QLabel* adornment) {
        return adornment && !adornment->text().isEmpty()
            ? m_edit->fontMetrics().horizontalAdvance(adornment->text()) + adornmentGap
            : 0;
    };
    // Text margins are physical sides while the row layout mirrors under right-to-left.
    const int before = width(m_prefix);
    const int after = width(m_suffix);
    if (m_edit->isRightToLeft())
        m_edit->setTextMargins(after, 0, before, 0);
    else
        m_edit->setTextMargins(before, 0, after, 0);
}

bool NumberField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::LayoutDirectionChange:
            updateTextMargins();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zantiro

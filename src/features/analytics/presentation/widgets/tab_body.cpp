/*
 * Supplies the parts that analytics views are assembled from: a slot that holds one widget at a
 * time, and builders for columns, notes, spinners and labels. ListSlot finds the names of its
 * lines by object name, so the code that builds the rows must give those labels the name passed to
 * the constructor.
 */
#include "features/analytics/presentation/widgets/tab_body.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/generic_list/elided_label.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zantiro::analytics {

// The layout starts without a parent and belongs to the owner's layout once it is added there.
ListSlot::ListSlot(QString lineName)
    : m_lineName(std::move(lineName))
    , m_layout(new QVBoxLayout)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void ListSlot::show(QWidget* content)
{
    // Hiding takes the old widget out of the layout's reckoning at once, while deleteLater() lets
    // a replacement begin inside one of that widget's own handlers. The new content must therefore
    // be another widget than the one held.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    m_layout->addWidget(content);
}

int ListSlot::contentHeight() const { return m_content ? m_content->height() : 0; }

QStringList ListSlot::texts() const
{
    if (!m_content)
        return {};
    // A note is itself a QLabel, so its text is the whole answer. Other content is searched for
    // named lines, and a spinner gives an empty list.
    if (const auto* text = qobject_cast<const QLabel*>(m_content))
        return { text->text() };
    QStringList out;
    for (const ElidedLabel* name : m_content->findChildren<ElidedLabel*>(m_lineName))
        out.append(name->text());
    return out;
}

QString nameOrCode(const QString& name, const QString& code)
{
    // The test is on what shownField() returns, not on the raw name, so a name it reduces to
    // nothing also gives way to the code.
    const QString shown = shownField(name);
    return shown.isEmpty() ? shownField(code) : shown;
}

QString labelOrId(const QString& label, qint64 id)
{
    // An empty label with id 42 gives "#42"; a label made of spaces is not empty and is kept.
    return label.isEmpty() ? QStringLiteral("#") + QString::number(id) : label;
}

QVBoxLayout* tabColumn(QWidget* body)
{
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 4, 0, 16);
    column->setSpacing(16);
    return column;
}

QVBoxLayout* boxColumn(QWidget* box, int spacing)
{
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QLabel* centredNote(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMinimumHeight(60);
    setInk(label, kSlate);
    return label;
}

QWidget* listLoading(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 24, 0, 24);
    auto* spinner = new CircularProgressIndicator(box);
    spinner->setDiameter(28);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    return box;
}

QLabel* styledLabel(const QString& text, const QColor& color, double pixelSize, int weight, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Pixel sizes are whole numbers here, so 12.5 becomes 13.
    setTextLook(label, qRound(pixelSize), QFont::Weight(weight), color);
    return label;
}

ElidedLabel* nameLabel(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* label = new ElidedLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextStyle(13, QFont::DemiBold);
    label->setColor(kInk);
    // With an ignored width, a long name does not widen its row: the label takes the room it is
    // given and cuts the text to it.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return label;
}

} // namespace zantiro::analytics

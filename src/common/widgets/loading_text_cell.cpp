/*
 * Holds a spinner and a label side by side and shows one at a time. The constructor picks neither
 * state; subclasses do, through showWaiting and showText.
 */
#include "common/widgets/loading_text_cell.h"

#include "common/widgets/circular_progress_indicator.h"

#include <QBoxLayout>
#include <QLabel>

namespace zantiro {

LoadingTextCell::LoadingTextCell(const QString& name, const QString& textName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_progress = new CircularProgressIndicator(this);
    m_progress->setDiameter(14);
    m_progress->setStrokeWidth(2);
    m_label = new QLabel(this);
    m_label->setObjectName(textName);
    row->addWidget(m_progress);
    row->addWidget(m_label);
    row->addStretch(1);
}

LoadingTextCell::~LoadingTextCell() = default;

// isHidden reflects the cell's own setVisible calls, so the answer holds even while the cell is
// off screen, where isVisible would be false.
QString LoadingTextCell::text() const { return m_label->isHidden() ? QString() : m_label->text(); }

bool LoadingTextCell::isLoading() const { return !m_progress->isHidden(); }

void LoadingTextCell::showWaiting()
{
    m_progress->setVisible(true);
    // The label keeps its old text while hidden; text() returns an empty string meanwhile.
    m_label->setVisible(false);
}

void LoadingTextCell::showText(const QString& text)
{
    m_progress->setVisible(false);
    m_label->setVisible(true);
    m_label->setText(text);
}

} // namespace zantiro

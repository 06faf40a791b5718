/*
 * Keeps one built view for the current width mode; the constructor and each resize that changes
 * the mode go through build().
 */
#include "features/pos/presentation/layout/pos_responsive_shell.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace zantiro {

PosResponsiveShell::PosResponsiveShell(Builder builder, QWidget* parent)
    : QWidget(parent)
    , m_builder(std::move(builder))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build(PosLayoutSpec::forWidth(width()));
}

void PosResponsiveShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const PosLayoutSpec spec = PosLayoutSpec::forWidth(event->size().width());
    if (spec != m_spec)
        build(spec);
}

void PosResponsiveShell::build(const PosLayoutSpec& spec)
{
    // Set before the builder runs, so spec() already gives the new mode; the old view is deleted
    // first, so two never coexist.
    m_spec = spec;
    delete m_view;
    m_view = m_builder(this, spec);
    if (m_view)
        layout()->addWidget(m_view);
}

} // namespace zantiro

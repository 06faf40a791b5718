/*
 * Builds a titled panel as one column: a head row with the title and, when given, a view at its
 * right, then the content. Ready-made content is moved into the card, while content given as a
 * function is built with the card as its parent.
 */
#include "features/analytics/presentation/widgets/analytics_section_card.h"

#include "core/theme/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zantiro {

AnalyticsSectionCard::AnalyticsSectionCard(
    const QString& title, QWidget* child, QWidget* trailing, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("analytics_section_card"));
    setRole(this, Role::panel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("analytics_section_title"));
    // A long title wraps, and the trailing view stays level with its first line.
    m_title->setWordWrap(true);
    setRole(m_title, Role::sectionTitle);
    head->addWidget(m_title, 1);
    if (trailing) {
        trailing->setParent(this);
        head->addWidget(trailing, 0, Qt::AlignTop);
    }
    column->addLayout(head);
    if (child) {
        child->setParent(this);
        column->addWidget(child);
    }
}

AnalyticsSectionCard::AnalyticsSectionCard(
    const QString& title, const std::function<QWidget*(QWidget* parent)>& content, QWidget* parent)
    : AnalyticsSectionCard(title, nullptr, nullptr, parent)
{
    // The constructor called first has already set the column and put the head in it, which is why
    // the cast holds and the content lands under the title.
    static_cast<QVBoxLayout*>(layout())->addWidget(content(this));
}

QString AnalyticsSectionCard::title() const { return m_title->text(); }

} // namespace zantiro

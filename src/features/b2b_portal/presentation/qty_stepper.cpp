/*
 * Shows a quantity between two buttons and proposes the next one without applying it. A click
 * emits changed() with the quantity one step away, while the label and m_quantity stay as they
 * were built, so the owner has to create a new stepper to show the value it accepts. The minimum
 * is used once, to decide whether minus is enabled, and there is no upper limit.
 */
#include "features/b2b_portal/presentation/qty_stepper.h"

#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/b2b_portal/presentation/portal_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <cmath>

namespace zantiro::b2b {

// Below 1e15 a whole double converts to qint64 exactly, so 3.0 gives "3". Larger values skip the
// cast, which could overflow. Twelve digits hide the error of added steps: 0.1 + 0.2 shows as
// "0.3".
QString QtyStepper::quantityText(double quantity)
{
    if (std::floor(quantity) == quantity && std::abs(quantity) < 1e15)
        return QString::number(qint64(quantity));
    return QString::number(quantity, 'g', 12);
}

QtyStepper::QtyStepper(double quantity, double step, double minimum, QWidget* parent)
    : QWidget(parent)
    , m_quantity(quantity)
    , m_step(step)
    , m_minus(new QToolButton(this))
    , m_value(new QLabel(quantityText(quantity), this))
    , m_plus(new QToolButton(this))
{
    setObjectName(QStringLiteral("portalQtyStepper"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_minus->setIcon(MaterialIcons::icon(QStringLiteral("remove"), PortalColors::onSurface));
    m_minus->setAccessibleName(QStringLiteral("Moins"));
    m_plus->setIcon(MaterialIcons::icon(QStringLiteral("add"), PortalColors::onSurface));
    m_plus->setAccessibleName(QStringLiteral("Plus"));
    for (QToolButton* button : { m_minus, m_plus }) {
        button->setAutoRaise(true);
        button->setIconSize(QSize(20, 20));
        button->setFixedSize(36, 36);
        button->setCursor(Qt::PointingHandCursor);
    }
    // A hair under the minimum still counts as reaching it: 0.1 steps add up inexactly.
    m_minus->setEnabled(quantity - step >= minimum - 1e-9);
    m_value->setObjectName(QStringLiteral("portalQtyValue"));
    setRole(m_value, Role::emphasis);
    m_value->setAlignment(Qt::AlignCenter);
    m_value->setMinimumWidth(32);
    row->addWidget(m_minus);
    row->addWidget(m_value);
    row->addWidget(m_plus);
    // With a quantity of 2.5 and a step of 0.5, minus emits 2 and plus emits 3. A second click on
    // the same stepper emits the same value again.
    connect(m_minus, &QToolButton::clicked, this, [this] { emit changed(m_quantity - m_step); });
    connect(m_plus, &QToolButton::clicked, this, [this] { emit changed(m_quantity + m_step); });
}

QString QtyStepper::text() const { return m_value->text(); }

} // namespace zantiro::b2b

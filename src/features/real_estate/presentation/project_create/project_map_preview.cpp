/*
 * Shows a project's coordinates and address in a fixed-height box that stands in for a map. The
 * constructor builds the labels and then calls setValues with nothing set, so the box starts in
 * its empty form. Later calls to setValues replace both texts, and the two getters read them back
 * from the labels, which are the only place they are kept.
 */
#include "features/real_estate/presentation/project_create/project_map_preview.h"

#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zantiro {

PlaceholderProjectMapPreview::PlaceholderProjectMapPreview(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("projectMapPreview"));
    setFixedHeight(150);
    setRole(this, Role::well);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(12, 12, 12, 12);
    box->setSpacing(6);
    // This stretch and the one at the end share the spare height, which keeps the content centred.
    box->addStretch(1);
    auto* icon = new QLabel(this);
    icon->setPixmap(kit::icon(QStringLiteral("map"), kit::kSlate).pixmap(QSize(36, 36)));
    box->addWidget(icon, 0, Qt::AlignHCenter);
    m_coordinates = new QLabel(this);
    m_coordinates->setObjectName(QStringLiteral("mapPreviewCoordinates"));
    m_coordinates->setAlignment(Qt::AlignCenter);
    setInk(m_coordinates, AppTheme::colors().ink);
    box->addWidget(m_coordinates);
    m_address = new ElidedLabel(QString(), this);
    m_address->setObjectName(QStringLiteral("mapPreviewAddress"));
    m_address->setAlignment(Qt::AlignHCenter);
    m_address->setColor(kit::kSlate);
    m_address->setTextStyle(12, QFont::Normal);
    // The address's own width is ignored, so a long one cannot widen the box.
    m_address->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    box->addWidget(m_address);
    box->addStretch(1);
    // Has to come last, since it writes to both labels.
    setValues(std::nullopt, std::nullopt, QString());
}

void PlaceholderProjectMapPreview::setValues(
    std::optional<double> latitude, std::optional<double> longitude, const QString& address)
{
    m_coordinates->setText(project_create::coordinatesText(latitude, longitude));
    const QString line = address.trimmed();
    m_address->setText(line);
    // The tooltip gives the whole address when the label has to shorten it.
    m_address->setToolTip(line);
    m_address->setVisible(!line.isEmpty());
}

QString PlaceholderProjectMapPreview::coordinates() const { return m_coordinates->text(); }

QString PlaceholderProjectMapPreview::address() const { return m_address->text(); }

} // namespace zantiro

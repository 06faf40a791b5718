/*
 * Builds the company and store fields with their two buttons, and hands them out through
 * accessors. Nothing is parsed or saved here: the settings page connects the buttons, reads the
 * fields and watches the store field for loss of focus, which is what makes the note under it
 * true.
 */
#include "features/pos/settings/presentation/pos_scope_section.h"

#include "core/theme/app_icons.h"
#include "features/pos/settings/presentation/settings_fields.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zantiro {

PosScopeSection::PosScopeSection(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(settings_fields::sectionTitle(QStringLiteral("Scope")));
    auto* fields = new QHBoxLayout;
    m_companyId = settings_fields::digitsField("companyId");
    // The same value the page falls back to when this field can't be read as a number.
    m_companyId->setText(QStringLiteral("1"));
    // Both at the top: the store's note under its field would lower the company's otherwise.
    fields->addWidget(settings_fields::labelled(QStringLiteral("Company ID"), m_companyId), 1, Qt::AlignTop);
    // Starts empty, unlike the company: the page takes an empty field as no store.
    m_storeId = settings_fields::digitsField("storeId");
    fields->addWidget(settings_fields::labelled(QStringLiteral("Store ID (requis pour pairing)"), m_storeId,
                          QStringLiteral("⚠️ Auto-enregistré quand tu quittes le champ")),
        1, Qt::AlignTop);
    column->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    m_save = settings_fields::button(
        QStringLiteral("Enregistrer scope"), AppIcons::icon(AppIcon::save), "saveScope");
    m_viewConfig = settings_fields::button(
        QStringLiteral("Voir la config"), AppIcons::icon(AppIcon::visibility), "viewConfig");
    buttons->addWidget(m_save);
    buttons->addWidget(m_viewConfig);
    buttons->addStretch();
    column->addLayout(buttons);
}

} // namespace zantiro

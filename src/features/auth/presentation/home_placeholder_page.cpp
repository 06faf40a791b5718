/*
 * Shows a centred title above the username kept in the preferences. The name is read once, in the
 * constructor, so a preference changed later does not reach a page already built.
 */
#include "features/auth/presentation/home_placeholder_page.h"

#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/session/session_service.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>

namespace zantiro {

HomePlaceholderPage::HomePlaceholderPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homePlaceholderPage"));
    auto* title = new QLabel(QStringLiteral("Accueil"), this);
    title->setObjectName(QStringLiteral("homeTitle"));
    AppTheme::applyTextStyle(title, TextStyle::titleLarge);
    Preferences& preferences = *container.read(preferencesProvider);
    // Without a stored name the label is empty but keeps its place in the column.
    auto* user = new QLabel(preferences.getString(SessionService::kUsername).value_or(QString()), this);
    user->setObjectName(QStringLiteral("homeUserName"));

    auto* column = new QVBoxLayout(this);
    // This stretch and its twin below share the spare height, which holds both labels in the
    // middle.
    column->addStretch(1);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addWidget(user, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

} // namespace zantiro

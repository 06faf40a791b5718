/*
 * Lets the user pick the reference cost method from a group of radio buttons and saves it. The
 * provider's state selects the loading, error or form view through showState, and m_chosen holds
 * the selection between the radio buttons and save. The first loaded value sets m_chosen, after
 * which only a click changes it. A successful save invalidates the provider, and the state that
 * follows passes through showState again without replacing the choice.
 */
#include "features/company/presentation/profitability_settings_page.h"

#include "common/widgets/busy_button.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/widget_task.h"
#include "core/network/dio_client_provider.h"
#include "core/network/failure_words.h"
#include "core/network/write_intent.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/company/data/settings_requests.h"
#include "features/company/presentation/settings_parts.h"
#include "features/company/public/providers.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedLayout>

namespace zantiro {

namespace {
constexpr int kProfitabilityFormWidth = 640;
}

ProfitabilitySettingsPage::ProfitabilitySettingsPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("profitabilitySettingsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PageAppBar(QStringLiteral("Méthode de coût de référence"), {}, true, this));
    m_views = SettingsParts::stateViews(this, column);
    QWidget* body = m_views->parentWidget();
    m_error = SettingsParts::centredText(QStringLiteral("profitability_error"), body);
    // The text is set once here, since showState only switches to this view and adds no detail of
    // the failure.
    m_error->setText(QStringLiteral("Impossible de charger la méthode de coût."));
    m_views->addWidget(m_error);

    QWidget* content = nullptr;
    QVBoxLayout* form = nullptr;
    m_formView = SettingsParts::scrollingColumn(body, kProfitabilityFormWidth, &content, &form);
    auto* explanation
        = new QLabel(QStringLiteral("Cette méthode est utilisée par défaut pour les estimations de "
                                    "rentabilité et les valorisations actuelles.\n\n"
                                    "Elle ne modifie pas les ventes ni les marges historiques."),
            content);
    explanation->setObjectName(QStringLiteral("profitability_explanation"));
    explanation->setWordWrap(true);
    keepAlignedToLayout(explanation, Qt::AlignLeft);
    form->addWidget(explanation);
    form->addSpacing(8);
    m_choices = new QButtonGroup(this);
    for (const ProfitabilityCostBasis basis : allCostBases()) {
        auto* radio = new QRadioButton(costBasisLabel(basis), content);
        radio->setObjectName(QStringLiteral("profitability_") + costBasisName(basis));
        radio->setMinimumHeight(36);
        // The enum value doubles as the button id: idClicked casts it back to a basis and
        // showState finds the button by it. The values must therefore be distinct, and none may be
        // -1, which Qt reads as a request to assign an id itself.
        m_choices->addButton(radio, static_cast<int>(basis));
        // As wide as its label: a press beside it would hit nothing.
        form->addWidget(radio, 0, Qt::AlignLeading);
    }
    tabStopAtCheckedChoice(m_choices);
    // idClicked reports clicks and not setChecked, so showState can check a button without this
    // handler writing m_chosen.
    connect(m_choices, &QButtonGroup::idClicked, this,
        [this](int id) { m_chosen = static_cast<ProfitabilityCostBasis>(id); });
    form->addSpacing(12);
    m_save = new BusyButton(
        AppIcons::icon(AppIcon::save, AppTheme::colors().onPrimary), QStringLiteral("Enregistrer"), content);
    m_save->setObjectName(QStringLiteral("profitability_save"));
    m_save->setMinimumHeight(44);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    form->addWidget(m_save, 0, Qt::AlignLeading);
    form->addStretch(1);
    m_views->addWidget(m_formView);

    // Listening starts last because showState needs the views, the button group and its buttons in
    // place.
    m_subscription = m_container.listen(
        profitabilitySettingsProvider, [this](const AsyncValue<ProfitabilitySettings>&) { showState(); },
        true);
}

ProfitabilitySettingsPage::~ProfitabilitySettingsPage() = default;

QString ProfitabilitySettingsPage::errorText() const
{
    return m_views->currentWidget() == m_error ? m_error->text() : QString();
}

// Runs on every change of the provider, including the reload after a save. An error is tested
// first, so it hides the form even if a value is also present; m_chosen is untouched and the form
// returns with the same selection.
void ProfitabilitySettingsPage::showState()
{
    const AsyncValue<ProfitabilitySettings> state = m_container.read(profitabilitySettingsProvider);
    if (state.hasError()) {
        m_views->setCurrentWidget(m_error);
        return;
    }
    if (!state.hasValue()) {
        m_views->setCurrentIndex(0);
        return;
    }
    if (!m_chosen) // a later load never overrides the choice
        m_chosen = state.value()->costBasis;
    // Looks the button up by the id given in the constructor, so allCostBases() has to contain
    // every basis the provider can deliver. If the first load gave one basis and the user then
    // clicked another, a reload checks the clicked one again.
    m_choices->button(static_cast<int>(*m_chosen))->setChecked(true);
    m_views->setCurrentWidget(m_formView);
}

void ProfitabilitySettingsPage::save()
{
    // Without a loaded or clicked basis there is nothing to send, and *m_chosen below relies on
    // this test. The second condition keeps a save from starting while another is running.
    if (!m_chosen || m_saving)
        return;
    setSaving(true);
    startTask(
        this, SettingsRequests::saveProfitability(*m_container.read(dioClientProvider), *m_chosen),
        [this] {
            // Reached only on success, so a failed save leaves the provider's state as it was and
            // the choice still selected.
            m_container.invalidate(profitabilitySettingsProvider);
            SnackbarUtil::showInfo(this, QStringLiteral("Méthode de coût enregistrée."));
            setSaving(false);
        },
        [this](const std::exception_ptr& error) {
            setSaving(false);
            // An unconfirmed save says so in its own words.
            SnackbarUtil::showError(this,
                classifyWriteFailure(error) == WriteFailure::unknown
                    ? writeFailureWords(error)
                    : QStringLiteral("Erreur enregistrement : ") + failureWords(error));
        });
}

// Keeps the flag that save tests in step with the button's look; both the success and the failure
// handler must end the saving state through it.
void ProfitabilitySettingsPage::setSaving(bool saving)
{
    m_saving = saving;
    SettingsParts::showSaving(m_save, saving);
}

} // namespace zantiro

/*
 * Lets the user choose an article family, and offers an optional search text and a maximum beside
 * it. The picker gets its entries from familiesMatching(), which fetches one page of families and
 * filters it locally. A pick is passed on as familyChanged, and family() gives the choice to
 * whoever needs it. The two text fields send no signal from here; their content is read from
 * outside when wanted.
 */
#include "features/printing/labels/presentation/label_family_panel.h"

#include "common/widgets/custom_form_text_field_form.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/theme_roles.h"
#include "features/articles/public/famille_controller.h"
#include "features/articles/public/providers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace zantiro {

namespace {

// The first 50 families, those whose code or name holds the text; none when the list fails.
QCoro::Task<QList<Famille>> familiesMatching(FamilleController* controller, QString query)
{
    QList<Famille> matching;
    try {
        // The task is held in a named local, so it stays alive until the await has finished.
        QCoro::Task<FamilleController::Page> loading
            = controller->fetchPage(0, LabelFamilyPanel::kFamilyPageSize);
        const FamilleController::Page page = co_await loading;
        // Both sides are lowered, so "BOI" finds "Bois". A blank query keeps every family that was
        // fetched, which is what an unused search should list.
        const QString needle = query.trimmed().toLower();
        for (const Famille& family : page.content) {
            if (needle.isEmpty() || family.code.toLower().contains(needle)
                || family.name.toLower().contains(needle))
                matching.append(family);
        }
    } catch (const std::exception&) {
        // The exception stops here and the caller gets an empty list, so a failed fetch looks the
        // same as no match. Clearing also drops matches gathered before the failure.
        matching.clear();
    }
    co_return matching;
}

} // namespace

LabelFamilyPanel::LabelFamilyPanel(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("labelFamilyPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    FamilleController* controller = container.notifier(familleControllerProvider);
    SearchablePicker<Famille>::Params params;
    // The query is taken by value and moved into the coroutine, which still needs it after this
    // lambda has returned.
    params.load = [controller](QString query) { return familiesMatching(controller, std::move(query)); };
    params.label = [](const Famille& family) { return family.name; };
    params.idOf = [](const Famille& family) { return QVariant(family.id); };
    params.options.searchHint = QStringLiteral("Rechercher une famille...");
    params.options.maxPopupHeight = 350;
    params.options.scheduler = container.read(schedulerProvider);
    m_picker = new SearchablePicker<Famille>(std::move(params), this);
    m_picker->setObjectName(QStringLiteral("labelFamilyPicker"));
    connect(m_picker, &SearchablePickerBase::picked, this, &LabelFamilyPanel::familyChanged);
    auto* pickerLabel = new QLabel(QStringLiteral("Famille"), this);
    setRole(pickerLabel, Role::fieldLabel);
    column->addWidget(pickerLabel);
    column->addWidget(m_picker);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_search = new CustomFormTextFieldForm({ .label = QStringLiteral("Recherche (optionnel)") }, this);
    m_search->setObjectName(QStringLiteral("labelFamilySearch"));
    row->addWidget(m_search, 1);
    m_max = new CustomFormTextFieldForm(
        { .label = QStringLiteral("Max"), .keyboardType = FieldKeyboard::decimal }, this);
    m_max->setObjectName(QStringLiteral("labelFamilyMax"));
    m_max->setFixedWidth(140);
    // A starting text the user may change or clear. It is not checked here and becomes a number
    // only when the request is built.
    m_max->setText(QStringLiteral("30"));
    row->addWidget(m_max);
    column->addLayout(row);
}

// Gives no family both when nothing is chosen and when the chosen one has id 0, because the
// request names the family by its id. Callers can therefore take a returned family as usable.
std::optional<Famille> LabelFamilyPanel::family() const
{
    const std::optional<Famille>& chosen = m_picker->selected();
    if (!chosen || chosen->id == 0)
        return std::nullopt;
    return chosen;
}

} // namespace zantiro

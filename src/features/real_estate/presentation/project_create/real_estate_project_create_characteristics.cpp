// The wizard's characteristics step: the programme's type, units, surfaces, configuration and
// marketing, with its side cards.
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/number_field.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/project_create/characteristics_side_cards.h"
#include "features/real_estate/presentation/project_create/employee_picker_field.h"
#include "features/real_estate/presentation/project_create/program_type_selector.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"
#include "features/real_estate/presentation/project_create/real_estate_project_create_page.h"
#include "features/real_estate/presentation/project_create/step_side_cards.h"
#include "features/real_estate/state/project_create_controller.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QVBoxLayout>

#include <iterator>

namespace zantiro {

namespace {

using namespace project_create;

// Choices for the drop-downs of the configuration card. kUsages serves two of them, the main and
// the secondary usage, so a change there shows in both.
const QStringList kEnergyStandards { QStringLiteral("RT 2012"), QStringLiteral("RT 2020"),
    QStringLiteral("BBC"), QStringLiteral("Non certifié") };
const QStringList kConstructionTypes { QStringLiteral("Béton armé"), QStringLiteral("Charpente métallique"),
    QStringLiteral("Traditionnelle"), QStringLiteral("Préfabriqué") };
const QStringList kFinishStandards { QStringLiteral("Standard"), QStringLiteral("Moyen standing"),
    QStringLiteral("Haut standing"), QStringLiteral("Luxe") };
const QStringList kUsages { QStringLiteral("Habitation"), QStringLiteral("Commerce"),
    QStringLiteral("Bureaux"), QStringLiteral("Parking"), QStringLiteral("Stockage"),
    QStringLiteral("Loisirs") };

// Set up with the program's other globals, so AppTheme::colors() has to work without any earlier
// start-up call.
const QColor& kBannerBlue = AppTheme::colors().statusBlue;

// Builds the notice at the top of the step: an icon, two lines of text and the expected time. Its
// content is fixed, so nothing is kept for a later refresh. The frame belongs to the given parent,
// and the labels to the frame.
QWidget* banner(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("characteristicsBanner"));
    setRole(frame, Role::notice);
    setTone(frame, Tone::info);
    auto* line = new QHBoxLayout(frame);
    line->setContentsMargins(16, 12, 16, 12);
    line->setSpacing(12);
    auto* info = new QLabel(frame);
    info->setPixmap(kit::icon(QStringLiteral("info"), kBannerBlue).pixmap(QSize(22, 22)));
    line->addWidget(info, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* lead = new QLabel(QStringLiteral("Décrivez votre futur programme immobilier."), frame);
    lead->setWordWrap(true);
    setRole(lead, Role::strong);
    texts->addWidget(lead);
    auto* why
        = new QLabel(QStringLiteral("Ces informations permettront à l'ERP de préparer automatiquement les "
                                    "unités, le budget et les indicateurs du projet."),
            frame);
    why->setWordWrap(true);
    texts->addWidget(why);
    // The texts alone take the spare width, which pushes the clock and the duration to the right
    // edge.
    line->addLayout(texts, 1);
    auto* clock = new QLabel(frame);
    clock->setPixmap(kit::icon(QStringLiteral("schedule"), kBannerBlue).pixmap(QSize(18, 18)));
    line->addWidget(clock, 0, Qt::AlignVCenter);
    auto* time = new QLabel(QStringLiteral("4 minutes"), frame);
    setRole(time, Role::emphasis);
    setInk(time, kBannerBlue);
    line->addWidget(time, 0, Qt::AlignVCenter);
    return frame;
}

} // namespace

// Creates the tiles without a parent; buildStep3Caracteristiques hands them to the first card. The
// pointer is kept because refreshCharacteristics marks the chosen tile through it.
QWidget* RealEstateProjectCreatePage::buildProgramTypeSelector()
{
    m_typeSelector = new ProgramTypeSelector;
    // A tap writes its type, also the one already chosen; step 1's drop-down writes the same field.
    connect(m_typeSelector, &ProgramTypeSelector::tapped, this, [this](const QString& type) {
        // Without a controller a tap changes nothing.
        if (m_controller)
            m_controller->mutate([type](ProjectCreateState state) {
                state.projectType = type;
                return state;
            });
    });
    return m_typeSelector;
}

// Builds the step as five cards from top to bottom and returns it without a parent, for the caller
// to place. It creates the type selector, the sales date button, the reminder and the observations
// editor that refreshCharacteristics uses without a null check, so it has to run before the first
// refresh. The object name ends in 2, as does that of the matching side column, whatever the
// number in the method's name.
QWidget* RealEstateProjectCreatePage::buildStep3Caracteristiques()
{
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("projectCreateStep2"));
    auto* box = new QVBoxLayout(step);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(16);
    box->addWidget(banner(step));
    box->addWidget(card(QStringLiteral("category"), QStringLiteral("1. Type de programme"), QString(),
        buildProgramTypeSelector(), step));

    const QString units = QStringLiteral("unités");
    auto* composition = new QWidget;
    auto* compositionBox = new QVBoxLayout(composition);
    compositionBox->setContentsMargins(0, 0, 0, 0);
    // Each row ties a field's name to the state member it edits, so one loop can build all the
    // inputs. plannedUnitsCount, despite its general name, is the one shown as "Appartements";
    // villas and offices have members of their own.
    const std::pair<const char16_t*, std::optional<int> ProjectCreateState::*> counts[] = {
        { u"plannedUnitsCount", &ProjectCreateState::plannedUnitsCount },
        { u"plannedVillasCount", &ProjectCreateState::plannedVillasCount },
        { u"plannedOfficesCount", &ProjectCreateState::plannedOfficesCount },
        { u"plannedCommercialUnitsCount", &ProjectCreateState::plannedCommercialUnitsCount },
        { u"plannedParkingCount", &ProjectCreateState::plannedParkingCount },
        { u"plannedCellarCount", &ProjectCreateState::plannedCellarCount },
        { u"plannedTechnicalRoomsCount", &ProjectCreateState::plannedTechnicalRoomsCount },
        { u"plannedGreenSpacesCount", &ProjectCreateState::plannedGreenSpacesCount },
        { u"plannedElevatorsCount", &ProjectCreateState::plannedElevatorsCount },
        { u"plannedPoolsCount", &ProjectCreateState::plannedPoolsCount },
        { u"plannedBasementsCount", &ProjectCreateState::plannedBasementsCount },
    };
    // Matched to the table above by position: index 1 is plannedVillasCount and "Villas". A count
    // added, removed or moved there needs the same change here, since the loop takes its length
    // from the first table and uses the index for both.
    const char16_t* countLabels[] = { u"Appartements", u"Villas", u"Bureaux", u"Commerces", u"Parkings",
        u"Celliers", u"Locaux techniques", u"Espaces verts", u"Ascenseurs", u"Piscines", u"Sous-sols" };
    QList<QWidget*> countFields;
    for (size_t i = 0; i < std::size(counts); ++i)
        countFields.append(integerField(QString::fromUtf16(counts[i].first),
            QString::fromUtf16(countLabels[i]), units, QString(), counts[i].second, composition));
    compositionBox->addWidget(new ColumnsGrid(countFields, 4, composition));
    box->addWidget(card(QStringLiteral("apartment"), QStringLiteral("2. Composition du projet"),
        QStringLiteral("Nombre prévisionnel par type d'unité."), composition, step));

    auto* surfaces = new QWidget;
    auto* surfacesBox = new QVBoxLayout(surfaces);
    surfacesBox->setContentsMargins(0, 0, 0, 0);
    const QString m2 = QStringLiteral("m²");
    // Same idea as the counts, with a suffix for each row because the units differ: square metres
    // for the areas, a percent sign for the density and nothing for the COS, which is a plain
    // ratio. The label sits in the row here, so there is no second table to keep in step.
    struct Surface {
        const char16_t* field;
        const char16_t* label;
        QString suffix;
        std::optional<double> ProjectCreateState::*member;
    };
    const Surface surfaceRows[] = {
        { u"landArea", u"Surface terrain", m2, &ProjectCreateState::landArea },
        { u"buildableArea", u"Surface constructible", m2, &ProjectCreateState::buildableArea },
        { u"sellableSurface", u"Surface vendable", m2, &ProjectCreateState::sellableSurface },
        { u"commonAreaSurface", u"Surface espaces communs", m2, &ProjectCreateState::commonAreaSurface },
        { u"commercialSurface", u"Surface commerciale", m2, &ProjectCreateState::commercialSurface },
        { u"landUseCoefficient", u"COS", QString(), &ProjectCreateState::landUseCoefficient },
        { u"density", u"Densité", QStringLiteral("%"), &ProjectCreateState::density },
    };
    QList<QWidget*> surfaceFields;
    // The rows are only read while the fields are built: each field receives its own strings and a
    // pointer to a state member, not the row.
    for (const Surface& surface : surfaceRows)
        surfaceFields.append(decimalField(QString::fromUtf16(surface.field),
            QString::fromUtf16(surface.label), 2, surface.suffix, surface.member, surfaces));
    surfacesBox->addWidget(new ColumnsGrid(surfaceFields, 4, surfaces));
    box->addWidget(
        card(QStringLiteral("architecture"), QStringLiteral("3. Surfaces"), QString(), surfaces, step));

    auto* configuration = new QWidget;
    auto* configurationBox = new QVBoxLayout(configuration);
    configurationBox->setContentsMargins(0, 0, 0, 0);
    configurationBox->setSpacing(kSpacing);
    // Three whole numbers and one decimal share this row. The floor count alone passes "R+", the
    // French way of writing floors above the ground floor: 5 stands for R+5.
    configurationBox->addWidget(new ColumnsGrid(
        { integerField(QStringLiteral("buildingCount"), QStringLiteral("Nombre de bâtiments"), QString(),
              QString(), &ProjectCreateState::buildingCount, configuration),
            integerField(QStringLiteral("maxFloors"), QStringLiteral("Nombre d'étages"), QString(),
                QStringLiteral("R+"), &ProjectCreateState::maxFloors, configuration),
            integerField(QStringLiteral("blockCount"), QStringLiteral("Nombre de blocs"), QString(),
                QString(), &ProjectCreateState::blockCount, configuration),
            decimalField(QStringLiteral("maxHeight"), QStringLiteral("Hauteur maximale"), 2,
                QStringLiteral("m"), &ProjectCreateState::maxHeight, configuration) },
        4, configuration));
    // Puts a label over a strict drop-down, so the five uses below differ only by label, field
    // name, choices and state member. It is called only while this method runs, so the captured
    // pointers are still valid.
    const auto dropdown = [this, configuration](const QString& label, const QString& field,
                              const QStringList& options, QString ProjectCreateState::*member) {
        return labelledField(label, strictDropdown(field, options, member, {}, configuration), configuration);
    };
    configurationBox->addWidget(new ColumnsGrid(
        { dropdown(QStringLiteral("Norme énergétique"), QStringLiteral("energyStandard"), kEnergyStandards,
              &ProjectCreateState::energyStandard),
            dropdown(QStringLiteral("Type de construction"), QStringLiteral("constructionType"),
                kConstructionTypes, &ProjectCreateState::constructionType),
            dropdown(QStringLiteral("Finition prévisionnelle"), QStringLiteral("finishStandard"),
                kFinishStandards, &ProjectCreateState::finishStandard),
            dropdown(QStringLiteral("Usage principal"), QStringLiteral("primaryUsage"), kUsages,
                &ProjectCreateState::primaryUsage) },
        4, configuration));
    // On its own line, as wide as one of the four columns above.
    configurationBox->addWidget(new ColumnsGrid(
        { dropdown(QStringLiteral("Usage secondaire"), QStringLiteral("secondaryUsage"), kUsages,
              &ProjectCreateState::secondaryUsage),
            new QWidget(configuration), new QWidget(configuration), new QWidget(configuration) },
        4, configuration));
    box->addWidget(card(QStringLiteral("construction"), QStringLiteral("4. Configuration du projet"),
        QString(), configuration, step));

    auto* marketing = new QWidget;
    auto* marketingBox = new QVBoxLayout(marketing);
    marketingBox->setContentsMargins(0, 0, 0, 0);
    marketingBox->setSpacing(kSpacing);
    // Created without a text: refreshCharacteristics writes the caption together with the date, so
    // the button stays blank until the first refresh.
    m_salesLaunchButton = new QPushButton(marketing);
    m_salesLaunchButton->setObjectName(QStringLiteral("salesLaunchDate"));
    connect(
        m_salesLaunchButton, &QPushButton::clicked, this, &RealEstateProjectCreatePage::pickSalesLaunchDate);
    // The button carries its caption in its own text, which is why its label is empty.
    marketingBox->addWidget(new ColumnsGrid({ labelledField(QString(), m_salesLaunchButton, marketing),
                                                labelledField(QStringLiteral("Commercial responsable"),
                                                    employeeDropdown(QStringLiteral("salesCommercialAgent"),
                                                        &ProjectCreateState::commercialAgent, marketing),
                                                    marketing) },
        2, marketing));
    // Only a reminder: the planned end date cannot be changed from this card.
    // refreshCharacteristics fills it in.
    m_plannedEndReminder = new QLabel(marketing);
    m_plannedEndReminder->setObjectName(QStringLiteral("plannedEndReminder"));
    m_plannedEndReminder->setWordWrap(true);
    setRole(m_plannedEndReminder, Role::caption);
    marketingBox->addWidget(m_plannedEndReminder);
    m_observations = new QTextEdit(marketing);
    m_observations->setObjectName(QStringLiteral("observations"));
    // The state keeps plain text only, so pasted formatting would show here and then be lost.
    m_observations->setAcceptRichText(false);
    // Tab moves on to the next field instead of typing a tab into the text.
    m_observations->setTabChangesFocus(true);
    // Tall enough for two lines of the current font plus 16 pixels: a line spacing of 17 gives 50.
    // Longer texts scroll.
    m_observations->setFixedHeight(m_observations->fontMetrics().lineSpacing() * 2 + 16);
    // The notes of step 1 under another name: each editor writes the one field, and the other
    // takes its text at the next refresh.
    connect(m_observations, &QTextEdit::textChanged, this, [this] {
        const QString text = m_observations->toPlainText();
        // textChanged also fires when the text is set by code. Comparing first means the state is
        // changed only when the text really differs from it, and not at all without a controller.
        if (m_controller && m_controller->state().notes != text)
            m_controller->mutate([text](ProjectCreateState state) {
                state.notes = text;
                return state;
            });
    });
    marketingBox->addWidget(labelledField(QStringLiteral("Observations"), m_observations, marketing));
    box->addWidget(
        card(QStringLiteral("campaign"), QStringLiteral("5. Commercialisation"), QString(), marketing, step));
    // Takes the spare height, so the cards keep their own size at the top instead of spreading
    // out.
    box->addStretch(1);
    return step;
}

// Builds the side column shown with this step. Only the summary card is kept in a member, as it
// alone follows the state; the other two get their content when they are built. It has to run
// before refreshCharacteristics, which uses that card without a null check.
QWidget* RealEstateProjectCreatePage::buildCharacteristicsSidebar()
{
    auto* cards = new QWidget;
    cards->setObjectName(QStringLiteral("projectCreateSidebar2"));
    auto* box = new QVBoxLayout(cards);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(16);
    m_summaryCard = new ProjectSummaryCard(cards);
    box->addWidget(m_summaryCard);
    box->addWidget(new WhyCard(cards));
    box->addWidget(new NextStepCard(QStringLiteral("savings"), QStringLiteral("Combien cela va coûter ?"),
        QStringLiteral("Vous allez estimer le budget prévisionnel de votre projet. L'ERP utilisera "
                       "automatiquement les caractéristiques que vous venez de renseigner."),
        cards));
    return cards;
}

// The member pointer tells the shared pickDate which date of the state it works on.
void RealEstateProjectCreatePage::pickSalesLaunchDate() { pickDate(&ProjectCreateState::salesLaunchDate); }

// Copies the state into the widgets of this step that need it: the tiles, the two date texts, the
// notes editors and the summary card. The number fields and drop-downs are not touched here. Both
// the step and its side column must exist by now, and so must the notes editor of step 1.
void RealEstateProjectCreatePage::refreshCharacteristics(const ProjectCreateState& state)
{
    m_typeSelector->setSelected(state.projectType);
    // Without a date the button reads "Ouverture ventes : Choisir une date", so the same text
    // serves as value and as invitation.
    m_salesLaunchButton->setText(QStringLiteral("Ouverture ventes : ") + formatDate(state.salesLaunchDate));
    m_plannedEndReminder->setText(QStringLiteral("Livraison prévisionnelle déjà définie à l'étape 1 : ")
        + formatDate(state.plannedEndDate) + QLatin1Char('.'));
    // "Notes" and "Observations" show the one field: the editor not typed into follows.
    for (QTextEdit* edit : { m_notes, m_observations })
        if (edit->toPlainText() != state.notes) {
            // Keeps setPlainText from firing textChanged, which would send the text back to the
            // controller in the middle of a refresh. The signals come back at the end of each turn
            // of the loop.
            const QSignalBlocker blocker(edit);
            // Setting the text moves the cursor to the start and clears the undo history. The
            // comparison above spares the editor being typed into, whose text already equals the
            // notes.
            edit->setPlainText(state.notes);
        }
    // The card gets the whole state and picks what it shows, so a new line in the summary needs no
    // change here.
    m_summaryCard->setState(state);
}

} // namespace zantiro

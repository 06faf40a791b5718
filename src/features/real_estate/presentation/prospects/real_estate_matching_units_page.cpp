/*
 * Shows the units that match one prospect's stored requirement and lets the user reserve or view
 * each. A load starts in the constructor, on F5 and after a reservation; its answer goes to show,
 * which builds the cards, or to showGuided, which puts an icon, a title and a sentence in their
 * place. Both swap the content of one scroll area, so the stored button and banner pointers must
 * be renewed with it. A generation number discards answers overtaken by a later load, and the unit
 * id held during a reservation disables the reserve buttons.
 */
#include "features/real_estate/presentation/prospects/real_estate_matching_units_page.h"

#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/alive_guard.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/navigation/shown_again.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/real_estate/data/real_estate_project_model.h"
#include "features/real_estate/presentation/public/unit_reservation_dialog.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/filled_chip.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

#include <utility>

namespace zantiro {

namespace {

// An exact match green, a partial one amber, as the units' statuses.
const QColor& kExact = AppTheme::colors().statusGreen;
const QColor& kPartial = AppTheme::colors().statusAmber;

// The colour is drawn into the pixmap here, so an icon keeps it until its card is built again.
QLabel* matchIcon(const QString& icon, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(MaterialIcons::icon(icon, color).pixmap(size, size));
    return label;
}

// A category other than the two known ones gets grey. The cards built by show do not reach that
// case, because show keeps exact and partial matches alone.
QColor matchCategoryColor(const QString& category)
{
    if (category == u"EXACT")
        return kExact;
    if (category == u"PARTIAL")
        return kPartial;
    return AppTheme::colors().statusGrey;
}

} // namespace

QString RealEstateMatchingUnitsPage::numberText(double value) { return realEstateQuantity(value); }

// Builds the fixed frame, a header over a two-page stack, then starts the first load. The stack
// and the scroll area must exist before refresh, which switches the stack at once.
RealEstateMatchingUnitsPage::RealEstateMatchingUnitsPage(
    ProviderContainer& container, RealEstateProspect prospect, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_prospect(std::move(prospect))
{
    setObjectName(QStringLiteral("realEstateMatchingUnitsPage"));
    // The header's action holds a guarded pointer, so a call that comes after the page is gone
    // does nothing.
    QPointer<RealEstateMatchingUnitsPage> self = this;
    m_header = new EntityHeader(QStringLiteral("Unités compatibles"),
        QStringLiteral("Résultats calculés à partir du besoin enregistré pour ") + m_prospect.shownName()
            + QStringLiteral("."),
        { { QStringLiteral("Fermer"), QStringLiteral("close"),
            [self] {
                if (self)
                    self->close();
            } } },
        nullptr, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    // The progress label must be added first: refresh brings it up as index 0, while the results
    // are shown through m_scroll itself.
    m_stack = new QStackedWidget(this);
    auto* progress = new QLabel(QStringLiteral("Chargement..."), m_stack);
    progress->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(progress);
    m_scroll = new QScrollArea(m_stack);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_stack->addWidget(m_scroll);
    column->addWidget(m_stack, 1);
    // Without a focus policy the page could not take the keyboard focus by click or tab, and F5
    // would not reach keyPressEvent that way.
    setFocusPolicy(Qt::StrongFocus);
    refresh();
}

RealEstateMatchingUnitsPage::~RealEstateMatchingUnitsPage() = default;

// F5 loads again and stops here. Other keys go to QWidget, whose default lets the parent have
// them.
void RealEstateMatchingUnitsPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        refresh();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool RealEstateMatchingUnitsPage::bannerShown() const { return m_banner != nullptr; }

// Puts the progress up and asks the repository for the matches. A prospect without an id has
// nothing to match on the server, so the call returns before touching the state or the screen.
void RealEstateMatchingUnitsPage::refresh()
{
    if (!m_prospect.id)
        return;
    // Each load takes the next number and its callbacks compare it with the current one. If F5
    // starts load 2 while load 1 is still running, the answer to load 1 finds 2 in m_generation
    // and is dropped, whether it succeeded or failed.
    const int generation = ++m_generation;
    m_load = Load::loading;
    // The guided texts are promised empty while the progress shows, so they go now. The matches
    // and buttons of the last result stay until the answer replaces them.
    m_guidedTitle.clear();
    m_guidedText.clear();
    m_stack->setCurrentIndex(0);
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    startTask(
        this, repository->getMatchingUnits(*m_prospect.id),
        [this, generation](QList<RealEstateUnitMatch> matches) {
            if (generation == m_generation)
                show(std::move(matches));
        },
        [this, generation](const std::exception_ptr& error) {
            if (generation != m_generation)
                return;
            // The error arrives as an exception pointer; throwing it again lets the handlers sort
            // it by type.
            try {
                std::rethrow_exception(error);
            } catch (const ApiError& api) {
                // A 404 here is taken to mean that the prospect has no requirement stored. It gets
                // its own state and an invitation to fill the requirement in, not the failure
                // message.
                if (api.status() == 404) {
                    m_load = Load::noRequirement;
                    showGuided(QStringLiteral("home_work"), QStringLiteral("Aucun besoin enregistré"),
                        QStringLiteral(
                            "Complétez le besoin immobilier avant de rechercher des unités compatibles."));
                    return;
                }
                m_load = Load::failed;
                showGuided(QStringLiteral("error_outline"),
                    QStringLiteral("Impossible de charger les unités compatibles."), failureWords(api));
            } catch (...) {
                // Errors that are not an ApiError end in the same failed state, with the text
                // drawn from the exception being handled.
                m_load = Load::failed;
                showGuided(QStringLiteral("error_outline"),
                    QStringLiteral("Impossible de charger les unités compatibles."),
                    SnackbarUtil::extractMessage(std::current_exception()));
            }
        });
}

// Replaces the content with a centred icon, title, text and a way back. It leaves m_load alone, so
// the caller sets the state first: failed, noRequirement, or loaded when the search simply found
// nothing.
void RealEstateMatchingUnitsPage::showGuided(const QString& icon, const QString& title, const QString& text)
{
    m_guidedTitle = title;
    m_guidedText = text;
    // The buttons and the banner belong to the content that setWidget deletes below. The pointers
    // to them are dropped first so that none is left dangling.
    m_shown.clear();
    m_reserveButtons.clear();
    m_viewButtons.clear();
    m_banner = nullptr;
    auto* guided = new QWidget;
    guided->setObjectName(QStringLiteral("matching_guided"));
    auto* column = new QVBoxLayout(guided);
    column->setContentsMargins(24, 48, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(matchIcon(icon, AppTheme::colors().statusGrey, 56, guided), 0, Qt::AlignHCenter);
    auto* heading = new QLabel(title, guided);
    heading->setObjectName(QStringLiteral("matching_guided_title"));
    QFont bold = heading->font();
    bold.setBold(true);
    // The heading is a fifth larger than the normal font: 10 points become 12.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto* body = new QLabel(text, guided);
    body->setObjectName(QStringLiteral("matching_guided_text"));
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    setRole(body, Role::muted);
    body->setMaximumWidth(560);
    column->addWidget(body, 0, Qt::AlignHCenter);
    auto* back = new QPushButton(QStringLiteral("Retour au prospect"), guided);
    back->setObjectName(QStringLiteral("matching_back"));
    back->setProperty("variant", QStringLiteral("outlined"));
    connect(back, &QPushButton::clicked, this, &RealEstateMatchingUnitsPage::close);
    column->addWidget(back, 0, Qt::AlignHCenter);
    // One part of stretch above and two below place the block a third of the way down the spare
    // height.
    column->addStretch(2);
    // The scroll area takes ownership of the new content and deletes the previous one.
    m_scroll->setWidget(guided);
    m_stack->setCurrentWidget(m_scroll);
}

// Builds the list from a successful answer. Within this class the name hides QWidget::show, so a
// plain show() call does not compile here.
void RealEstateMatchingUnitsPage::show(QList<RealEstateUnitMatch> matches)
{
    // An empty answer still counts as loaded, although the guided state is what appears.
    m_load = Load::loaded;
    if (matches.isEmpty()) {
        showGuided(QStringLiteral("search"), QStringLiteral("Aucune unité disponible ne correspond"),
            QStringLiteral(
                "Aucune unité disponible ne correspond exactement aux critères. Élargissez le budget ou "
                "les préférences."));
        return;
    }
    m_guidedTitle.clear();
    m_guidedText.clear();
    m_shown.clear();
    m_reserveButtons.clear();
    m_viewButtons.clear();
    m_banner = nullptr;
    // One pass per category puts the exact matches first and keeps the server's order inside each
    // group: partial A, exact B, partial C, exact D become B, D, A, C. A match of another category
    // falls in neither pass and is left out.
    for (const char* category : { "EXACT", "PARTIAL" })
        for (const RealEstateUnitMatch& match : std::as_const(matches))
            if (match.matchCategory == QLatin1String(category))
                m_shown.append(match);
    // The subtraction below holds because m_shown contains the two categories alone: 5 shown with
    // 2 exact leaves 3 partial. Keeping a third category would need its own count.
    m_exact = int(std::count_if(
        m_shown.cbegin(), m_shown.cend(), [](const auto& m) { return m.matchCategory == u"EXACT"; }));
    m_partial = int(m_shown.size()) - m_exact;

    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("matching_list"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(20, 16, 20, 24);
    column->setSpacing(12);
    auto* counts = new QHBoxLayout;
    counts->setSpacing(12);
    counts->addWidget(
        countCard(QStringLiteral("check_circle"), kExact, m_exact, QStringLiteral("Exactes"), list));
    counts->addWidget(
        countCard(QStringLiteral("info"), kPartial, m_partial, QStringLiteral("Partielles"), list));
    column->addLayout(counts);
    // The notice appears when there are partial matches and no exact one: 0 exact and 3 partial
    // show it, 1 exact and 3 partial do not.
    if (m_exact == 0 && m_partial > 0) {
        auto* banner
            = new QLabel(QStringLiteral("Certaines unités correspondent partiellement aux critères."), list);
        banner->setObjectName(QStringLiteral("matching_banner"));
        banner->setWordWrap(true);
        setRole(banner, Role::notice);
        setTone(banner, Tone::warning);
        m_banner = banner;
        column->addWidget(banner);
    }
    // matchCard appends its two buttons as it builds, so position i in both button lists belongs
    // to match i of m_shown.
    for (const RealEstateUnitMatch& match : std::as_const(m_shown))
        column->addWidget(matchCard(match, list));
    column->addStretch(1);
    m_scroll->setWidget(list);
    m_stack->setCurrentWidget(m_scroll);
    // New buttons start enabled. If the list is rebuilt while a reservation is still in progress,
    // this disables them again.
    updateReserveButtons();
}

QWidget* RealEstateMatchingUnitsPage::countCard(
    const QString& icon, const QColor& color, int count, const QString& label, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("matching_count"));
    setRole(card, Role::card);
    card->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->addWidget(matchIcon(icon, color, 28, card));
    auto* figure = new QLabel(QString::number(count), card);
    figure->setObjectName(QStringLiteral("matching_count_value"));
    setRole(figure, Role::keyFigure);
    row->addWidget(figure);
    auto* text = new QLabel(label, card);
    text->setObjectName(QStringLiteral("matching_count_label"));
    row->addWidget(text, 1);
    return card;
}

// Builds one card from top to bottom: category and title, place, facts, reasons, buttons. Optional
// parts are left out when the unit lacks them. It also records the card's buttons in the page's
// lists, so calling it outside show would break their match with m_shown.
QWidget* RealEstateMatchingUnitsPage::matchCard(const RealEstateUnitMatch& match, QWidget* parent)
{
    const RealEstateUnit& unit = match.unit;
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("matching_card"));
    setRole(card, Role::card);
    card->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);

    auto* top = new QHBoxLayout;
    // Filled with the match's colour, the units' status green and amber, which no tone names.
    auto* chip = new real_estate_ui::FilledChip(
        match.categoryLabel().toUpper(), matchCategoryColor(match.matchCategory), card);
    chip->setObjectName(QStringLiteral("matching_chip"));
    chip->setContentsMargins(8, 1, 8, 1);
    chip->setRadius(9);
    setRole(chip, Role::strong);
    top->addWidget(chip);
    auto* title = new QLabel(unit.displayLabel(), card);
    title->setObjectName(QStringLiteral("matching_title"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    top->addWidget(title, 1);
    column->addLayout(top);

    // The place grows from the project name with what is known, as in "Projet · Bloc B · Étage 2".
    // An empty block is skipped, but the floor is tested for presence, so floor 0 is still
    // written.
    QString place = match.projectName;
    if (unit.block && !unit.block->isEmpty())
        place += QStringLiteral(" · Bloc ") + *unit.block;
    if (unit.floor)
        place += QStringLiteral(" · Étage ") + QString::number(*unit.floor);
    auto* where = new QLabel(place, card);
    where->setObjectName(QStringLiteral("matching_place"));
    setRole(where, Role::muted);
    column->addWidget(where);

    QStringList factTexts;
    auto* facts = new QHBoxLayout;
    facts->setSpacing(16);
    // Adds an icon and its text to the row. factTexts is captured by reference, which holds
    // because the lambda is used within this call alone; the list serves to tell whether a fact
    // was added.
    const auto fact = [card, facts, &factTexts](const QString& icon, const QString& text) {
        auto* box = new QHBoxLayout;
        box->setSpacing(4);
        box->addWidget(matchIcon(icon, AppTheme::colors().slate, 16, card));
        auto* label = new QLabel(text, card);
        label->setObjectName(QStringLiteral("matching_fact"));
        box->addWidget(label);
        facts->addLayout(box);
        factTexts.append(text);
    };
    if (unit.salePrice)
        fact(QStringLiteral("sell"), numberText(*unit.salePrice) + QStringLiteral(" TND HT"));
    if (unit.surfaceArea)
        fact(QStringLiteral("architecture"), numberText(*unit.surfaceArea) + QStringLiteral(" m²"));
    if (unit.roomCount)
        fact(QStringLiteral("apartment"), unit.typologyLabel());
    facts->addStretch(1);
    // A row without facts would still cost the column its spacing, so it is not added. It has no
    // parent yet, which is why it must be deleted by hand.
    if (!factTexts.isEmpty())
        column->addLayout(facts);
    else
        delete facts;

    // The divider comes with the reasons, so a card without any does not end its text on a bare
    // line.
    if (!match.matchedCriteria.isEmpty() || !match.unmatchedCriteria.isEmpty() || !match.warnings.isEmpty()) {
        QFrame* divider = kit::divider(card);
        divider->setObjectName(QStringLiteral("matching_divider"));
        column->addWidget(divider);
        const auto reason = [card, column](const QString& icon, const QColor& color, const QString& text) {
            auto* row = new QHBoxLayout;
            row->addWidget(matchIcon(icon, color, 16, card));
            auto* label = new QLabel(text, card);
            label->setObjectName(QStringLiteral("matching_reason"));
            label->setWordWrap(true);
            setInk(label, color);
            row->addWidget(label, 1);
            column->addLayout(row);
        };
        // Criteria met come first, then those missed, then the warnings, each with its own icon
        // and colour.
        for (const QString& text : match.matchedCriteria)
            reason(QStringLiteral("check"), kExact, text);
        for (const QString& text : match.unmatchedCriteria)
            reason(QStringLiteral("close"), AppTheme::toneColor(Tone::danger), text);
        for (const QString& text : match.warnings)
            reason(QStringLiteral("info"), AppTheme::toneColor(Tone::warning), text);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPointer<RealEstateMatchingUnitsPage> self = this;
    auto* view = new QPushButton(QStringLiteral("Voir"), card);
    view->setObjectName(QStringLiteral("matching_view"));
    view->setProperty("variant", QStringLiteral("outlined"));
    // The match is captured by value: the parameter refers to an element of m_shown, which a later
    // load clears.
    connect(view, &QPushButton::clicked, this, [self, match] {
        if (self)
            fireAndForget(self->viewUnit(match));
    });
    buttons->addWidget(view);
    auto* reserve = new QPushButton(QStringLiteral("Réserver"), card);
    reserve->setObjectName(QStringLiteral("matching_reserve"));
    connect(reserve, &QPushButton::clicked, this, [self, match] {
        if (self)
            fireAndForget(self->reserveUnit(match));
    });
    buttons->addWidget(reserve);
    column->addLayout(buttons);
    m_viewButtons.append(view);
    m_reserveButtons.append(reserve);
    return card;
}

// One reservation blocks the reserve buttons of all the cards, not just the card it was started
// from.
void RealEstateMatchingUnitsPage::updateReserveButtons()
{
    for (QPushButton* button : std::as_const(m_reserveButtons))
        button->setEnabled(!m_reserving);
}

// Runs one reservation from dialog to result. The match is taken by value because the coroutine
// goes on after its caller has returned, and a reload meanwhile may replace the list.
QCoro::Task<> RealEstateMatchingUnitsPage::reserveUnit(RealEstateUnitMatch match)
{
    // The unit id doubles as the busy mark, so a unit without one cannot be reserved. A call made
    // while another reservation runs ends here too.
    if (m_reserving || !match.unit.id)
        co_return;
    const QPointer<RealEstateMatchingUnitsPage> self = this;
    // The dialog goes with the page: its wait may end while the page is being destroyed.
    const AliveGuard alive(this);
    // Set before the dialog opens, so a second call is turned away during the whole wait.
    m_reserving = match.unit.id;
    updateReserveButtons();
    // Handed to the dialog to load the matches again. It checks the page first, since it may be
    // called later than the page lives.
    const auto refreshing = [self] {
        if (self)
            self->refresh();
    };
    std::optional<RealEstateReservation> reservation;
    // The failure is kept instead of handled in the catch, so that both outcomes pass through the
    // same check of the page and the same release of the buttons.
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<RealEstateReservation>> dialog
            = openUnitReservationDialog(this, m_container, match.unit, m_prospect, refreshing);
        reservation = co_await dialog;
    } catch (...) {
        failure = std::current_exception();
    }
    // Past the wait the page may be gone, so no member is touched before this test.
    if (!alive)
        co_return;
    m_reserving.reset();
    updateReserveButtons();
    // A failure is shown, a reservation made loads the list again, and a dialog that ends with
    // neither leaves the list as it is.
    if (failure)
        SnackbarUtil::showException(this, failure);
    else if (reservation)
        refresh();
}

// Reads the unit's project in full before opening its page, because the route takes the whole
// project and the match gives its id and name.
QCoro::Task<> RealEstateMatchingUnitsPage::viewUnit(RealEstateUnitMatch match)
{
    const QPointer<RealEstateMatchingUnitsPage> self = this;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    try {
        QCoro::Task<RealEstateProject> reading = repository->getProjectById(match.unit.projectId);
        const RealEstateProject project = co_await reading;
        // If the page was closed during the read, no other page is opened on its behalf.
        if (!self)
            co_return;
        NavService* nav = m_container.read(navServiceProvider);
        nav->pushRoute(QString::fromLatin1(kRealEstateProjectDetailRoute),
            { { QStringLiteral("project"), RealEstateProjectModel::toJson(project) },
                { QStringLiteral("initialTab"), 2 } });
        Navigator* navigator = nav->navigator();
        // The page on top after the push tells what happened. If it is another one, the matches
        // are loaded again once this page is back in view, as the unit may have changed meanwhile.
        // If there is no navigator or this page is still on top, they are loaded now.
        QWidget* pushed = navigator ? navigator->currentPage() : nullptr;
        if (pushed && pushed != this)
            onceShownAgain(this, [this] { refresh(); });
        else
            refresh();
    } catch (...) {
        if (self)
            SnackbarUtil::showException(self, std::current_exception());
    }
}

// Hides QWidget::close in this class: leaving goes through the navigator, and does nothing when
// the page is not inside one.
void RealEstateMatchingUnitsPage::close()
{
    if (Navigator* navigator = Navigator::of(this))
        navigator->maybePop();
}

} // namespace zantiro

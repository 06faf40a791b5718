// The prospect sheet: the primary action and the formats on a fixed today, the sections as
// widgets, then the page and the side panel against the stand-in: one shared state, what each
// action reloads and in which order, the archived sheet, the reservations and the widths.
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/navigator.h"
#include "core/platform/clock.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/prospect_sheet/prospect_sheet.h"
#include "features/real_estate/presentation/prospect_sheet/prospect_sheet_sections.h"
#include "features/real_estate/presentation/prospects/prospect_pipeline_views.h"
#include "features/real_estate/presentation/prospects/real_estate_prospects_page.h"
#include "features/real_estate/presentation/public/real_estate_feature.h"
#include "features/real_estate/public/real_estate_routes.h"
#include "standin/answer.h"
#include "standin/books/real_estate_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/list_probe.h"
#include "support/route_stub.h"
#include "support/settled.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace zantiro;
using namespace zantiro::prospect_sheet;
using namespace zantiro::test;
using Kind = standin::RealEstateBook::Kind;

namespace {

// Kept apart so that logSince() can cut it from each logged path: expected logs then read "GET
// /prospects/7", while path() puts it back for exact matches against the server's log.
const QString kApi = QStringLiteral("/api/real-estate");

// Visibility is asked relative to root, so a section built on the stack and not shown still counts
// its children as shown unless they, or a parent below root, were hidden explicitly. Without a
// name, children are matched by type alone.
template <class W = QAbstractButton> QList<W*> shownAll(QWidget* root, const QString& name = {})
{
    QList<W*> out;
    for (W* w : root->findChildren<W*>(name))
        if (w->isVisibleTo(root))
            out << w;
    return out;
}

// The text must match in full, arrow and count included, and the first match in tree order wins.
// Null means no such button is shown, which the tests use both to prove an action absent and to
// guard a click.
QAbstractButton* buttonText(QWidget* root, const QString& text)
{
    for (QAbstractButton* b : shownAll(root))
        if (b->text() == text)
            return b;
    return nullptr;
}

// Collects QLabel texts only, so button captions do not appear. Callers use contains() on the
// list, which compares whole strings: "Statut actuel : Nouveau" has to be the entire text of one
// label.
QStringList labelTexts(QWidget* root)
{
    QStringList out;
    for (QLabel* l : shownAll<QLabel>(root))
        out << l->text();
    return out;
}

RealEstateProspectActivity activity(qint64 id)
{
    RealEstateProspectActivity a;
    a.id = id;
    a.subject = QStringLiteral("Activité %1").arg(id);
    a.status = QStringLiteral("DONE");
    return a;
}

// Sets no previous status; previews() resets it on the first entry to get the creation line. The
// fixed date keeps the widgets independent of the day the test runs.
RealEstateProspectStatusHistoryEntry entry(const char* to)
{
    RealEstateProspectStatusHistoryEntry e;
    e.newStatus = QString::fromLatin1(to);
    e.changedAt = QDateTime(QDate(2025, 3, 5), QTime(9, 7));
    return e;
}

} // namespace

// QtTest runs the private slots in declaration order and calls init() and cleanup() around every
// data row, so each row gets its own server, container and navigation. Only the theme and the
// locale, set in initTestCase(), are shared by the whole run.
class TestRealEstateProspectSheet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        // The expected strings in this class are French, with French dates and grouped amounts, so
        // the locale is pinned instead of taken from the machine. screenshots() changes it and
        // puts it back.
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init();
    void cleanup();

    // Rules and formats.
    void primaryAction_data();
    void primaryAction();
    void requirementFormats_data();
    void requirementFormats();
    void dateAndAmountFormats();
    void followUpIndicator_data();
    void followUpIndicator();
    void unknownStatusOnSlateWithTheFinalText();

    // Sections as widgets.
    void previews_data();
    void previews();

    // The page and the panel against the stand-in.
    void pageAndPanelShareOneState();
    void archiveRefreshesTheProspectBeforeItsMessage();
    void moveReadsProspectThenHistory();
    void activitySavedReloadsActivitiesAndProspect();
    void formClosedReadsAllAgainCollapsed();
    void archivedSheetIsReadOnly();
    void aFailedSectionFailsAlone();
    void aRefusedMoveSaysWhyAndKeepsTheSheet();
    void aLostMoveOrArchiveIsReadBack_data();
    void aLostMoveOrArchiveIsReadBack();
    void reservationsAndTheContract();
    void widths_data();
    void widths();
    void pipelineRowOpensThePanel();
    void screenshots();

private:
    QString tenant() const { return standin::demo::companyCode.toString(); }
    // Looks the prospect up by full name in the server's own book, so no HTTP request is made and
    // the request counts stay untouched. An unknown name ends the whole run through qFatal,
    // because no test could go on without its id.
    qint64 idOf(const QString& name) const
    {
        for (const QJsonObject& p : m_f->server.book<standin::RealEstateBook>().all(tenant(), Kind::prospect))
            if (p.value(QStringLiteral("fullName")).toString() == name)
                return p.value(QStringLiteral("id")).toInteger();
        qFatal("no demo prospect %s", qPrintable(name));
    }
    // Builds the full path as the server logs it: path(7) gives "/api/real-estate/prospects/7" and
    // path(7, "status") appends "/status". The same string serves for counting requests and for
    // planting answers and faults.
    QString path(qint64 id, const QString& part = {}) const
    {
        const QString p = kApi + QStringLiteral("/prospects/") + QString::number(id);
        return part.isEmpty() ? p : p + QLatin1Char('/') + part;
    }
    // Counts the logged requests to one exact path. GET is only the default; the lost-write test
    // passes "POST". The cast to int is there because QCOMPARE needs both sides to be of the same
    // type.
    int reads(const QString& p, QByteArrayView method = "GET") const
    {
        return int(m_f->server.requestsTo(p, method).size());
    }
    // Lists, in log order, the real estate requests that came after a mark taken with
    // lastSequence(). Comparing the whole list proves two things at once: the order of the calls
    // and that nothing else was read.
    QStringList logSince(quint64 after) const
    {
        QStringList out;
        for (const auto& r : m_f->server.requests())
            if (r.sequence > after && r.path.startsWith(kApi))
                out << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path.mid(kApi.size());
        return out;
    }
    // Taken just before an action, this is the mark that logSince() starts after. An empty log has
    // no last entry, so it gives 0.
    quint64 lastSequence() const
    {
        const auto log = m_f->server.requests();
        return log.isEmpty() ? 0 : log.last().sequence;
    }
    // The prospect arrives first and each of the four sections then loads by itself, so all five
    // have to be done. A failed section counts as settled, since it is no longer loading; a sheet
    // without a value does not.
    bool settled(qint64 id) const
    {
        // Held in a local because value() hands out a pointer into it, which is used on the
        // following lines.
        const auto state = m_f->container->read(realEstateProspectDetailControllerProvider(id));
        const RealEstateProspectDetailState* s = state.value();
        return !state.isLoading() && s && !s->requirement.isLoading() && !s->activities.isLoading()
            && !s->statusHistory.isLoading() && !s->reservations.isLoading();
    }
    // Shows the page in a navigator window of the given width and waits for its data. The returned
    // pointer is borrowed: the window owns the page, so it dangles once m_window is reset or
    // openPage() is called again.
    RealEstateProspectDetailPage* openPage(qint64 id, int width = 1366)
    {
        auto* page = new RealEstateProspectDetailPage(*m_f->container, id);
        m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(page), width);
        m_window->navigator.resize(width, 768);
        m_f->navigation.setNavigator(&m_window->navigator);
        // A timeout only warns, so a test about a sheet that fails as a whole can still go on and
        // look at its error view.
        if (!QTest::qWaitFor([&] { return settled(id); }, 10000))
            qWarning("the sheet did not load");
        // The state can be settled before the widgets have caught up with it; this runs the
        // pending events so that callers may check labels and buttons at once.
        QCoreApplication::processEvents();
        return page;
    }
    // Null when no widget of that name is shown under root, so the same call checks that a section
    // is there and, negated, that it is gone. A hidden widget of the same name is passed over.
    QWidget* section(QWidget* root, const char* name) const
    {
        for (QWidget* w : root->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (w->isVisibleTo(root))
                return w;
        return nullptr;
    }
    // Lists every action the header holds, without a visibility check, so the actions folded away
    // on a narrow page are included. widths() filters by visibility itself because folding is what
    // it tests.
    QStringList headerActions(RealEstateProspectDetailPage* page) const
    {
        QStringList out;
        for (QPushButton* b : page->header()->buttons())
            out << b->text();
        return out;
    }
    // Puts an empty page behind the three routes the sheet can open and records the route and its
    // arguments. Tests can then check what was passed, and pop the page to play the user coming
    // back from the form.
    void stubRoutes()
    {
        for (const char* route :
            { kRealEstateProspectFormRoute, kRealEstateMatchingUnitsRoute, kRealEstateContractFormRoute }) {
            const QString name = QString::fromLatin1(route);
            // The name is captured by value because the builder runs later, when the loop variable
            // is gone. Capturing this is fine as cleanup() destroys the context before the test
            // object goes.
            stubRoute(*m_context, name, [this, name](const QVariantMap& arguments) {
                m_lastRoute = name;
                m_lastRouteArguments = arguments;
                auto page = std::make_unique<QWidget>();
                page->setObjectName(QStringLiteral("stub_page"));
                return page;
            });
        }
    }

    // The fixture owns the container that the context and the window's pages refer to. It is
    // declared first so that it would be destroyed last, the same order that cleanup() follows by
    // hand.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<FeatureContext> m_context;
    std::unique_ptr<NavigatorWindow> m_window;
    // Written by the builders in stubRoutes() on each opening and cleared in init(), so a value
    // found here comes from the current row.
    QString m_lastRoute;
    QVariantMap m_lastRouteArguments;
};

// The order matters: the token is stored before a page can send a request, and the context needs
// the fixture's container and navigation. The feature registers its routes first, then
// stubRoutes() takes over three of them.
void TestRealEstateProspectSheet::init()
{
    m_f = std::make_unique<AppFixture>();
    m_f->storeDemoAdminToken();
    m_context = std::make_unique<FeatureContext>(*m_f->container, m_f->navigation);
    registerRealEstateFeature(*m_context);
    stubRoutes();
    m_lastRoute.clear();
    m_lastRouteArguments.clear();
}

// Teardown runs from the outside in: the test's operations, the pending requests, the navigator,
// the window, the context and finally the fixture with its server and container.
void TestRealEstateProspectSheet::cleanup()
{
    // These operations are set globally and activitySavedReloadsActivitiesAndProspect() installs
    // lambdas that refer to its own locals, so they are cleared after every test, even one that
    // failed halfway.
    setProspectActivityOperations({});
    // A logged request has status 0 until it is answered. The result is kept and checked on the
    // last line only, because QVERIFY returns on failure and would skip the rest of the teardown.
    const bool settled = QTest::qWaitFor([&] {
        return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
    });
    // The navigation holds a bare pointer to the window's navigator, so it is cleared before the
    // window is destroyed.
    m_f->navigation.setNavigator(nullptr);
    m_window.reset();
    // Widgets given to deleteLater() are destroyed here, while the container they may still refer
    // to is alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_context.reset();
    m_f.reset();
    QVERIFY(settled);
}

// --- Rules and formats ---------------------------------------------------------------------------

Q_DECLARE_METATYPE(ProspectPrimaryAction)

void TestRealEstateProspectSheet::primaryAction_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("requirement"); // "absent", "held", "loading", "failed"
    QTest::addColumn<QDateTime>("followUp"); // null: none
    QTest::addColumn<ProspectPrimaryAction>("expected");
    // Today on the container's clock is 10/03/2026 at noon.
    const QDateTime yesterdayLate(QDate(2026, 3, 9), QTime(23, 59));
    // The two dates lie one minute apart, on either side of midnight. With the clock at noon,
    // today 00:00 is twelve hours gone and still not past: the rule compares days, not moments.
    const QDateTime todayMidnight(QDate(2026, 3, 10), QTime(0, 0));
    // An archived prospect has no primary action, even though its absent requirement and its past
    // follow-up would each give one on an active prospect.
    QTest::newRow("archived") << false << "absent" << yesterdayLate << ProspectPrimaryAction::none;
    QTest::newRow("requirement absent wins over a past follow-up")
        << true << "absent" << yesterdayLate << ProspectPrimaryAction::completeRequirement;
    // Only a requirement known to be absent asks to be completed. While it loads, or after it
    // failed, the rule moves on to the follow-up, so here yesterday's date decides.
    QTest::newRow("requirement loading, follow-up yesterday 23:59")
        << true << "loading" << yesterdayLate << ProspectPrimaryAction::addFollowUp;
    QTest::newRow("requirement failed, follow-up yesterday 23:59")
        << true << "failed" << yesterdayLate << ProspectPrimaryAction::addFollowUp;
    QTest::newRow("follow-up today 00:00 is not past")
        << true << "held" << todayMidnight << ProspectPrimaryAction::matchingUnits;
    QTest::newRow("requirement loading, follow-up today 00:00")
        << true << "loading" << todayMidnight << ProspectPrimaryAction::matchingUnits;
    QTest::newRow("no follow-up") << true << "held" << QDateTime() << ProspectPrimaryAction::matchingUnits;
}

// Builds the state by hand from the row and asks the rule directly, with no page and no server.
// The order it pins is archived, then absent requirement, then past follow-up, then matching
// units.
void TestRealEstateProspectSheet::primaryAction()
{
    QFETCH(bool, active);
    QFETCH(QString, requirement);
    QFETCH(QDateTime, followUp);
    QFETCH(ProspectPrimaryAction, expected);
    ManualScheduler clock(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    RealEstateProspectDetailState state;
    state.prospect.active = active;
    // A null QDateTime in the row means no follow-up, so the optional is left unset instead of
    // holding an invalid date.
    if (followUp.isValid())
        state.prospect.nextFollowUpDate = followUp;
    // "loading" has no branch here: the requirement then keeps the value a new state starts with,
    // which is the case that row relies on.
    if (requirement == u"absent")
        state.requirement = AsyncValue<std::optional<RealEstateProspectRequirement>>::data(std::nullopt);
    else if (requirement == u"held")
        state.requirement = AsyncValue<std::optional<RealEstateProspectRequirement>>::data(
            RealEstateProspectRequirement {});
    else if (requirement == u"failed")
        state.requirement = AsyncValue<std::optional<RealEstateProspectRequirement>>::failure(
            std::make_exception_ptr(std::runtime_error("down")));
    QCOMPARE(prospectPrimaryAction(state, clock.now().date()), expected);
}

void TestRealEstateProspectSheet::requirementFormats_data()
{
    QTest::addColumn<RealEstateProspectRequirement>("requirement");
    QTest::addColumn<QStringList>("lines");
    // Builds a requirement with only the fields the lambda sets, so each row shows which field
    // leads to which line and every other field stays unset.
    const auto r = [](auto set) {
        RealEstateProspectRequirement x;
        set(x);
        return x;
    };
    // Surfaces are shown in whole square metres, so 80.5 becomes 81, and the bound that was not
    // given is a dash. One bound is enough for the line to appear.
    QTest::newRow("surface 80.5 alone")
        << r([](auto& x) { x.surfaceMin = 80.5; }) << QStringList { "Surface: 81 — - m²" };
    QTest::newRow("rooms up to 4") << r([](auto& x) { x.roomsMax = 4; }) << QStringList { "Pièces: - — 4" };
    // Floor 0 is a real value, the ground floor, and must not be taken for an unset bound: the
    // line reads "0 — 3", not "- — 3".
    QTest::newRow("floor 0 to 3") << r([](auto& x) {
        x.floorMin = 0;
        x.floorMax = 3;
    }) << QStringList { "Étage: 0 — 3" };
    QTest::newRow("budget in whole dinars")
        << r([](auto& x) { x.budgetMax = 1234567.6; }) << QStringList { "Budget maximum: 1 234 568 TND HT" };
    QTest::newRow("minimum budget, orientation and down payment are not shown") << r([](auto& x) {
        x.budgetMin = 100'000;
        x.preferredOrientation = QStringLiteral("SUD");
        x.availableDownPayment = 20'000;
    }) << QStringList {};
    QTest::newRow("blank notes are no line")
        << r([](auto& x) { x.notes = QStringLiteral("  "); }) << QStringList {};
    // The fields are set in another order than they are shown: the notes come first here and last
    // in the lines. The unit type is shown as its raw code, while the financing mode gets a label.
    QTest::newRow("order, labels and raw codes")
        << r([](auto& x) {
               x.notes = QStringLiteral("Vue mer");
               x.wantsCellar = true;
               x.preferredUnitType = QStringLiteral("DUPLEX");
               x.financingMode = QStringLiteral("BANK_LOAN");
               // Late in the evening in UTC on purpose: converted to a zone one hour ahead it
               // would be 00:30 on 6 March, and the line would show the wrong day.
               x.desiredPurchaseDate = QDateTime(QDate(2025, 3, 5), QTime(23, 30), Qt::UTC);
           })
        << QStringList { "Type d'unité: DUPLEX", "Financement: Crédit bancaire", "Cellier souhaité: Oui",
               "Date d'achat souhaitée: 05/03/2025", "Notes: Vue mer" };
}

// Checks the lines themselves, then the section that shows them, since the section must tell a
// recorded requirement with nothing to show from one that was not recorded.
void TestRealEstateProspectSheet::requirementFormats()
{
    QFETCH(RealEstateProspectRequirement, requirement);
    QFETCH(QStringList, lines);
    QStringList shown;
    for (const auto& [label, value] : requirementLines(requirement))
        shown << label + QStringLiteral(": ") + value;
    QCOMPARE(shown, lines);

    // The section says a requirement with no shown line is recorded all the same.
    ProspectRequirementSection section;
    section.update(
        AsyncValue<std::optional<RealEstateProspectRequirement>>::data(requirement), false, {}, {});
    // Comparing the two booleans checks both directions: the message is there when the row has no
    // lines and is not there when it has some.
    QCOMPARE(labelTexts(&section).contains(QStringLiteral("Besoin enregistré, mais aucun champ renseigné.")),
        lines.isEmpty());
    QVERIFY(buttonText(&section, QStringLiteral("Modifier le besoin")));
}

// Pins the two formatting rules the sheet's texts rest on: dates are not moved to another time
// zone, and amounts are rounded to whole numbers and grouped by thousands.
void TestRealEstateProspectSheet::dateAndAmountFormats()
{
    // Read on the value's own fields: a UTC 23:30 stays on its day.
    QCOMPARE(fmtDateTime(QDateTime(QDate(2025, 3, 5), QTime(9, 7))), QStringLiteral("05/03/2025 à 09:07"));
    QCOMPARE(fmtDate(QDateTime(QDate(2025, 3, 5), QTime(23, 30), Qt::UTC)), QStringLiteral("05/03/2025"));
    QCOMPARE(fmtAmount(1234567.6), QStringLiteral("1 234 568"));
    // Halves go away from zero: 2.5 gives 3, where rounding to even would give 2, and the negative
    // case below goes from -1234.5 to -1 235.
    QCOMPARE(fmtAmount(2.5), QStringLiteral("3"));
    QCOMPARE(fmtAmount(-1234.5), QStringLiteral("-1 235"));
    QCOMPARE(fmtAmount(999), QStringLiteral("999"));
}

// Four cases around a today of 10/03/2026, compared by day: late up to yesterday 23:59, due for
// the whole of today, planned from tomorrow 00:00. The late and planned texts carry the date;
// today's does not need it.
void TestRealEstateProspectSheet::followUpIndicator_data()
{
    QTest::addColumn<QDateTime>("followUp");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("color");
    QTest::newRow("none") << QDateTime() << "Aucune relance prévue"
                          << "#64748b";
    QTest::newRow("yesterday 23:59") << QDateTime(QDate(2026, 3, 9), QTime(23, 59))
                                     << "En retard · 09/03/2026"
                                     << "#d03b3b";
    QTest::newRow("today 00:00") << QDateTime(QDate(2026, 3, 10), QTime(0, 0)) << "Aujourd'hui"
                                 << "#f9a825";
    QTest::newRow("tomorrow") << QDateTime(QDate(2026, 3, 11), QTime(0, 0)) << "Prévue le 11/03/2026"
                              << "#1565c0";
}

void TestRealEstateProspectSheet::followUpIndicator()
{
    QFETCH(QDateTime, followUp);
    QFETCH(QString, text);
    QFETCH(QString, color);
    // A null date from the row becomes an empty optional, which is how the function is told that
    // no follow-up is planned.
    const FollowUpLook look
        = followUpLook(followUp.isValid() ? std::optional(followUp) : std::nullopt, QDate(2026, 3, 10));
    QCOMPARE(look.text, text);
    QCOMPARE(look.color.name(), color);
}

// A status code the sheet does not know must still be readable: it is shown as it came, in slate,
// and with no known transitions the pipeline treats it as final.
void TestRealEstateProspectSheet::unknownStatusOnSlateWithTheFinalText()
{
    RealEstateProspect p;
    p.fullName = QStringLiteral("Nadia Khelifi");
    p.status = QStringLiteral("ON_HOLD");
    QCOMPARE(prospectStatusLook(p.status).label, QStringLiteral("ON_HOLD"));
    QCOMPARE(prospectStatusLook(p.status).color.name(), QStringLiteral("#64748b"));
    // The sheet's palette, not the board's.
    QCOMPARE(prospectStatusLook(QStringLiteral("CONTACTED")).color.name(), QStringLiteral("#6d28d9"));
    ProspectPipelineSection pipeline;
    pipeline.update(p, false, {});
    QVERIFY(labelTexts(&pipeline).contains(QStringLiteral("Statut actuel : ON_HOLD")));
    QVERIFY(labelTexts(&pipeline).contains(QStringLiteral("Statut final — aucune transition possible.")));
    // No button at all may be shown, since a move offered from an unknown status would have no
    // known target.
    QVERIFY(shownAll(&pipeline).isEmpty());
}

// --- Sections ------------------------------------------------------------------------------------

void TestRealEstateProspectSheet::previews_data()
{
    // "collapsed" is the limit handed to the section's constructor, which is how the page and the
    // panel differ: the page's history shows 2 entries, the panel's shows 1.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("collapsed");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("more"); // empty: no button
    // As many items as the limit means nothing is held back, so there is no toggle. The next row
    // has one more and gets a button that gives the full count, not the number hidden.
    QTest::newRow("page activities, 3") << "activities" << 3 << 3 << "";
    QTest::newRow("page activities, 4") << "activities" << 3 << 4 << "Voir toutes (4)";
    QTest::newRow("panel history, 3") << "history" << 1 << 3 << "Voir tout (3)";
    QTest::newRow("page history, 2") << "history" << 2 << 2 << "";
}

// Runs both preview sections through the same steps: collapsed, expanded, refreshed while
// expanded, collapsed again. The kind only decides which section is built and what its items are
// called.
void TestRealEstateProspectSheet::previews()
{
    QFETCH(QString, kind);
    QFETCH(int, collapsed);
    QFETCH(int, items);
    QFETCH(QString, more);
    // Owns whichever section is built. The refresh closure keeps a bare pointer to it and its own
    // copy of the list, so each refresh hands over the same data.
    std::unique_ptr<SectionCard> card;
    std::function<void()> refresh;
    const char* itemName = kind == u"activities" ? "activity_tile" : "history_entry";
    if (kind == u"activities") {
        QList<RealEstateProspectActivity> list;
        for (int i = 0; i < items; ++i)
            list << activity(i + 1);
        auto* s = new ProspectActivitiesSection(collapsed);
        refresh
            = [s, list] { s->update(AsyncValue<QList<RealEstateProspectActivity>>::data(list), false, {}); };
        card.reset(s);
    } else {
        // Cut to the wanted length, so 2 items leave NEW and CONTACTED. The creation entry comes
        // first and is therefore visible even when the limit is 1.
        QList<RealEstateProspectStatusHistoryEntry> list { entry("NEW"), entry("CONTACTED"), entry("LOST") };
        list.resize(items);
        list[0].previousStatus.reset();
        auto* s = new ProspectStatusHistorySection(collapsed);
        refresh = [s, list] {
            s->update(AsyncValue<QList<RealEstateProspectStatusHistoryEntry>>::data(list), {});
        };
        card.reset(s);
    }
    refresh();
    card->show();
    const auto count
        = [&] { return int(shownAll<QWidget>(card.get(), QString::fromLatin1(itemName)).size()); };
    // For the four rows this gives 3, 3, 1 and 2: the limit caps the count, and a short list is
    // shown whole.
    QCOMPARE(count(), std::min(items, collapsed));
    if (kind == u"history")
        QVERIFY(labelTexts(card.get()).contains(QStringLiteral("Création → Nouveau")));
    QAbstractButton* toggle = buttonText(card.get(), more);
    if (more.isEmpty()) {
        QVERIFY(shownAll(card.get(), QStringLiteral("preview_toggle")).isEmpty());
        return;
    }
    QVERIFY(toggle);
    toggle->click();
    // Tiles that the rebuild handed to deleteLater() would still be children of the card and be
    // counted, so they are destroyed before counting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(count(), items);
    QVERIFY(buttonText(card.get(), QStringLiteral("Voir moins")));
    // A refresh of the section's list keeps the choice.
    refresh();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(count(), items);
    // The button is looked up again rather than kept from before, as the refresh may have rebuilt
    // it.
    buttonText(card.get(), QStringLiteral("Voir moins"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(count(), collapsed);
}

// --- Page and panel ------------------------------------------------------------------------------

void TestRealEstateProspectSheet::pageAndPanelShareOneState()
{
    const qint64 id = idOf(QStringLiteral("Mehdi Trabelsi"));
    RealEstateProspectDetailPage* page = openPage(id);
    // A second view on the same prospect, outside the navigator window, using the same container
    // as the page. That shared container is what lets both find one state under the same id.
    auto panel = std::make_unique<ProspectDetailPanel>(*m_f->container, id, [] {});
    panel->resize(400, 760);
    panel->show();
    QCoreApplication::processEvents();
    // Two open views and a single read: the panel joined the state that the page had loaded
    // instead of loading its own.
    QCOMPARE(reads(path(id)), 1);
    QVERIFY(section(panel.get(), "section_pipeline"));

    // A move from the panel shows on the page.
    QAbstractButton* move = buttonText(panel.get(), QStringLiteral("→ Contacté"));
    QVERIFY(move);
    move->click();
    QTRY_VERIFY(labelTexts(page).contains(QStringLiteral("Statut actuel : Contacté")));
    QTRY_VERIFY(labelTexts(page).contains(QStringLiteral("Nouveau → Contacté")));
    // The message belongs to the view where the action was started, so it is looked for in the
    // panel although the page shows the result too.
    QTRY_COMPARE(shownSnackbar(panel.get()), QStringLiteral("Prospect déplacé vers \"Contacté\"."));

    // Both closed: the state is gone, the next opening reads again.
    const int before = reads(path(id));
    panel.reset();
    m_f->navigation.setNavigator(nullptr);
    m_window.reset();
    // The page and panel must really be destroyed, and the events that follow handled, before the
    // container can drop a state nobody uses. Reopening earlier could find the old state and read
    // nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    openPage(id);
    QCOMPARE(reads(path(id)), before + 1);
}

// Follows the archive from the header button through its confirmation to the refreshed sheet. What
// counts is the order: write, read back, show, and only then the message.
void TestRealEstateProspectSheet::archiveRefreshesTheProspectBeforeItsMessage()
{
    const qint64 id = idOf(QStringLiteral("Mehdi Trabelsi"));
    RealEstateProspectDetailPage* page = openPage(id);
    QCOMPARE(headerActions(page), (QStringList { "Modifier", "Archiver", "Compléter le besoin" }));
    const quint64 mark = lastSequence();
    buttonText(page->header(), QStringLiteral("Archiver"))->click();
    QDialog* dialog = nullptr;
    // The search is repeated inside the retried condition and leaves its result in dialog, hence
    // the assignment in double parentheses. It starts from the top-level window, because a dialog
    // need not be a child of the page.
    QTRY_VERIFY((dialog = m_window->navigator.window()->findChild<QDialog*>(
                     QStringLiteral("prospect_sheet_archive_dialog"))));
    QVERIFY(labelTexts(dialog).contains(QStringLiteral(
        "Archiver \"Mehdi Trabelsi\" ? Ses informations resteront consultables en lecture seule.")));
    dialog->findChild<QAbstractButton*>(QStringLiteral("prospect_sheet_archive_dialog_confirm"))->click();
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Prospect archivé."));
    // The message came once the refreshed prospect was shown: no whole reload.
    QVERIFY(section(page, "prospect_archived_banner"));
    // Not retried on purpose: if the message came before the read was sent, the log at this point
    // would lack its second entry and the comparison would fail.
    QCOMPARE(logSince(mark),
        (QStringList { QStringLiteral("POST /prospects/%1/archive").arg(id),
            QStringLiteral("GET /prospects/%1").arg(id) }));
    QVERIFY(headerActions(page).isEmpty());
    QVERIFY(!buttonText(page, QStringLiteral("Renseigner le besoin")));
    QVERIFY(labelTexts(page).contains(QStringLiteral("Non — archivé")));
}

// A move changes the prospect and adds a line to its history, so those two are read again, in that
// order. The full comparison also proves that the requirement, activities and reservations are
// left alone.
void TestRealEstateProspectSheet::moveReadsProspectThenHistory()
{
    const qint64 id = idOf(QStringLiteral("Karim Jaziri")); // VISIT_SCHEDULED
    RealEstateProspectDetailPage* page = openPage(id);
    const quint64 mark = lastSequence();
    QAbstractButton* move = buttonText(page, QStringLiteral("→ Négociation"));
    // On failure this prints every label on the sheet, which shows at once which status the
    // prospect was really in.
    QVERIFY2(move, qPrintable(labelTexts(page).join(QLatin1Char('|'))));
    move->click();
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Prospect déplacé vers \"Négociation\"."));
    QCOMPARE(logSince(mark),
        (QStringList { QStringLiteral("POST /prospects/%1/status").arg(id),
            QStringLiteral("GET /prospects/%1").arg(id),
            QStringLiteral("GET /prospects/%1/status-history").arg(id) }));
    QVERIFY(buttonText(page, QStringLiteral("→ Gagné")));
}

// The form is replaced by a function that counts its calls and returns a chosen answer, so the
// test sees only what the sheet does with "saved" and "not saved".
void TestRealEstateProspectSheet::activitySavedReloadsActivitiesAndProspect()
{
    int asked = 0;
    bool answer = false;
    const auto showForm = [&](QWidget*, qint64, std::optional<RealEstateProspectActivity>) {
        ++asked;
        // The flag is passed as a parameter because a coroutine keeps its parameters in its frame
        // but not a lambda's captures. This lambda is a temporary and would be gone if the body
        // resumed later.
        return [](bool saved) -> QCoro::Task<bool> { co_return saved; }(answer);
    };
    setProspectActivityOperations(
        { .showFormAndSave = showForm, .completeAndSave = {}, .cancelAndSave = {} });
    const qint64 id = idOf(QStringLiteral("Sana Ben Salah")); // follow-up yesterday, requirement held
    RealEstateProspectDetailPage* page = openPage(id);
    QCOMPARE(headerActions(page), (QStringList { "Modifier", "Archiver", "Ajouter une relance" }));

    // Not saved: nothing read again.
    quint64 mark = lastSequence();
    buttonText(page->header(), QStringLiteral("Ajouter une relance"))->click();
    QTRY_COMPARE(asked, 1);
    // Waits for the requests to go quiet before checking that nothing was logged; checked at once,
    // the log could be empty merely because a read had not started.
    QVERIFY(requestsSettled(*m_f));
    QVERIFY(logSince(mark).isEmpty());

    answer = true;
    mark = lastSequence();
    // The header has a button with the same text, so the search is limited to the section.
    // Together the two clicks show that both buttons lead to the same form.
    buttonText(section(page, "section_follow_up"), QStringLiteral("Ajouter une relance"))->click();
    QTRY_COMPARE(logSince(mark).size(), 2);
    QCOMPARE(logSince(mark),
        (QStringList { QStringLiteral("GET /prospects/%1/activities").arg(id),
            QStringLiteral("GET /prospects/%1").arg(id) }));
}

// Coming back from the form can have changed anything, so the whole sheet is loaded again. Unlike
// a refresh of one list, this also drops the expanded preview, which the test opens beforehand to
// be able to see it.
void TestRealEstateProspectSheet::formClosedReadsAllAgainCollapsed()
{
    const qint64 id = idOf(QStringLiteral("Leila Mansouri")); // four activities
    RealEstateProspectDetailPage* page = openPage(id);
    QWidget* activities = section(page, "section_activities");
    QAbstractButton* more = buttonText(activities, QStringLiteral("Voir toutes (4)"));
    QVERIFY2(more, qPrintable(labelTexts(activities).join(QLatin1Char('|'))));
    more->click();
    QTRY_VERIFY(buttonText(page, QStringLiteral("Voir moins")));

    buttonText(page->header(), QStringLiteral("Modifier"))->click();
    QCOMPARE(m_lastRoute, QString::fromLatin1(kRealEstateProspectFormRoute));
    QCOMPARE(m_lastRouteArguments.value(QStringLiteral("prospect"))
                 .toJsonObject()
                 .value(QStringLiteral("id"))
                 .toInteger(),
        id);
    // Taken after the form has opened, so the log from here on holds only what the return causes.
    const quint64 mark = lastSequence();
    m_window->navigator.maybePop();
    // settled() alone would be true right after the pop, before the reload has begun, so the five
    // requests are waited for as well.
    QTRY_VERIFY(settled(id) && logSince(mark).size() == 5);
    QStringList log = logSince(mark);
    QCOMPARE(log.first(), QStringLiteral("GET /prospects/%1").arg(id));
    // Only the prospect has a fixed place, checked just above. The four section reads may come in
    // any order, so the log is sorted before it is compared.
    log.sort();
    QCOMPARE(log,
        (QStringList { QStringLiteral("GET /prospects/%1").arg(id),
            QStringLiteral("GET /prospects/%1/activities").arg(id),
            QStringLiteral("GET /prospects/%1/requirement").arg(id),
            QStringLiteral("GET /prospects/%1/status-history").arg(id),
            QStringLiteral("GET /reservations") }));
    QTRY_VERIFY(buttonText(page, QStringLiteral("Voir toutes (4)")));
}

// Checks the archived sheet in both views: the data stays readable, and every way of changing it
// is gone from the header, the sections and the panel.
void TestRealEstateProspectSheet::archivedSheetIsReadOnly()
{
    const qint64 id = idOf(QStringLiteral("Walid Mejri")); // archived
    RealEstateProspectDetailPage* page = openPage(id);
    QVERIFY(headerActions(page).isEmpty());
    QVERIFY(section(page, "prospect_archived_banner"));
    QVERIFY(section(page, "identity_archived"));
    QVERIFY(labelTexts(page).contains(QStringLiteral("Non — archivé")));
    // The sections themselves are still shown; it is their buttons that have to be gone. The name
    // is the failure message, so a failing run says which section still offers one.
    for (const char* name :
        { "section_requirement", "section_pipeline", "section_follow_up", "section_activities" })
        QVERIFY2(shownAll(section(page, name)).isEmpty(), name);
    QVERIFY(labelTexts(page).contains(QStringLiteral("Aucune réservation liée à ce prospect.")));

    // The page is closed first, so the panel loads the archived prospect itself instead of joining
    // a state already open.
    m_f->navigation.setNavigator(nullptr);
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto panel = std::make_unique<ProspectDetailPanel>(*m_f->container, id, [] {});
    panel->show();
    QTRY_VERIFY(settled(id));
    QCoreApplication::processEvents();
    QVERIFY(!section(panel.get(), "prospect_panel_actions"));
    QVERIFY(section(panel.get(), "prospect_archived_banner"));
    // The panel's only button is its close.
    QCOMPARE(shownAll(panel.get()).size(), 1);
}

// Separates two kinds of failure: a section that cannot be read shows its own error and retry,
// while a prospect that cannot be read replaces the whole sheet.
void TestRealEstateProspectSheet::aFailedSectionFailsAlone()
{
    const qint64 id = idOf(QStringLiteral("Sana Ben Salah")); // a history entry without its date
    RealEstateProspectDetailPage* page = openPage(id);
    QWidget* history = section(page, "section_history");
    QVERIFY(labelTexts(history).contains(QStringLiteral("Erreur de chargement.")));
    QVERIFY(
        !labelTexts(section(page, "section_requirement")).contains(QStringLiteral("Erreur de chargement.")));
    QVERIFY(buttonText(page, QStringLiteral("→ Visite programmée")));
    // The retry may read the history again and nothing else: its count goes up by one, while the
    // prospect stays at the single read from opening.
    const int before = reads(path(id, QStringLiteral("status-history")));
    buttonText(history, QStringLiteral("Réessayer"))->click();
    QTRY_COMPARE(reads(path(id, QStringLiteral("status-history"))), before + 1);
    QCOMPARE(reads(path(id)), 1);

    // A whole-sheet failure: the error view and its retry.
    const qint64 other = idOf(QStringLiteral("Rim Hammami"));
    // Planted before the page opens, so the very first read of this prospect fails and there is no
    // earlier content to fall back on.
    m_f->server.answerWith("GET", path(other),
        standin::Answer::problem(500, QStringLiteral("Erreur"), QStringLiteral("Panne du serveur.")));
    // Replaces the window, which destroys the first page; page and history are not used after
    // this.
    RealEstateProspectDetailPage* failed = openPage(other);
    QTRY_VERIFY(section(failed, "prospect_sheet_error"));
    QVERIFY(labelTexts(failed).contains(QStringLiteral("Impossible de charger ce prospect.")));
    QVERIFY(labelTexts(failed).contains(QStringLiteral("Panne du serveur.")));
    QVERIFY(headerActions(failed).isEmpty());
    QVERIFY(buttonText(failed, QStringLiteral("Réessayer")));
}

// A 409 is a definite answer: the move did not happen and the server says why. The sheet shows
// that reason and keeps its status, with nothing to find out by reading back.
void TestRealEstateProspectSheet::aRefusedMoveSaysWhyAndKeepsTheSheet()
{
    const qint64 id = idOf(QStringLiteral("Mehdi Trabelsi"));
    m_f->server.answerWith("POST", path(id, QStringLiteral("status")),
        standin::Answer::problem(
            409, QStringLiteral("Conflit"), QStringLiteral("Ce prospect a déjà changé de statut.")));
    RealEstateProspectDetailPage* page = openPage(id);
    const quint64 mark = lastSequence();
    buttonText(page, QStringLiteral("→ Contacté"))->click();
    QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("Ce prospect a déjà changé de statut.")));
    // The refused POST is the only request, in contrast to a lost answer, where the prospect is
    // read again.
    QCOMPARE(logSince(mark).size(), 1);
    QVERIFY(labelTexts(page).contains(QStringLiteral("Statut actuel : Nouveau")));
}

// A move's or the archive's answer is lost: the prospect, read back, says it is done and the sheet
// shows it; unsettled, the sheet says so and pressing again goes under the first key.
void TestRealEstateProspectSheet::aLostMoveOrArchiveIsReadBack_data()
{
    QTest::addColumn<QString>("write"); // move, archive
    QTest::addColumn<QString>("fault"); // reset, status (503)
    QTest::newRow("move, carried out, answer lost") << "move"
                                                    << "reset";
    QTest::newRow("move, refused by a 5xx before the write, pressed again") << "move"
                                                                            << "status";
    QTest::newRow("archive, carried out, answer lost") << "archive"
                                                       << "reset";
    QTest::newRow("archive, refused by a 5xx before the write, pressed again") << "archive"
                                                                               << "status";
}

void TestRealEstateProspectSheet::aLostMoveOrArchiveIsReadBack()
{
    QFETCH(QString, write);
    QFETCH(QString, fault);
    const bool moving = write == u"move";
    const qint64 id = idOf(moving ? QStringLiteral("Karim Jaziri") : QStringLiteral("Mehdi Trabelsi"));
    const QString target = path(id, moving ? QStringLiteral("status") : QStringLiteral("archive"));
    RealEstateProspectDetailPage* page = openPage(id);
    // Returns false instead of using QVERIFY inside, since that macro returns without a value and
    // cannot be used in a function returning bool. The caller checks the result and fails there.
    const auto press = [&] {
        if (moving) {
            QAbstractButton* move = buttonText(page, QStringLiteral("→ Négociation"));
            if (!move)
                return false;
            move->click();
            return true;
        }
        QAbstractButton* archive = buttonText(page->header(), QStringLiteral("Archiver"));
        if (!archive)
            return false;
        archive->click();
        QDialog* dialog = nullptr;
        // Visibility is asked for as well, because on the second press a dialog closed earlier
        // could still be found while it waits for deletion.
        if (!QTest::qWaitFor([&] {
                return (dialog = m_window->navigator.window()->findChild<QDialog*>(
                            QStringLiteral("prospect_sheet_archive_dialog")))
                    && dialog->isVisible();
            }))
            return false;
        dialog->findChild<QAbstractButton*>(QStringLiteral("prospect_sheet_archive_dialog_confirm"))->click();
        return true;
    };
    // The fault meets the first POST only: in the "status" rows the second press goes through.
    // With "reset" the write is carried out and only its answer is cut.
    m_f->server.faults().add(standin::Fault { .method = "POST",
        .path = target,
        .kind = fault == u"reset" ? standin::FaultKind::reset : standin::FaultKind::status,
        .status = 503 });
    QVERIFY(press());
    QTRY_COMPARE(reads(target, "POST"), 1);
    // Kept from the first attempt, to be compared with the header of the second one further down.
    const QByteArray key = m_f->server.requestsTo(target, "POST").first().header("Idempotency-Key");
    QVERIFY(!key.isEmpty());
    // Reads the server's own record, not the sheet, so the test can tell what was really written
    // from what is displayed.
    const auto stored
        = [&] { return *m_f->server.book<standin::RealEstateBook>().find(tenant(), Kind::prospect, id); };
    if (fault == u"status") {
        QTRY_VERIFY(
            shownSnackbar(page).contains(moving ? QStringLiteral("Le changement de statut n'est pas confirmé")
                                                : QStringLiteral("L'archivage n'est pas confirmé")));
        // Nothing was written, so pressing again is a real retry. An "active" field that is absent
        // counts as true here, and the same default makes the archived check below demand an
        // explicit false.
        QVERIFY(moving ? stored().value(QStringLiteral("status")).toString() == u"VISIT_SCHEDULED"
                       : stored().value(QStringLiteral("active")).toBool(true));
        // The read that followed the failed write has to be answered before the second press, or
        // its result could arrive in the middle of the new attempt.
        QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
        QVERIFY(press());
        QTRY_COMPARE(reads(target, "POST"), 2);
        // The same key marks both attempts as one write. With a new key, a first attempt that had
        // gone through after all would be carried out twice.
        QCOMPARE(m_f->server.requestsTo(target, "POST").last().header("Idempotency-Key"), key);
    }
    QTRY_COMPARE(shownSnackbar(page),
        moving ? QStringLiteral("Prospect déplacé vers \"Négociation\".")
               : QStringLiteral("Prospect archivé."));
    if (moving) {
        QCOMPARE(stored().value(QStringLiteral("status")).toString(), QStringLiteral("NEGOTIATION"));
        // One recorded move, whether the sheet got there by reading back or by a second attempt:
        // neither path may apply the change twice.
        QCOMPARE(stored().value(QStringLiteral("statusMoves")).toArray().size(), 1);
        QTRY_VERIFY(buttonText(page, QStringLiteral("→ Gagné")));
    } else {
        QVERIFY(!stored().value(QStringLiteral("active")).toBool(true));
        QTRY_VERIFY(section(page, "prospect_archived_banner"));
        QVERIFY(headerActions(page).isEmpty());
    }
    // The cut request never gets a status: the others are waited for, then the log forgotten.
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method != "GET"; }));
    // cleanup() waits for every logged request to have a status and would time out on the cut one.
    // With an empty log its condition holds at once.
    m_f->server.clearLog();
}

// Goes from the list of reservations to the detail dialog and then to the contract form, on a
// prospect whose four reservations cover the cases that do and do not offer a contract.
void TestRealEstateProspectSheet::reservationsAndTheContract()
{
    const qint64 id = idOf(QStringLiteral("Leila Mansouri"));
    RealEstateProspectDetailPage* page = openPage(id);
    QWidget* reservations = section(page, "section_reservations");
    QCOMPARE(shownAll<QWidget>(reservations, QStringLiteral("reservation_row")).size(), 4);
    // ACTIVE and CONFIRMED with their project; the expired one and the one without project offer
    // only "Voir".
    QCOMPARE(shownAll(reservations, QStringLiteral("reservation_contract")).size(), 2);
    QCOMPARE(shownAll(reservations, QStringLiteral("reservation_view")).size(), 4);
    QCOMPARE(shownAll<QLabel>(reservations, QStringLiteral("reservations_client")).size(), 1);
    QVERIFY(labelTexts(reservations).contains(QStringLiteral("Client lié")));

    // Asks the rule directly: a confirmed status is not enough without a project, since the
    // contract form is opened with one.
    RealEstateReservation noProject;
    noProject.status = QStringLiteral("CONFIRMED");
    QVERIFY(!offersContract(noProject, false));

    // The confirmed one: the form gets the project and the reservation, and the list is read again
    // on return.
    QWidget* confirmed = nullptr;
    for (QWidget* row : shownAll<QWidget>(reservations, QStringLiteral("reservation_row")))
        if (labelTexts(row).contains(QStringLiteral("Confirmée")))
            confirmed = row;
    QVERIFY(confirmed);
    // The demo reservation expires ten days after the real current date, so the expected text is
    // computed: on 10/03/2026 it would read "Expire le 20/03/2026".
    QVERIFY(labelTexts(confirmed).contains(
        QStringLiteral("Expire le %1 · Acompte 12 500 TND")
            .arg(QDate::currentDate().addDays(10).toString(QStringLiteral("dd/MM/yyyy")))));
    buttonText(confirmed, QStringLiteral("Voir"))->click();
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog
        = m_window->navigator.window()->findChild<QDialog*>(QStringLiteral("reservation_detail_dialog"))));
    QVERIFY(labelTexts(dialog).contains(QStringLiteral("Leila Mansouri — CIN 08412377")));
    QVERIFY(labelTexts(dialog).contains(QStringLiteral("Virement")));
    dialog->findChild<QAbstractButton*>(QStringLiteral("reservation_detail_close"))->click();

    buttonText(confirmed, QStringLiteral("Créer le contrat"))->click();
    QCOMPARE(m_lastRoute, QString::fromLatin1(kRealEstateContractFormRoute));
    QCOMPARE(m_lastRouteArguments.value(QStringLiteral("projectId")).toLongLong(), 1);
    QCOMPARE(m_lastRouteArguments.value(QStringLiteral("projectName")).toString(),
        QStringLiteral("Résidence Les Jasmins"));
    // The reservation travels as JSON, so the form can be filled in without reading it again. The
    // deposit and the unit are checked because a contract needs both.
    const QJsonObject sent = m_lastRouteArguments.value(QStringLiteral("reservation")).toJsonObject();
    QCOMPARE(sent.value(QStringLiteral("depositAmount")).toDouble(), 12'500);
    QVERIFY(sent.value(QStringLiteral("unitId")).toInteger() > 0);
    // Counted while the form is open, so the one extra read can only come from returning to the
    // sheet.
    const int before = reads(kApi + QStringLiteral("/reservations"));
    m_window->navigator.maybePop();
    QTRY_COMPARE(reads(kApi + QStringLiteral("/reservations")), before + 1);
}

void TestRealEstateProspectSheet::widths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("folded");
    QTest::newRow("599") << 599 << false << true;
    // This row and the next are one pixel apart and pin the step from stacked groups to columns at
    // 1100. The header is folded at 599 and not at 1099.
    QTest::newRow("1099") << 1099 << false << false;
    QTest::newRow("1100") << 1100 << true << false;
}

// Checks real positions after layout, not only the flag, so a page that reports itself wide but
// still stacks its groups would fail.
void TestRealEstateProspectSheet::widths()
{
    QFETCH(int, width);
    QFETCH(bool, wide);
    QFETCH(bool, folded);
    const qint64 id = idOf(QStringLiteral("Leila Mansouri"));
    RealEstateProspectDetailPage* page = openPage(id, width);
    QTRY_COMPARE(page->width(), width);
    QCoreApplication::processEvents();
    QWidget* left = page->findChild<QWidget*>(QStringLiteral("prospect_group_left"));
    QWidget* center = page->findChild<QWidget*>(QStringLiteral("prospect_group_center"));
    QWidget* right = page->findChild<QWidget*>(QStringLiteral("prospect_group_right"));
    QTRY_VERIFY(left->width() > 0);
    QCOMPARE(page->isWide(), wide);
    if (wide) {
        // Columns share a top edge and run from left to right. The middle one has to be more than
        // one and a half times the left: with a left column of 300, more than 450.
        QCOMPARE(left->y(), center->y());
        QVERIFY(center->x() > left->x() && right->x() > center->x());
        QVERIFY(center->width() > left->width() * 3 / 2);
    } else {
        // Stacked groups share a left edge and follow each other downwards, in the same order as
        // the columns.
        QCOMPARE(left->x(), center->x());
        QVERIFY(center->y() > left->y() && right->y() > center->y());
    }
    QTRY_COMPARE(page->header()->isFolded(), folded);
    if (folded) {
        QStringList kept;
        for (QPushButton* b : page->header()->buttons())
            if (b->isVisibleTo(page))
                kept << b->text();
        // Folding leaves only the primary action in view. For this prospect that is matching
        // units, so "Modifier" and "Archiver" must not be visible though buttons() still lists
        // them.
        QCOMPARE(kept, QStringList { "Voir unités compatibles" });
    }
}

// Opens the sheet the way a user does from the prospects list, with a click on a row, and checks
// that the side panel gets the right prospect and is removed on closing.
void TestRealEstateProspectSheet::pipelineRowOpensThePanel()
{
    auto* pipeline = new RealEstateProspectsPage(*m_f->container);
    m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(pipeline), 1366);
    m_window->navigator.resize(1366, 768);
    m_f->navigation.setNavigator(&m_window->navigator);
    const qint64 id = idOf(QStringLiteral("Leila Mansouri"));
    QWidget* row = nullptr;
    // The list loads on its own time and its view does not exist at first, so the whole search is
    // retried. A row is known by its "prospectId" property; a widget without it reads as 0 and
    // does not match.
    QTRY_VERIFY([&] {
        if (!pipeline->view())
            return false;
        for (QWidget* w : pipeline->view()->findChildren<QWidget*>())
            if (w->property("prospectId").toLongLong() == id && w->isVisibleTo(pipeline))
                return (row = w) != nullptr;
        return false;
    }());
    // The row is not a button with a click() to call, so a real mouse press and release is sent to
    // its name cell.
    QTest::mouseClick(row->findChild<QWidget*>(QStringLiteral("prospect_name_cell")), Qt::LeftButton);
    QTRY_VERIFY(settled(id));
    QCoreApplication::processEvents();
    auto* panel = pipeline->sidePanel()->findChild<ProspectDetailPanel*>();
    QVERIFY(panel);
    QCOMPARE(panel->prospectId(), id);
    QVERIFY(section(panel, "section_reservations"));
    // Closed: the sheet is gone with its state.
    QTest::mouseClick(
        panel->findChild<QToolButton*>(QStringLiteral("prospect_side_panel_close")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!pipeline->sidePanel()->findChild<ProspectDetailPanel*>());
}

// Compares no pixels: it writes images to the test output folder for someone to look at and fails
// only if one cannot be saved. Two locales give four page images and two of the panel.
void TestRealEstateProspectSheet::screenshots()
{
    const qint64 id = idOf(QStringLiteral("Leila Mansouri"));
    for (const QLocale& locale : { QLocale(QLocale::French, QLocale::France), QLocale(QLocale::Arabic) }) {
        applyUiLocale(locale);
        for (const int width : { 1366, 900 }) {
            RealEstateProspectDetailPage* page = openPage(id, width);
            // Laying out one widget can post a new layout request for another, so a few passes let
            // the page come to rest before it is grabbed.
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
            }
            QVERIFY(page->grab().save(
                QDir(testOutputDir())
                    .filePath(QStringLiteral("prospect_sheet_%1_%2.png").arg(width).arg(locale.name()))));
            // The page is closed after each picture, so the next width or language starts from
            // newly built widgets rather than from ones made under the former locale.
            m_f->navigation.setNavigator(nullptr);
            m_window.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        auto panel = std::make_unique<ProspectDetailPanel>(*m_f->container, id, [] {});
        panel->resize(400, 768);
        panel->show();
        QTRY_VERIFY(settled(id));
        QCoreApplication::processEvents();
        QVERIFY(panel->grab().save(
            QDir(testOutputDir())
                .filePath(QStringLiteral("prospect_sheet_panel_%1.png").arg(locale.name()))));
    }
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because a class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_MAIN(TestRealEstateProspectSheet)
#include "test_real_estate_prospect_sheet.moc"

#include "standin/routes/routes.h"

#include "standin/demo_data.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>

#include <algorithm>
#include <memory>

namespace zantiro::standin {

namespace {

// An empty description or targetPageKey means the item has none; announcements() turns it into a
// JSON null.
struct Announcement {
    qint64 id;
    QString title;
    QString shortDescription;
    QString description;
    QString importance;
    QString targetPageKey;
    QDateTime publishedAt;
};

struct Reminder {
    qint64 id;
    QString type;
    QString entityType;
    qint64 entityId;
    QString message;
    // Negative when the date has passed and 0 on the day itself: -3 read on 10 March gives a due
    // date of 7 March.
    int dueInDays; // from today
};

// The news and reminders of the demo company, with each user's seen and read marks. The major item
// starts seen, so a start of the app does not open its dialog every time.
struct DashboardState {
    QList<Announcement> announcements;
    QList<Reminder> reminders;
    QHash<QString, QSet<qint64>> seen; // per "tenant/user"
    QHash<QString, QSet<qint64>> read;

    DashboardState()
    {
        // Taken once, when the state is built, so the publication dates stay fixed while it lives,
        // whereas the due dates of reminders are worked out again on each request.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        announcements = {
            { 1, QStringLiteral("Nouveau tableau de bord financier"),
                QStringLiteral("Suivez la santé financière de votre entreprise en un coup d'œil."),
                QStringLiteral("Le tableau de bord financier réunit trésorerie, marges et alertes."),
                QStringLiteral("MAJOR"), QStringLiteral("finance"), now.addDays(-20) },
            { 2, QStringLiteral("Rappels de paiement"),
                QStringLiteral("La cloche du bandeau regroupe les échéances clients et fournisseurs."),
                QString(), QStringLiteral("IMPORTANT"), QString(), now.addDays(-5) },
            { 3, QStringLiteral("Notes pratiques"),
                QStringLiteral("Retrouvez les réponses aux questions fréquentes dans l'aide."), QString(),
                QStringLiteral("MINOR"), QStringLiteral("helpNotes"), now.addDays(-2) },
        };
        reminders = {
            { 1, QStringLiteral("PURCHASE_PAYMENT_OVERDUE"), QStringLiteral("SUPPLIER_PAYMENT_LINE"), 41,
                QStringLiteral("Paiement fournisseur en retard : Grossiste Sud, 1 250,000 TND."), -3 },
            { 2, QStringLiteral("PAYMENT_DUE_TODAY"), QStringLiteral("CLIENT_DEBT"), 17,
                QStringLiteral("Échéance client aujourd'hui : Ben Salah, 380,500 TND."), 0 },
            { 3, QStringLiteral("PAYMENT_DUE_SOON"), QStringLiteral("CLIENT_DEBT"), 18,
                QStringLiteral("Échéance client dans 3 jours : Trabelsi, 95,000 TND."), 3 },
            { 4, QStringLiteral("CHECK_TO_CASH"), QStringLiteral("CHECK"), 7,
                QStringLiteral("Chèque à encaisser : n° 004512, 600,000 TND."), 1 },
            // Eight urgent in all, so that the home page has more than it shows.
            { 5, QStringLiteral("PAYMENT_LATE"), QStringLiteral("CLIENT_DEBT"), 19,
                QStringLiteral("Échéance client dépassée : Gharbi, 210,000 TND."), -6 },
            { 6, QStringLiteral("PAYMENT_LATE"), QStringLiteral("CLIENT_DEBT"), 20,
                QStringLiteral("Échéance client dépassée : Mansouri, 74,250 TND."), -2 },
            { 7, QStringLiteral("PURCHASE_PAYMENT_DUE_TODAY"), QStringLiteral("SUPPLIER_INVOICE"), 42,
                QStringLiteral("Paiement fournisseur à régler aujourd'hui : Dépôt Central, 980,000 TND."),
                0 },
            { 8, QStringLiteral("PURCHASE_PAYMENT_REJECTED"), QStringLiteral("CHECK"), 8,
                QStringLiteral("Chèque fournisseur rejeté : n° 118204, 455,000 TND."), -1 },
            { 9, QStringLiteral("PAYMENT_DUE_TODAY"), QStringLiteral("CLIENT_DEBT"), 21,
                QStringLiteral("Échéance client aujourd'hui : Jaziri, 132,600 TND."), 0 },
            { 10, QStringLiteral("PAYMENT_LATE"), QStringLiteral("CLIENT_DEBT"), 22,
                QStringLiteral("Échéance client dépassée : Khelifi, 58,900 TND."), -10 },
        };
    }

    // Dereferences request.session without a check, so a session must be present; the handlers get
    // here only once isDemo has returned true. The tenant is part of the key so that the same
    // username in two tenants keeps separate marks.
    static QString userKey(const HttpRequest& request)
    {
        return request.session->tenant + QLatin1Char('/') + request.session->username;
    }

    // Returns the user's own set, creating it on first use, so that callers can insert into it
    // directly. The reference must not be kept across another insertion into seen, which may move
    // the sets.
    QSet<qint64>& seenBy(const HttpRequest& request)
    {
        const QString key = userKey(request);
        // Checked first because insert would replace an existing set and lose the marks made so
        // far.
        if (!seen.contains(key))
            seen.insert(key, { 1 });
        return seen[key];
    }
};

// Builds one JSON entry per announcement and counts the unseen ones in the same pass. A user with
// no marks yet starts from the set holding id 1, so two of the three items are unseen and
// unseenCount is 2.
Answer announcements(DashboardState& state, const HttpRequest& request)
{
    QJsonArray items;
    int unseen = 0;
    if (isDemo(request)) {
        const QSet<qint64>& seen = state.seenBy(request);
        for (const Announcement& item : state.announcements) {
            const bool itemSeen = seen.contains(item.id);
            unseen += itemSeen ? 0 : 1;
            items.append(QJsonObject {
                { QStringLiteral("id"), item.id },
                { QStringLiteral("title"), item.title },
                { QStringLiteral("shortDescription"), item.shortDescription },
                { QStringLiteral("description"),
                    item.description.isEmpty() ? QJsonValue() : QJsonValue(item.description) },
                { QStringLiteral("importance"), item.importance },
                { QStringLiteral("targetPageKey"),
                    item.targetPageKey.isEmpty() ? QJsonValue() : QJsonValue(item.targetPageKey) },
                { QStringLiteral("publishedAt"), item.publishedAt.toString(Qt::ISODate) },
                { QStringLiteral("seen"), itemSeen },
            });
        }
    }
    return Answer::json(
        200, QJsonObject { { QStringLiteral("items"), items }, { QStringLiteral("unseenCount"), unseen } });
}

Answer markSeen(DashboardState& state, const HttpRequest& request)
{
    // Text that is not a number gives 0, an id that no announcement has, so it ends in the
    // not-found answer below.
    const qint64 id = request.pathParams.value(QStringLiteral("id")).toLongLong();
    const bool known = isDemo(request)
        && std::any_of(state.announcements.cbegin(), state.announcements.cend(),
            [id](const Announcement& item) { return item.id == id; });
    if (!known)
        return notFound(request, QStringLiteral("Nouveauté introuvable."));
    // The marks are a set, so a repeated request gets the same answer and changes nothing.
    state.seenBy(request).insert(id);
    return Answer::json(200, QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("seen"), true } });
}

Answer reminders(DashboardState& state, const HttpRequest& request)
{
    QJsonArray list;
    if (isDemo(request)) {
        // A copy taken with value(), so listing reminders does not create an entry for a user who
        // has marked none.
        const QSet<qint64> read = state.read.value(DashboardState::userKey(request));
        // One date for the whole list, so that its entries are counted from the same day even if
        // midnight falls during the loop.
        const QDate today = QDate::currentDate();
        for (const Reminder& reminder : state.reminders) {
            list.append(QJsonObject {
                { QStringLiteral("id"), reminder.id },
                { QStringLiteral("type"), reminder.type },
                { QStringLiteral("entityType"), reminder.entityType },
                { QStringLiteral("entityId"), reminder.entityId },
                { QStringLiteral("message"), reminder.message },
                { QStringLiteral("dueDate"), today.addDays(reminder.dueInDays).toString(Qt::ISODate) },
                { QStringLiteral("read"), read.contains(reminder.id) },
            });
        }
    }
    return Answer::json(200, list);
}

Answer markRead(DashboardState& state, const HttpRequest& request)
{
    const qint64 id = request.pathParams.value(QStringLiteral("id")).toLongLong();
    const bool known = isDemo(request)
        && std::any_of(state.reminders.cbegin(), state.reminders.cend(),
            [id](const Reminder& reminder) { return reminder.id == id; });
    if (!known)
        return notFound(request, QStringLiteral("Rappel introuvable."));
    // The operator[] creates an empty set on the user's first mark. The id was checked before, so
    // the set holds only ids of listed reminders.
    state.read[DashboardState::userKey(request)].insert(id);
    return Answer::json(200, QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("read"), true } });
}

// Counts just the reminders that this call changes. With ten reminders of which one was read
// already, the answer is 9, and a second call answers 0. Outside the demo it is 0 as well.
Answer markAllRead(DashboardState& state, const HttpRequest& request)
{
    int marked = 0;
    if (isDemo(request)) {
        QSet<qint64>& read = state.read[DashboardState::userKey(request)];
        for (const Reminder& reminder : state.reminders) {
            if (!read.contains(reminder.id)) {
                read.insert(reminder.id);
                ++marked;
            }
        }
    }
    return Answer::json(200, QJsonObject { { QStringLiteral("marked"), marked } });
}

} // namespace

void registerDashboardRoutes(StandinServer& server)
{
    // Each route's lambda holds its own shared_ptr to the one state, so a mark made by a POST
    // shows in the next GET, and the state lives until the last handler is destroyed.
    const auto state = std::make_shared<DashboardState>();
    server.route("GET", QStringLiteral("/api/feature-announcements"),
        [state](const HttpRequest& request) { return announcements(*state, request); });
    server.route("POST", QStringLiteral("/api/feature-announcements/{id}/seen"),
        [state](const HttpRequest& request) { return markSeen(*state, request); });

    server.route("GET", QStringLiteral("/api/notifications"),
        [state](const HttpRequest& request) { return reminders(*state, request); });
    server.route("POST", QStringLiteral("/api/notifications/{id}/read"),
        [state](const HttpRequest& request) { return markRead(*state, request); });
    server.route("POST", QStringLiteral("/api/notifications/read-all"),
        [state](const HttpRequest& request) { return markAllRead(*state, request); });
}

} // namespace zantiro::standin

/*
 * Runs an HTTP server that answers from demo data through its own route table, and lets tests
 * hold, delay, stream or spoil answers. Construction seeds the store, fills the books and
 * registers the routes; listen() then opens a port. Apart from the round-trip mark, dispatch()
 * logs a request, finds its route, checks token and permission where the route asks for them,
 * takes a planned fault, applies the idempotency rules and runs the handler. Handlers answer
 * through a Responder tied to an Exchange, so the answer may come long after dispatch() has
 * returned.
 */
#include "standin/standin_server.h"

#include "standin/demo_data.h"
#include "standin/exchange.h"
#include "standin/routes/routes.h"

#include <QAbstractHttpServer>
#include <QDate>
#include <QDebug>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

namespace zantiro::standin {

// Every request reaches dispatch(): the route table is ours, not QHttpServer's router.
class HttpEndpoint final : public QAbstractHttpServer {
public:
    explicit HttpEndpoint(StandinServer& owner)
        : m_owner(owner)
    {
    }

protected:
    // Returning true tells Qt the request is taken, even when its answer comes later; false would
    // make Qt call missingHandler() for a request that already has a responder.
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        m_owner.dispatch(request, makeResponder(request, socket));
        return true;
    }

    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
    }

private:
    StandinServer& m_owner;
};

namespace {

// Answered 204 at once and kept out of the log: a test's mark that the requests sent before it
// have come (HttpFixture::waitForWhatWasSent).
const QString kRoundTrip = QStringLiteral("/dev/round-trip");

// A leading slash gives an empty first segment: "/a/{id}" becomes "", "a", "{id}". Routes and
// requests are split alike, so these line up, while a trailing slash adds a segment and no longer
// matches.
QStringList splitPath(const QString& path) { return path.split(QLatin1Char('/')); }

QString routeKey(const QByteArray& method, const QString& path)
{
    return QString::fromLatin1(method) + QLatin1Char(' ') + path;
}

// The size test keeps "{}" a literal segment, since it has no name to store a value under.
bool isPlaceholder(const QString& segment)
{
    return segment.size() > 2 && segment.startsWith(QLatin1Char('{')) && segment.endsWith(QLatin1Char('}'));
}

// Gives the upper-case form that routes are stored under, so Get becomes "GET". A value without an
// enumerator of its own has no key and becomes "UNKNOWN".
QByteArray methodName(QHttpServerRequest::Method method)
{
    const char* key = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
    return key ? QByteArray(key).toUpper() : QByteArrayLiteral("UNKNOWN");
}

// The two endings match in any case, so "supplierName" and "prenom" both count; "designation" and
// "raisonSociale" must match exactly.
bool isNameMember(const QString& key)
{
    return key.endsWith(QLatin1String("name"), Qt::CaseInsensitive)
        || key.endsWith(QLatin1String("nom"), Qt::CaseInsensitive) || key == QLatin1String("designation")
        || key == QLatin1String("raisonSociale");
}

// Every name of the value ended with a right-to-left override, in objects and arrays at any depth.
QJsonValue withOverriddenNames(const QJsonValue& value)
{
    // Items are passed on without a key, so plain strings in an array stay as they are; objects
    // inside it still have their names changed.
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& item : value.toArray())
            array.append(withOverriddenNames(item));
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    // Values are replaced in place and no key is added or removed, so the iterator stays valid
    // through the loop.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString() && isNameMember(it.key()) && !it.value().toString().isEmpty())
            it.value() = QString(it.value().toString() + QChar(0x202E));
        else if (it.value().isObject() || it.value().isArray())
            it.value() = withOverriddenNames(it.value());
    }
    return object;
}

} // namespace

// Seeding the demo books is most of a server's start, and the tests start thousands of servers.
// One started soon after another with the same settings, on the same day, takes a copy of the
// books that one seeded: its records, times relative to now included, are those of a fresh
// seeding give or take those seconds.
struct StandinServer::SeededBooks {
    static constexpr std::chrono::seconds kLife { 10 };

    QMutex mutex;
    QString settings;
    QDate day;
    std::chrono::steady_clock::time_point seededAt;
    Books books;

    // The zero character keeps neighbouring settings apart: "a" and "bc" do not give the same key
    // as "ab" and "c". A setting that changes what seeding writes has to be part of this key, or a
    // server could take books seeded under another value.
    static QString keyOf(const StandinSettings& s)
    {
        return QStringList { s.basePath, s.demoPassword, s.appVersionAnswer }.join(QChar(0));
    }
    // The caller must hold the mutex. Empty books mean nothing is kept. The age counts from the
    // seeding and taking a copy does not renew it, so a set copied at 9 seconds is still refused
    // at 10. The steady clock keeps changes of the system time out of that measure.
    bool servesFor(const QString& key) const
    {
        return !books.empty() && settings == key && day == QDate::currentDate()
            && std::chrono::steady_clock::now() - seededAt < kLife;
    }
};

// One set for the whole process, made on first use. The language makes that first creation
// thread-safe, but later access needs the mutex inside.
StandinServer::SeededBooks& StandinServer::seededBooks()
{
    static SeededBooks kept;
    return kept;
}

// The map does not know the concrete book types, so each slot brings the function that copies its
// own book. That function goes into the new slot too, which lets a copy be copied again.
StandinServer::Books StandinServer::copyOf(const Books& books)
{
    Books copy;
    for (const auto& [type, slot] : books)
        copy.emplace(type, BookSlot { slot.copy(slot.book.get()), slot.copy });
    return copy;
}

// m_basePath is computed from the member, since the parameter has been moved from by then;
// m_settings must therefore be declared before it.
StandinServer::StandinServer(StandinSettings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_basePath(StandinSettings::normalizedBasePath(m_settings.basePath))
    , m_endpoint(std::make_unique<HttpEndpoint>(*this))
{
    seedDemoData(m_store, m_settings.demoPassword);
    const QString key = SeededBooks::keyOf(m_settings);
    SeededBooks& kept = seededBooks();
    {
        // The lock is released before the routes are registered, so a slow seeding does not block
        // other servers. Two that start together may both seed, and the later one's copy is then
        // kept.
        const QMutexLocker lock(&kept.mutex);
        if (kept.servesFor(key)) {
            m_books = copyOf(kept.books);
            // Must be set before registration, or seed() would write the demo records a second
            // time into the copied books.
            m_seedsBooks = false;
        }
    }
    // Registering sets each book's readers and listeners to this server's books again.
    registerAllRoutes(*this);
    if (m_seedsBooks) {
        const QMutexLocker lock(&kept.mutex);
        // A copy is kept, not this server's own books, so what its requests write later does not
        // show up in the next server.
        kept.books = copyOf(m_books);
        kept.settings = key;
        kept.day = QDate::currentDate();
        kept.seededAt = std::chrono::steady_clock::now();
    }
}

// Runs the write on a server that fills its own books and skips it on one that took a copy, where
// the records already are.
void StandinServer::seed(const std::function<void()>& write)
{
    if (m_seedsBooks)
        write();
}

// An empty map makes servesFor() false, so the next server seeds afresh. Servers already running
// have their own copies and notice nothing.
void StandinServer::forgetSeededBooks()
{
    SeededBooks& kept = seededBooks();
    const QMutexLocker lock(&kept.mutex);
    kept.books.clear();
}

StandinServer::~StandinServer()
{
    // Held answers and streams point into the endpoint's sockets: let them go first.
    m_held.clear();
    m_faultHeld.clear();
    m_streams.clear();
    m_pumps.clear();
    m_endpoint.reset();
}

// The endpoint has no QObject parent and does not follow this object, so it is moved by itself;
// the listening sockets are its children and go with it. Qt wants moveToThread() called from the
// thread the objects live in now, and refuses an object that has a parent.
void StandinServer::moveWholeToThread(QThread* thread)
{
    m_endpoint->moveToThread(thread);
    moveToThread(thread);
    // Long answers still writing answer from there too.
    for (const std::shared_ptr<LongAnswerPump>& pump : m_pumps)
        pump->moveToThread(thread);
}

// Each successful call adds a listener, but baseUrl() keeps naming the first address and its port.
// With port 0 the system picks one, which is why the port is read back from the socket. On failure
// the socket is deleted and the error text kept.
bool StandinServer::listen(const QHostAddress& address, quint16 port)
{
    auto server = std::make_unique<QTcpServer>();
    if (!server->listen(address, port)) {
        m_errorString = server->errorString();
        return false;
    }
    if (m_addresses.isEmpty())
        m_port = server->serverPort();
    m_addresses.append(address);
    server->setParent(m_endpoint.get());
    // The endpoint became the parent on the line above, so giving up the unique_ptr here leaves
    // exactly one owner.
    m_endpoint->bind(server.release());
    return true;
}

QUrl StandinServer::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_addresses.isEmpty() ? QStringLiteral("127.0.0.1") : m_addresses.first().toString());
    url.setPort(m_port);
    url.setPath(m_basePath);
    return url;
}

QUrl StandinServer::url(const QString& path) const { return QUrl(baseUrl().toString() + path); }

// Wraps a handler that returns its answer into one that sends it at once, so both kinds share one
// table and one path through dispatch().
void StandinServer::route(QByteArrayView method, const QString& path, Handler handler, Access access)
{
    routeAsync(
        method, path,
        [handler = std::move(handler)](
            const HttpRequest& request, Responder responder) { responder.send(handler(request)); },
        access);
}

// The path must be spelled as in the route, placeholders included: checkPermission() looks up "PUT
// /x/{id}", not the path a client sent. A second call for the same key replaces the code.
void StandinServer::requirePermission(QByteArrayView method, const QString& path, const QString& code)
{
    m_permissions.insert(routeKey(method.toByteArray().toUpper(), path), code);
}

// Returns the refusal, or nothing when the request may go on. A route without a required code
// passes, and so does a request without a session, so checkAccess() has to run first to fill that
// in.
std::optional<Answer> StandinServer::checkPermission(const HttpRequest& request, const QString& key) const
{
    const auto needed = m_permissions.constFind(key);
    if (needed == m_permissions.cend() || !request.session)
        return std::nullopt;
    // A token a test issued for a name the store does not know is the test's own user.
    const std::optional<User> user = m_store.user(request.session->tenant, request.session->username);
    if (!user)
        return std::nullopt;
    // This code asks for a role, not for a permission from the store. Roles are trimmed and
    // compared in capitals, so " root " and "Role_Root" both pass.
    if (*needed == kRootOnly) {
        const bool root = std::any_of(user->roles.cbegin(), user->roles.cend(), [](const QString& role) {
            const QString normal = role.trimmed().toUpper();
            return normal == u"ROOT" || normal == u"ROLE_ROOT";
        });
        if (root)
            return std::nullopt;
        return Answer::problem(403, QStringLiteral("Forbidden"),
            QStringLiteral("Accès réservé au super-administrateur."), QStringLiteral("ACCESS_DENIED"),
            request.rawPath);
    }
    if (m_store.permissionsOf(*user).contains(*needed))
        return std::nullopt;
    return Answer::problem(403, QStringLiteral("Forbidden"),
        QStringLiteral("Droit requis : %1.").arg(*needed), QStringLiteral("ACCESS_DENIED"), request.rawPath);
}

// Adds a route, or replaces the one with the same method and path. A replaced route also gets a
// new order number, so it wins ties against routes registered before it.
void StandinServer::routeAsync(
    QByteArrayView method, const QString& path, AsyncHandler handler, Access access)
{
    Route route;
    route.method = method.toByteArray().toUpper();
    route.path = path;
    route.segments = splitPath(path);
    // Used by findRoute() to prefer the more exact route: "/a/{id}" counts 2, the empty first
    // segment and "a", while "/a/new" counts 3.
    route.literalSegments = int(std::count_if(
        route.segments.cbegin(), route.segments.cend(), [](const QString& s) { return !isPlaceholder(s); }));
    route.order = ++m_routeOrder;
    route.access = access;
    route.handler = std::move(handler);
    // The order, not the place in the table, breaks ties: a replaced route keeps its place.
    const QString key = routeKey(route.method, path);
    if (const auto known = m_routeIndex.constFind(key); known != m_routeIndex.cend()) {
        m_routes[*known] = std::move(route);
    } else {
        m_routeIndex.insert(key, m_routes.size());
        m_routes.push_back(std::move(route));
    }
}

bool StandinServer::removeRoute(QByteArrayView method, const QString& path)
{
    const auto known = m_routeIndex.find(routeKey(method.toByteArray().toUpper(), path));
    if (known == m_routeIndex.end())
        return false;
    const std::size_t at = *known;
    m_routeIndex.erase(known);
    // The last route fills the gap, so no other index entry has to change. Removing A from A, B, C
    // moves C to place 0, and its entry must follow before the tail is dropped. When the removed
    // route is the last one, there is nothing to move.
    if (at + 1 != m_routes.size()) {
        m_routes[at] = std::move(m_routes.back());
        m_routeIndex[routeKey(m_routes[at].method, m_routes[at].path)] = at;
    }
    m_routes.pop_back();
    return true;
}

QStringList StandinServer::routePaths(QByteArrayView method) const
{
    const QByteArray name = method.toByteArray().toUpper();
    QStringList paths;
    for (const Route& route : m_routes)
        if (route.method == name)
            paths.append(route.path);
    return paths;
}

// Takes the place of a route with the same method and path. Being public, it skips the token and
// permission checks, but faults and idempotency keys still apply to it.
void StandinServer::answerWith(QByteArrayView method, const QString& path, const Answer& answer)
{
    route(
        method, path, [answer](const HttpRequest&) { return answer; }, Access::Public);
}

void StandinServer::answerAfter(QByteArrayView method, const QString& path, int delayMs, const Answer& answer)
{
    routeAsync(
        method, path,
        [delayMs, answer](const HttpRequest&, Responder responder) { responder.sendAfter(delayMs, answer); },
        Access::Public);
}

// Keeps the responder instead of answering, so the client waits until releaseHeld() sends
// something. heldCount() leaves out clients that have gone.
void StandinServer::holdAnswers(QByteArrayView method, const QString& path)
{
    routeAsync(
        method, path, [this](const HttpRequest&, Responder responder) { m_held.append(responder); },
        Access::Public);
}

int StandinServer::heldCount() const
{
    return int(
        std::count_if(m_held.cbegin(), m_held.cend(), [](const Responder& r) { return r.isConnected(); }));
}

int StandinServer::releaseHeld(const Answer& answer)
{
    // The list is emptied before the first send, so a request held while these answers go out
    // lands in a fresh list and waits for the next release.
    const QList<Responder> held = std::exchange(m_held, {});
    int answered = 0;
    for (const Responder& responder : held) {
        if (responder.isConnected()) {
            responder.send(answer);
            ++answered;
        }
    }
    return answered;
}

void StandinServer::streamAt(
    QByteArrayView method, const QString& path, int status, const HeaderList& headers)
{
    routeAsync(
        method, path,
        [status, headers](const HttpRequest&, Responder responder) { responder.openStream(status, headers); },
        Access::Public);
}

// The progress object is made once per registration, so every request to this route reports into
// the same one, and the caller can read it while answers are being written.
std::shared_ptr<const LongAnswerProgress> StandinServer::answerLong(
    QByteArrayView method, const QString& path, const LongAnswer& answer)
{
    auto progress = std::make_shared<LongAnswerProgress>();
    routeAsync(
        method, path,
        [this, answer, progress](const HttpRequest&, Responder responder) {
            // The list keeps a pump alive after the handler returns. Finished ones are dropped
            // here, when the next long answer starts.
            m_pumps.removeIf([](const std::shared_ptr<LongAnswerPump>& p) { return !p->isActive(); });
            auto pump = std::make_shared<LongAnswerPump>(responder.exchange(), answer, progress);
            m_pumps.append(pump);
            pump->start();
        },
        Access::Public);
    return progress;
}

// An empty path selects the open streams of all paths.
QList<std::shared_ptr<EventStream>> StandinServer::openStreams(const QString& path) const
{
    QList<std::shared_ptr<EventStream>> open;
    for (const auto& stream : m_streams) {
        if (stream->isOpen() && (path.isEmpty() || stream->path() == path))
            open.append(stream);
    }
    return open;
}

// Closed streams are dropped whenever a new one comes, so the list does not grow with each
// reconnection.
void StandinServer::trackStream(const std::shared_ptr<EventStream>& stream)
{
    m_streams.removeIf([](const std::shared_ptr<EventStream>& s) { return !s->isOpen(); });
    m_streams.append(stream);
}

// Each call makes a new random token and leaves earlier ones valid, so one user may hold several
// sessions until revokeToken() ends them.
QString StandinServer::issueToken(const QString& tenant, const QString& username)
{
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_sessions.insert(token, Session { token, tenant, username });
    return token;
}

std::optional<Session> StandinServer::sessionForToken(const QString& token) const
{
    const auto it = m_sessions.constFind(token);
    if (it == m_sessions.cend())
        return std::nullopt;
    return *it;
}

void StandinServer::revokeToken(const QString& token) { m_sessions.remove(token); }

// Returns the refusal, or nothing after storing the session in the request, where
// checkPermission() and the handler find it.
std::optional<Answer> StandinServer::checkAccess(HttpRequest& request) const
{
    // The scheme compares without regard to case, as HTTP wants.
    const QByteArray authorization = request.header("Authorization").trimmed();
    const QByteArray scheme = QByteArrayLiteral("bearer ");
    // Lower case is used for this test alone; the token is cut from the original text and keeps
    // its case. A bare "Bearer" has lost its trailing space to trimmed(), so it fails here and not
    // as an invalid token.
    if (!authorization.toLower().startsWith(scheme)) {
        return Answer::problem(401, QStringLiteral("Unauthorized"),
            QStringLiteral("Authentification requise."), QStringLiteral("UNAUTHORIZED"), request.rawPath)
            .withHeader("WWW-Authenticate", "Bearer");
    }
    const QString token = QString::fromUtf8(authorization.mid(scheme.size()).trimmed());
    const std::optional<Session> session = sessionForToken(token);
    if (!session) {
        return Answer::problem(401, QStringLiteral("Unauthorized"),
            QStringLiteral("Session expirée ou jeton invalide."), QStringLiteral("INVALID_TOKEN"),
            request.rawPath)
            .withHeader("WWW-Authenticate", "Bearer error=\"invalid_token\"");
    }
    // Without a tenant header the token's own company applies.
    const QString tenant = QString::fromUtf8(request.header("X-TenantID")).trimmed();
    if (!tenant.isEmpty() && tenant != session->tenant) {
        return Answer::problem(403, QStringLiteral("Forbidden"),
            QStringLiteral("Le jeton n'appartient pas à la société demandée."),
            QStringLiteral("TENANT_MISMATCH"), request.rawPath)
            .withHeader("x-auth-error", "TENANT_MISMATCH");
    }
    request.session = session;
    return std::nullopt;
}

HttpRequest StandinServer::lastRequest() const { return m_log.isEmpty() ? HttpRequest {} : m_log.last(); }

// The path is the decoded one without the base path. An empty method matches any; a given one must
// be in capitals, as methodName() writes it.
QList<HttpRequest> StandinServer::requestsTo(const QString& path, QByteArrayView method) const
{
    QList<HttpRequest> result;
    for (const HttpRequest& request : m_log) {
        if (request.underBasePath && request.path == path && (method.isEmpty() || request.method == method))
            result.append(request);
    }
    return result;
}

HttpRequest StandinServer::toHttpRequest(const QHttpServerRequest& raw)
{
    HttpRequest request;
    // The number ties an answer back to its log entry in noteAnswered(), even when answers come in
    // another order than their requests.
    request.sequence = ++m_sequence;
    request.method = methodName(raw.method());
    const QUrl url = raw.url();
    request.rawPath = url.path(QUrl::FullyEncoded);
    request.rawQuery = url.query(QUrl::FullyEncoded);
    request.queryItems = raw.query().queryItems(QUrl::FullyDecoded);
    request.headers = raw.headers();
    request.body = raw.body();

    const QString path = url.path(QUrl::FullyDecoded);
    // The slash in the test keeps similar prefixes apart: with base "/app", "/app/x" becomes "/x"
    // and "/app" becomes empty, while "/apple" is left whole and is not under the base path.
    if (m_basePath.isEmpty()) {
        request.path = path;
        request.underBasePath = true;
    } else if (path == m_basePath || path.startsWith(m_basePath + QLatin1Char('/'))) {
        request.path = path.mid(m_basePath.size());
        request.underBasePath = true;
    } else {
        request.path = path;
    }
    return request;
}

const StandinServer::Route* StandinServer::findRoute(HttpRequest& request, bool* pathKnown) const
{
    // Split before decoding, as a server does: an id holding an encoded "/" stays one segment.
    QStringList segments;
    if (request.underBasePath && request.rawPath.startsWith(m_basePath)) {
        segments = splitPath(request.rawPath.mid(m_basePath.size()));
        for (QString& segment : segments)
            segment = QUrl::fromPercentEncoding(segment.toUtf8());
    } else {
        segments = splitPath(request.path);
    }
    const Route* best = nullptr;
    *pathKnown = false;
    // Goes through the whole table, because a better match may come later. pathKnown turns true on
    // a matching path whatever the method, which lets dispatch() answer 405 instead of 404.
    for (const Route& route : m_routes) {
        if (route.segments.size() != segments.size())
            continue;
        bool matches = true;
        for (qsizetype i = 0; i < segments.size() && matches; ++i)
            matches = isPlaceholder(route.segments[i]) || route.segments[i] == segments[i];
        if (!matches)
            continue;
        *pathKnown = true;
        if (route.method != request.method)
            continue;
        // More literal segments win, so "/a/new" beats "/a/{id}" for a request to "/a/new". On a
        // tie the latest registration wins, which lets a route added by a test override an
        // existing one.
        if (!best || route.literalSegments > best->literalSegments
            || (route.literalSegments == best->literalSegments && route.order > best->order))
            best = &route;
    }
    // Parameters are filled in after the choice, so none are left from routes that matched but
    // lost. The braces are cut off: "{id}" is stored as "id".
    if (best) {
        for (qsizetype i = 0; i < segments.size(); ++i) {
            const QString& segment = best->segments[i];
            if (isPlaceholder(segment))
                request.pathParams.insert(segment.mid(1, segment.size() - 2), segments[i]);
        }
    }
    return best;
}

void StandinServer::dispatch(const QHttpServerRequest& raw, QHttpServerResponder&& responder)
{
    HttpRequest request = toHttpRequest(raw);
    const Responder reply(std::make_shared<Exchange>(std::move(responder), this, request));
    if (request.underBasePath && request.path == kRoundTrip) {
        reply.send(Answer::empty(204));
        return;
    }
    // Logged before anything can refuse it, so unknown paths and refused requests are recorded
    // too. This copy is taken before path parameters and session are filled in, and gets its
    // status from noteAnswered().
    m_log.append(request);

    bool pathKnown = false;
    const Route* route = request.underBasePath ? findRoute(request, &pathKnown) : nullptr;
    if (!route) {
        reply.send(pathKnown ? Answer::problem(405, {}, QStringLiteral("Méthode non prise en charge."),
                       QStringLiteral("METHOD_NOT_ALLOWED"), request.rawPath)
                             : Answer::problem(404, {}, QStringLiteral("Ressource introuvable."),
                                 QStringLiteral("NOT_FOUND"), request.rawPath));
        return;
    }
    // These checks come before faults and idempotency keys, so a refused request neither uses up a
    // planned fault nor starts a key.
    if (route->access == Access::SignedIn) {
        if (const std::optional<Answer> refusal = checkAccess(request)) {
            reply.send(*refusal);
            return;
        }
        if (const std::optional<Answer> refusal
            = checkPermission(request, routeKey(route->method, route->path))) {
            reply.send(*refusal);
            return;
        }
    }
    // A handler may register routes: keep our own copy of it.
    const AsyncHandler handler = route->handler;
    std::optional<Fault> fault;
    // Paths under "/dev/" take no fault, so these requests cannot use up one planned for another
    // path.
    if (!request.path.startsWith(QLatin1String("/dev/")))
        fault = m_faults.take(request.method, request.path);
    // This runs before runsOnce(), so a dropped or refused request leaves its key unused and a
    // retry counts as new. The wait fault is left for later because it needs the key to be in
    // progress.
    if (fault && fault->kind != FaultKind::wait && !applyFault(*fault, request, reply))
        return;
    if (!runsOnce(request, reply))
        return;
    // Everything is captured by value, since a wait fault may call this long after dispatch() has
    // returned. An exception becomes a 500 unless the handler had already answered.
    const auto run = [handler, request, reply] {
        try {
            handler(request, reply);
        } catch (const std::exception& error) {
            if (!reply.isAnswered())
                reply.send(Answer::problem(500, {}, QString::fromUtf8(error.what()),
                    QStringLiteral("STANDIN_HANDLER_ERROR"), request.rawPath));
        }
    };
    if (fault && fault->kind == FaultKind::wait) {
        waitBeforeRunning(*fault, request, reply, run);
        return;
    }
    run();
}

// Hangs up on the client at once but runs the handler later, after the fault's seconds or on
// releaseWaits(). A retry with the same key in the meantime gets the 409 from runsOnce().
void StandinServer::waitBeforeRunning(
    const Fault& fault, const HttpRequest& request, const Responder& reply, std::function<void()> run)
{
    Q_EMIT faultApplied(request.method, request.rawPath, fault.describe());
    // The key is in progress from now on (runsOnce started it), and stays so while the exchange
    // waits unanswered, its client gone.
    reply.exchange()->hangUp();
    m_faultWaiting.append(Waiting { reply, std::move(run) });
    // The list holds the exchange and the timer only watches it. If releaseWaits() has emptied the
    // list first, the timer finds no entry and the handler does not run twice.
    const std::weak_ptr<Exchange> weak = reply.exchange();
    QTimer::singleShot(std::chrono::seconds(fault.seconds), this, [this, weak] {
        const std::shared_ptr<Exchange> waiting = weak.lock();
        if (!waiting)
            return;
        const auto it = std::ranges::find_if(
            m_faultWaiting, [&waiting](const Waiting& w) { return w.reply.exchange() == waiting; });
        if (it == m_faultWaiting.end())
            return;
        // Moved out and erased before it is called, because the handler may change the list and
        // make the iterator invalid.
        const std::function<void()> run = std::move(it->run);
        m_faultWaiting.erase(it);
        run();
    });
}

int StandinServer::releaseWaits()
{
    // Taking the whole list first means the timers still pending find nothing to run. The count
    // returned is that of the handlers run.
    const QList<Waiting> waiting = std::exchange(m_faultWaiting, {});
    for (const Waiting& w : waiting)
        w.run();
    return int(waiting.size());
}

// True means the handler should run; false means the answer has already been sent. A request that
// yields no key is not tracked and always runs.
bool StandinServer::runsOnce(const HttpRequest& request, const Responder& reply)
{
    const QString key = Replays::keyOf(request);
    if (key.isEmpty())
        return true;
    // The print tells a true repeat from another request under the same key: the first gets the
    // stored answer or a 409, the second a 422.
    const QByteArray print = Replays::requestPrint(request);
    switch (m_replays.judge(key, print)) {
    case Replays::Verdict::replay:
        reply.send(*m_replays.stored(key));
        return false;
    case Replays::Verdict::running:
        reply.send(Answer::problem(409, QStringLiteral("Conflict"),
            QStringLiteral("Une demande avec cette clé d'idempotence est encore en cours de traitement : "
                           "réessayez dans un instant."),
            QStringLiteral("IDEMPOTENCY_KEY_IN_PROGRESS"), request.rawPath));
        return false;
    case Replays::Verdict::reused:
        m_replays.noteReused(request.path);
        qWarning().noquote() << "stand-in: 422 IDEMPOTENCY_KEY_REUSED" << request.method << request.rawPath;
        reply.send(Answer::problem(422, QStringLiteral("Unprocessable Content"),
            QStringLiteral("Cette clé d'idempotence a déjà servi pour une autre demande : renvoyez la même "
                           "demande, ou faites-en une nouvelle avec une autre clé."),
            QStringLiteral("IDEMPOTENCY_KEY_REUSED"), request.rawPath));
        return false;
    case Replays::Verdict::fresh:
        break;
    }
    // Started before the handler runs, so a repeat arriving while a slow answer is pending is
    // judged as running and not handled a second time.
    m_replays.start(key, print, reply.exchange());
    // The exchange may outlive the server, for instance in a Responder kept elsewhere, so the
    // callback checks that the server still exists before it records the end of the key.
    reply.exchange()->watchAnswer([server = QPointer<StandinServer>(this), key](const Answer* answer) {
        if (server)
            server->m_replays.finish(key, answer);
    });
    return true;
}

// False means the request is finished and the handler must not run. True lets it run, with its
// next answer diverted for the kinds that alter or delay it.
bool StandinServer::applyFault(const Fault& fault, HttpRequest& request, const Responder& reply)
{
    Q_EMIT faultApplied(request.method, request.rawPath, fault.describe());
    const std::shared_ptr<Exchange>& exchange = reply.exchange();
    // The callbacks below are handed to the exchange itself, so they hold it weakly; a strong
    // pointer there could keep the exchange alive through its own callback.
    const std::weak_ptr<Exchange> weak = exchange;
    switch (fault.kind) {
    case FaultKind::drop:
        reply.drop();
        return false;
    case FaultKind::status:
        reply.send(Answer::problem(fault.status, QStringLiteral("Erreur simulée"),
            Fault::statusDetail(fault.status), QStringLiteral("STANDIN_FAULT"), request.rawPath));
        return false;
    // Unlike drop, this lets the handler run and make its changes; the connection is cut at the
    // moment the answer would go out.
    case FaultKind::reset:
        exchange->divertNextAnswer([weak](const Answer&) {
            if (const std::shared_ptr<Exchange> held = weak.lock())
                held->abort();
        });
        return true;
    case FaultKind::hold:
        // Kept by the server, not the timer: an answer still held goes before the sockets do.
        exchange->divertNextAnswer([this, weak, seconds = fault.seconds](const Answer& answer) {
            if (const std::shared_ptr<Exchange> held = weak.lock())
                m_faultHeld.append(Responder(held));
            QTimer::singleShot(std::chrono::seconds(seconds), this, [this, weak, answer] {
                const std::shared_ptr<Exchange> held = weak.lock();
                if (!held)
                    return;
                held->writeAnswer(answer);
                m_faultHeld.removeIf([&held](const Responder& r) { return r.exchange() == held; });
            });
        });
        return true;
    case FaultKind::endlessPages:
    case FaultKind::repeatedPage: {
        // The handler is always asked for page 0, so there are records to return however far the
        // client goes. The page asked for is kept to be written back into the answer; a missing or
        // unreadable one counts as 0.
        const int asked = request.queryValue(QStringLiteral("page")).toInt();
        for (auto& [name, value] : request.queryItems) {
            if (name == QLatin1String("page"))
                value = QStringLiteral("0");
        }
        // The shift gives each endless page ids of its own: id 42 on page 3 becomes 3,000,042. For
        // a repeated page it is 0, so the same ids come back each time.
        const qint64 shift = fault.kind == FaultKind::endlessPages ? qint64(asked) * 1'000'000 : 0;
        exchange->divertNextAnswer([weak, asked, shift](const Answer& answer) {
            const std::shared_ptr<Exchange> held = weak.lock();
            if (!held)
                return;
            QJsonObject page = QJsonDocument::fromJson(answer.body).object();
            // Errors and bodies without a content array are not pages and go out unchanged.
            if (answer.status != 200 || !page.value(QStringLiteral("content")).isArray()) {
                held->writeAnswer(answer);
                return;
            }
            QJsonArray content;
            for (const QJsonValue& value : page.value(QStringLiteral("content")).toArray()) {
                QJsonObject record = value.toObject();
                if (record.value(QStringLiteral("id")).isDouble())
                    record.insert(
                        QStringLiteral("id"), record.value(QStringLiteral("id")).toInteger() + shift);
                content.append(record);
            }
            page.insert(QStringLiteral("content"), content);
            page.insert(QStringLiteral("number"), asked);
            page.insert(QStringLiteral("totalPages"), 1'000'000);
            // Kept in line with a million pages: 20 records give 20,000,000 elements. An empty
            // page counts as one record, so the total stays above zero.
            page.insert(
                QStringLiteral("totalElements"), qint64(1'000'000) * std::max<qsizetype>(content.size(), 1));
            held->writeAnswer(Answer::json(answer.status, page));
        });
        return true;
    }
    case FaultKind::overriddenNames:
        exchange->divertNextAnswer([weak](const Answer& answer) {
            const std::shared_ptr<Exchange> held = weak.lock();
            if (!held)
                return;
            const QJsonDocument read = QJsonDocument::fromJson(answer.body);
            // A body that is not JSON, by its type or by its content, goes out untouched.
            if (!answer.contentType.startsWith("application/json") || read.isNull()) {
                held->writeAnswer(answer);
                return;
            }
            // Starting from a copy keeps the status, the content type and the rest of the answer,
            // so only the body differs.
            Answer changed = answer;
            const QJsonValue body
                = withOverriddenNames(read.isArray() ? QJsonValue(read.array()) : read.object());
            changed.body = body.isArray() ? QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact)
                                          : QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
            held->writeAnswer(changed);
        });
        return true;
    case FaultKind::wait: // dispatch's own
        return true;
    case FaultKind::malformed:
        exchange->divertNextAnswer([weak](const Answer& answer) {
            const std::shared_ptr<Exchange> held = weak.lock();
            if (!held)
                return;
            // Half the body breaks its JSON while leaving something to read: 101 bytes become 50.
            // An empty body becomes a lone brace, so that the client still has broken text to
            // parse.
            const QByteArray cut = answer.body.isEmpty()
                ? QByteArrayLiteral("{")
                : answer.body.left(std::max<qsizetype>(answer.body.size() / 2, 1));
            held->writeAnswer(Answer::raw(answer.status, cut,
                answer.contentType.isEmpty() ? QByteArrayLiteral("application/json") : answer.contentType));
        });
        return true;
    }
    return true;
}

void StandinServer::noteAnswered(const Exchange& exchange, int status)
{
    // Searched from the end, where recent requests are, and matched by sequence number because two
    // requests may share method and path. If the request is not in the log, nothing is changed
    // there, but the signal is still sent.
    for (auto it = m_log.rbegin(); it != m_log.rend(); ++it) {
        if (it->sequence == exchange.sequence()) {
            it->status = status;
            break;
        }
    }
    Q_EMIT requestAnswered(exchange.method(), exchange.rawPath(), status);
}

} // namespace zantiro::standin

#pragma once

#include "standin/answer.h"
#include "standin/event_stream.h"
#include "standin/faults.h"
#include "standin/http_request.h"
#include "standin/long_answer.h"
#include "standin/replays.h"
#include "standin/responder.h"
#include "standin/standin_settings.h"
#include "standin/store.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

QT_BEGIN_NAMESPACE
class QHttpServerRequest;
class QHttpServerResponder;
class QThread;
QT_END_NAMESPACE

namespace zantiro::standin {

class HttpEndpoint;

// The local stand-in of the REST server: one catch-all HTTP endpoint that dispatches
// (method, path after the base path) to a table of routes, logs every request and checks
// bearer tokens it issued.
class StandinServer : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<Answer(const HttpRequest&)>;
    using AsyncHandler = std::function<void(const HttpRequest&, Responder)>;
    enum class Access { Public, SignedIn };

    // Seeds the demo data and registers every feature's routes.
    explicit StandinServer(StandinSettings settings = {}, QObject* parent = nullptr);
    ~StandinServer() override;

    // May be called again with another address and the same port (IPv4 and IPv6 loopback).
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    QString errorString() const { return m_errorString; }
    // The server and its endpoint (kept apart from its children, to go last) answer from `thread`
    // from now on; called from the thread they answer from.
    void moveWholeToThread(QThread* thread);
    quint16 port() const { return m_port; }
    QList<QHostAddress> addresses() const { return m_addresses; }
    // "http://127.0.0.1:PORT/parameters", on the first address listened on.
    QUrl baseUrl() const;
    // The base URL followed by the path, as the client builds it (no resolving).
    QUrl url(const QString& path) const;

    const StandinSettings& settings() const { return m_settings; }
    QString basePath() const { return m_basePath; }
    Store& store() { return m_store; }
    const Store& store() const { return m_store; }

    // One shared book per type for the run (a feature's records: sales, carts, debts...), made on
    // first use, so the routes of several features read and change the same records. A book is a
    // value: its copy is what a server started from another's seeded books holds.
    template <typename Book> Book& book()
    {
        BookSlot& slot = m_books[std::type_index(typeid(Book))];
        if (!slot.book) {
            slot.book = std::make_shared<Book>();
            slot.copy = [](const void* book) -> std::shared_ptr<void> {
                return std::make_shared<Book>(*static_cast<const Book*>(book));
            };
        }
        return *static_cast<Book*>(slot.book.get());
    }

    // Demo records the routes write into the books as they register. Runs on a server that seeds
    // its own books; skipped on one that started from a copy of books seeded moments before with
    // the same settings, which hold those records already.
    void seed(const std::function<void()>& write);
    // Whether this server seeded its own books (false: it started from a copy).
    bool seededItsBooks() const { return m_seedsBooks; }
    // The next server seeds its own books again.
    static void forgetSeededBooks();

    // Paths are after the base path; a segment "{name}" matches any one segment and lands in
    // HttpRequest::pathParams. Registering the same method and path again replaces the route;
    // a route with more literal segments wins over one with placeholders.
    void route(QByteArrayView method, const QString& path, Handler handler, Access access = Access::SignedIn);
    void routeAsync(
        QByteArrayView method, const QString& path, AsyncHandler handler, Access access = Access::SignedIn);
    bool removeRoute(QByteArrayView method, const QString& path);
    // The right a signed-in route needs, as the Parts name it: a user without it is refused with a
    // 403 before the route runs, so a test shows that the client never sent such a request.
    void requirePermission(QByteArrayView method, const QString& path, const QString& code);
    // A route only the super-administrator (role ROOT) may use.
    void requireRoot(QByteArrayView method, const QString& path)
    {
        requirePermission(method, path, kRootOnly);
    }
    // The paths registered for the method, in no particular order.
    QStringList routePaths(QByteArrayView method) const;

    // Test overrides: public routes, so the answer is exactly the one given, token or not.
    void answerWith(QByteArrayView method, const QString& path, const Answer& answer);
    void answerAfter(QByteArrayView method, const QString& path, int delayMs, const Answer& answer);
    // Keeps every request to the route unanswered until releaseHeld.
    void holdAnswers(QByteArrayView method, const QString& path);
    int heldCount() const;
    // Answers the held requests in arrival order; returns how many were still connected.
    int releaseHeld(const Answer& answer);
    // Runs now the routes of the requests a wait fault still holds, in arrival order; returns how
    // many ran.
    int releaseWaits();
    int waitingCount() const { return int(m_faultWaiting.size()); }
    // Opens an event stream for every request to the route; push with openStreams().
    void streamAt(
        QByteArrayView method, const QString& path, int status = 200, const HeaderList& headers = {});
    // A long answer to every request to the route; the progress sums what they were written.
    std::shared_ptr<const LongAnswerProgress> answerLong(
        QByteArrayView method, const QString& path, const LongAnswer& answer);
    // Streams still open, all of them or those opened by requests to the path.
    QList<std::shared_ptr<EventStream>> openStreams(const QString& path = {}) const;

    // A faulty network or server for chosen requests of the API (never the "/dev/" routes): set
    // by tests, by --fault and by the "/dev/faults" routes. Applied after the sign-in check.
    FaultSwitch& faults() { return m_faults; }

    // The requests each "Idempotency-Key" is bound to and the answers kept for them: the same
    // request again gets its answer and the route does not run; another one under the key is
    // refused with 422. Every route, test overrides included.
    const Replays& replays() const { return m_replays; }

    // Tokens: issued at sign-in, or directly by a test.
    QString issueToken(const QString& tenant, const QString& username);
    std::optional<Session> sessionForToken(const QString& token) const;
    void revokeToken(const QString& token);
    // The refusal a protected route answers for this request, or none when it may go on.
    std::optional<Answer> checkAccess(HttpRequest& request) const;
    // The refusal of a signed-in request whose user lacks the route's right, or none.
    std::optional<Answer> checkPermission(const HttpRequest& request, const QString& routeKey) const;

    // The request log, oldest first.
    QList<HttpRequest> requests() const { return m_log; }
    HttpRequest lastRequest() const;
    QList<HttpRequest> requestsTo(const QString& path, QByteArrayView method = {}) const;
    void clearLog() { m_log.clear(); }

Q_SIGNALS:
    // Emitted when a status line is written (an event stream counts when it opens).
    void requestAnswered(const QByteArray& method, const QString& rawPath, int status);
    // A fault of faults() took a request.
    void faultApplied(const QByteArray& method, const QString& rawPath, const QString& fault);

private:
    friend class Exchange;
    friend class Responder;
    friend class HttpEndpoint;

    struct Route {
        QByteArray method;
        QString path;
        QStringList segments;
        int literalSegments = 0;
        quint64 order = 0;
        Access access = Access::SignedIn;
        AsyncHandler handler;
    };

    void dispatch(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    HttpRequest toHttpRequest(const QHttpServerRequest& request);
    const Route* findRoute(HttpRequest& request, bool* pathKnown) const;
    void noteAnswered(const Exchange& exchange, int status);
    // False when the fault answered in the route's place.
    // May change the request its route then reads (the page a paging fault asks for).
    bool applyFault(const Fault& fault, HttpRequest& request, const Responder& reply);
    // False when the request was answered from the replays (or refused as still running).
    bool runsOnce(const HttpRequest& request, const Responder& reply);
    // A wait fault: the client's connection closed, the route run `fault.seconds` later.
    void waitBeforeRunning(
        const Fault& fault, const HttpRequest& request, const Responder& reply, std::function<void()> run);
    void trackStream(const std::shared_ptr<EventStream>& stream);

    StandinSettings m_settings;
    QString m_basePath;
    Store m_store;
    struct BookSlot {
        std::shared_ptr<void> book;
        std::shared_ptr<void> (*copy)(const void*) = nullptr;
    };
    using Books = std::unordered_map<std::type_index, BookSlot>;
    static Books copyOf(const Books& books);

    struct SeededBooks;
    static SeededBooks& seededBooks();

    Books m_books;
    bool m_seedsBooks = true;
    std::vector<Route> m_routes;
    // "METHOD path" to the route's place in m_routes: registering a route replaces the one there.
    QHash<QString, std::size_t> m_routeIndex;
    QHash<QString, QString> m_permissions; // "METHOD path" to the right it needs
    // The right no user holds, standing for the super-administrator's role.
    static inline const QString kRootOnly = QStringLiteral("(root)");
    quint64 m_routeOrder = 0;
    QHash<QString, Session> m_sessions;
    QList<HttpRequest> m_log;
    quint64 m_sequence = 0;
    QList<Responder> m_held;
    FaultSwitch m_faults;
    Replays m_replays;
    QList<Responder> m_faultHeld; // answers a hold fault writes later
    // Requests a wait fault holds before their route runs, each with its run.
    struct Waiting {
        Responder reply;
        std::function<void()> run;
    };
    QList<Waiting> m_faultWaiting;
    QList<std::shared_ptr<EventStream>> m_streams;
    QList<std::shared_ptr<LongAnswerPump>> m_pumps;
    QList<QHostAddress> m_addresses;
    quint16 m_port = 0;
    QString m_errorString;
    std::unique_ptr<HttpEndpoint> m_endpoint;
};

} // namespace zantiro::standin

// The stand-in REST server with its demo data, for trying the app without the real server.

#include "standin/books/b2b_portal_book.h"
#include "standin/books/cash_register_book.h"
#include "standin/books/till_credit_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "standin/receipt_printer.h"
#include "standin/routes/notification_routes.h"
#include "standin/routes/routes.h"
#include "standin/standin_server.h"
#include "standin/standin_settings.h"
#include "standin/till_demo_data.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QHostAddress>
#include <QTextStream>
#include <QTimer>

#include <optional>

using namespace zantiro::standin;

namespace {

// Holds what the command line asked for, filled once by parseOptions and only read afterwards. The
// settings go into the server's constructor, host and port into listen, and main applies the
// remaining fields once the server is listening.
struct Options {
    StandinSettings settings;
    QString host; // empty: both loopback addresses
    quint16 port = 8181;
    int emitEverySeconds = 0; // 0: no demo notifications
    std::optional<quint16> receiptPrinterPort; // none: no receipt printer
    QList<Fault> faults;
};

// Returns only when the options could be read: a rejected value prints its reason or the help and
// ends the process with exit code 1, so callers have no error to handle. The host is the
// exception, as listen checks whether it is an address.
Options parseOptions(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Local stand-in of the Zantiro REST server, with demo data."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
        QStringLiteral("Port to listen on (default: 8181; 0 picks a free one)."), QStringLiteral("port"),
        QStringLiteral("8181"));
    const QCommandLineOption host(QStringLiteral("host"),
        QStringLiteral("Address to listen on (default: 127.0.0.1 and ::1)."), QStringLiteral("address"));
    const QCommandLineOption basePath(QStringLiteral("base-path"),
        QStringLiteral("Path under which the API lives (default: %1).")
            .arg(QString::fromLatin1(StandinSettings::defaultBasePath)),
        QStringLiteral("path"), QString::fromLatin1(StandinSettings::defaultBasePath));
    const QCommandLineOption password(QStringLiteral("demo-password"),
        QStringLiteral("Password of the demo users (default: $%1, else %2).")
            .arg(QString::fromLatin1(StandinSettings::demoPasswordVariable),
                QString::fromLatin1(StandinSettings::defaultDemoPassword)),
        QStringLiteral("password"));
    const QCommandLineOption emitEvery(QStringLiteral("emit-notifications"),
        QStringLiteral("Announce a demo notification on the open notification streams every N seconds "
                       "(one can also be sent with POST <base>/dev/notifications/emit)."),
        QStringLiteral("seconds"));
    const QCommandLineOption receiptPrinter(QStringLiteral("receipt-printer"),
        QStringLiteral("Also act as a network receipt printer on this TCP port of 127.0.0.1 (0 picks a free "
                       "one): each job's size and first bytes are logged."),
        QStringLiteral("port"));
    const QCommandLineOption fault(QStringLiteral("fault"),
        QStringLiteral("Act as a faulty network or server for chosen requests; may be repeated. ")
            + FaultSwitch::usage()
            + QStringLiteral(
                " Example: --fault \"POST /api/cart-item/** reset\". While it runs: POST, GET or "
                "DELETE <base>/dev/faults (body {\"method\": \"POST\", \"path\": "
                "\"/api/cart-item/**\", \"fault\": \"hold=30\", \"times\": 1})."),
        QStringLiteral("fault"));
    const QCommandLineOption appVersion(QStringLiteral("app-version"),
        QStringLiteral("What the version check answers: required, required-no-url, grace or available, with "
                       "a newer version and an https installer link (none for required-no-url); default: "
                       "up to date, or $%1.")
            .arg(QString::fromLatin1(StandinSettings::appVersionVariable)),
        QStringLiteral("answer"));
    parser.addOptions({ port, host, basePath, password, emitEvery, receiptPrinter, fault, appVersion });
    // Ends the process by itself for --help and for an unknown option, so nothing below runs in
    // those cases.
    parser.process(app);

    Options options;
    // The environment is read first and the command line laid over it, so an option wins over its
    // variable. The base path is taken without asking isSet because its option has a default
    // value, which therefore replaces whatever the environment gave.
    options.settings = StandinSettings::fromEnvironment();
    options.settings.basePath = parser.value(basePath);
    // This option and --app-version have no default, so value() would be empty when they are
    // absent and would wipe out what the environment set. That is why both ask isSet first.
    if (parser.isSet(password))
        options.settings.demoPassword = parser.value(password);
    if (parser.isSet(appVersion))
        options.settings.appVersionAnswer = parser.value(appVersion);
    // Checked after both sources are merged, so a wrong value from the environment ends the start
    // just like a wrong option. An empty answer means that none was chosen and skips the check.
    if (!options.settings.appVersionAnswer.isEmpty()
        && !StandinSettings::appVersionAnswers().contains(options.settings.appVersionAnswer)) {
        QTextStream(stderr) << "--app-version: one of "
                            << StandinSettings::appVersionAnswers().join(QStringLiteral(", ")) << Qt::endl;
        parser.showHelp(1);
    }
    // toUShort accepts 0 to 65535: "8181" and "0" pass, while "70000", "-1" and "abc" clear ok and
    // end in the help.
    bool ok = false;
    options.port = parser.value(port).toUShort(&ok);
    if (!ok)
        parser.showHelp(1);
    // Without the option the field keeps 0, which main reads as no notifications. An explicit 0 or
    // a negative number is refused, so a positive value is the only one that turns them on.
    if (parser.isSet(emitEvery)) {
        options.emitEverySeconds = parser.value(emitEvery).toInt(&ok);
        if (!ok || options.emitEverySeconds <= 0)
            parser.showHelp(1);
    }
    // Port 0 is a real request here (pick a free one), so it cannot also mean that no printer is
    // wanted; the optional stays unset for that.
    if (parser.isSet(receiptPrinter)) {
        options.receiptPrinterPort = parser.value(receiptPrinter).toUShort(&ok);
        if (!ok)
            parser.showHelp(1);
    }
    // Faults keep the order in which they were given. The first one that cannot be parsed ends the
    // start, so the server never runs with part of the list.
    for (const QString& text : parser.values(fault)) {
        QString error;
        const std::optional<Fault> parsed = Fault::parse(text, &error);
        if (!parsed) {
            QTextStream(stderr) << "--fault \"" << text << "\": " << error << Qt::endl;
            parser.showHelp(1);
        }
        options.faults.append(*parsed);
    }
    // "localhost" is turned into the empty host, which makes listen bind both loopback addresses.
    // Left as it is, it would be refused there, because QHostAddress reads numeric addresses and
    // looks up no names. The comparison is case-sensitive, so "LOCALHOST" is still refused.
    options.host = parser.value(host);
    if (options.host == QLatin1String("localhost"))
        options.host.clear();
    return options;
}

// "localhost" may resolve to ::1 first, so listen on both loopbacks unless told otherwise.
bool listen(StandinServer& server, const Options& options, QTextStream& err)
{
    // An explicit address is the only one bound; the second loopback is not added to it. Text that
    // is no numeric address leaves QHostAddress null and fails before any port is opened.
    if (!options.host.isEmpty()) {
        const QHostAddress address(options.host);
        if (address.isNull()) {
            err << "Not an IP address: " << options.host << Qt::endl;
            return false;
        }
        return server.listen(address, options.port);
    }
    // The IPv4 loopback is required: if it cannot be bound, the start fails.
    if (!server.listen(QHostAddress::LocalHost, options.port))
        return false;
    // Uses the port the server got, not the one asked for: with --port 0 the first call picks a
    // free port, and a second 0 could pick a different one for IPv6. A failure here is reported
    // but still counts as success, so machines without IPv6 work.
    if (!server.listen(QHostAddress::LocalHostIPv6, server.port()))
        err << "IPv6 loopback not available (" << server.errorString() << "), IPv4 only." << Qt::endl;
    return true;
}

// Call this after listen has succeeded, since it takes the first of the server's addresses. It
// also relies on the demo companies being in the store, because their lookups are dereferenced
// directly.
void printBanner(StandinServer& server, QTextStream& out)
{
    QStringList addresses;
    for (const QHostAddress& address : server.addresses())
        addresses << address.toString();
    QUrl shown = server.baseUrl();
    // A loopback server is shown as localhost, which is easier to type; for any other address the
    // URL keeps its own host.
    if (server.addresses().first().isLoopback())
        shown.setHost(QStringLiteral("localhost"));

    const QString tenant = demo::companyCode.toString();
    const std::optional<Company> company = server.store().company(tenant);
    out << "Zantiro stand-in server" << Qt::endl
        << "  Base URL:      " << shown.toString() << "  (listening on "
        << addresses.join(QStringLiteral(", ")) << ")" << Qt::endl
        << "  Company code:  " << tenant << "  (" << company->name << ", " << company->sectorType << ")"
        << Qt::endl;
    for (const User& user : server.store().users(tenant))
        out << "  User:          " << user.username << "  (" << user.roles.join(QStringLiteral(", "))
            << (user.blocked ? ", blocked" : "") << ")" << Qt::endl;
    // Codes to type or scan at the till of the demo company.
    for (const QString& line : tillDemoScanLines(server, tenant, 5))
        out << "  Article:       " << line << Qt::endl;
    // A fresh computer pairs its till with this one-time code (README, "The till").
    const StandinCashRegister& pairing
        = server.book<CashRegisterBook>().demoPairing(QDateTime::currentDateTimeUtc());
    out << "  Pairing code:  " << pairing.pairingCode << "  (register " << pairing.code << ", store "
        << pairing.storeId << "; in the app: Paramètres de caisse, Store ID " << pairing.storeId
        << ", the code, Associer; serves once)" << Qt::endl;
    // The other till companies are listed with their own users, so that each can be signed in to
    // separately.
    for (const QString& till : tillDemoCompanyCodes()) {
        const std::optional<Company> other = server.store().company(till);
        out << "  Company code:  " << till << "  (" << other->name << ", " << other->sectorType << ")"
            << Qt::endl;
        for (const User& user : server.store().users(till))
            out << "  User:          " << user.username << "  (" << user.roles.join(QStringLiteral(", "))
                << ")" << Qt::endl;
    }
    // The supplier portal signs in apart, with the same demo password.
    for (const QString& line : server.book<B2BPortalBook>().bannerLines())
        out << "  Portal login:  " << line << Qt::endl;
    out << "  Portal tokens: POST " << server.url(QStringLiteral("/dev/b2b/expire-access-tokens")).toString()
        << "  (expires the portal's access tokens)" << Qt::endl;
    out << "  Password:      " << server.settings().demoPassword << "  (set with --demo-password or "
        << StandinSettings::demoPasswordVariable << ")" << Qt::endl
        << "Press Ctrl+C to stop." << Qt::endl;
}

// The PDF routes lay their pages out with Qt's fonts, which need a GUI application; a server
// started without a display draws offscreen.
void drawOffscreenWithoutDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // A variable that is set but empty counts as unset. A platform chosen by the user is left
    // alone, and either display variable is enough to keep the normal platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to come before the application object, whose constructor reads QT_QPA_PLATFORM to choose
    // its platform plugin; setting the variable later would have no effect.
    drawOffscreenWithoutDisplay();
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zantiro-devserver"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZANTIRO_VERSION));

    // The handlers connected below hold this stream by reference, so it must live until the event
    // loop has returned.
    QTextStream out(stdout);
    QTextStream err(stderr);
    const Options options = parseOptions(app);

    StandinServer server(options.settings);
    if (!listen(server, options, err)) {
        err << "Cannot listen on port " << options.port << ": " << server.errorString() << Qt::endl;
        return 1;
    }
    // The demo data is put in before the banner is printed and before the event loop starts.
    seedTillCreditDemo(server);
    seedSupplierPaymentEditorDemo(server);
    for (const Fault& fault : options.faults)
        server.faults().add(fault);
    printBanner(server, out);
    for (const Fault& fault : options.faults)
        out << "  Fault:         " << fault.describe() << Qt::endl;

    // A printer that cannot listen is told about; the server goes on without it.
    StandinReceiptPrinter printer;
    // Tests whether a port was given, not its value, so --receipt-printer 0 also starts the
    // printer. The lines below print printer.port(), which then tells the port that was picked.
    if (options.receiptPrinterPort) {
        if (printer.listen(QHostAddress::LocalHost, *options.receiptPrinterPort))
            out << "  Receipt printer: 127.0.0.1:" << printer.port()
                << "  (TCP; in the app: Imprimantes, WiFi / LAN, IP 127.0.0.1, port " << printer.port() << ")"
                << Qt::endl;
        else
            err << "Receipt printer not started on port " << *options.receiptPrinterPort << ": "
                << printer.errorString() << Qt::endl;
    }
    // Connected whether or not the printer is listening; without the option, listen is never
    // called on it.
    QObject::connect(&printer, &StandinReceiptPrinter::jobReceived, &app, [&out](const QByteArray& bytes) {
        out << "Receipt printer: " << StandinReceiptPrinter::describeJob(bytes) << Qt::endl;
    });

    // The timer's handler refers to demoId, so the counter lives in main beside it. Ids are raised
    // before use and the first timeout comes after a full interval: with --emit-notifications 5,
    // id 1 is announced after 5 s and id 2 after 10 s.
    QTimer demoNotifications;
    qint64 demoId = 0;
    if (options.emitEverySeconds > 0) {
        QObject::connect(&demoNotifications, &QTimer::timeout, &server,
            [&server, &demoId] { emitNotificationCreated(server, ++demoId); });
        demoNotifications.start(options.emitEverySeconds * 1000);
    }

    // Method, path and status only: headers and bodies carry tokens and passwords.
    QObject::connect(&server, &StandinServer::requestAnswered, &app,
        [&out](const QByteArray& method, const QString& rawPath, int status) {
            // Qt::endl also flushes, so each request shows up at once even when the output goes to
            // a pipe or a file.
            out << method << ' ' << rawPath << ' ' << status << Qt::endl;
        });
    QObject::connect(&server, &StandinServer::faultApplied, &app,
        [&out](const QByteArray& method, const QString& rawPath, const QString& fault) {
            // The word FAULT and the fault's text take the place of the status, which sets these
            // lines apart from answered requests.
            out << method << ' ' << rawPath << " FAULT " << fault << Qt::endl;
        });
    return app.exec();
}

/*
 * Shows the portal account: who is signed in, shortcuts, linked suppliers, a request for a new
 * link, and signing out. The constructor builds the fixed parts once; showSession() rebuilds the
 * identity lines and supplier cards when the session changes. A link request runs as a coroutine
 * that loads the directory, lets the user choose in a sheet, sends the request under a kept key
 * and reads the account again. That account goes into the session, whose listener redraws the
 * cards. The screen may disappear during a wait, so the coroutine holds it weakly and checks it
 * before use.
 */
#include "features/b2b_portal/presentation/account_screen.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"
#include "core/network/write_intent.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/b2b_portal/data/auth_repository.h"
#include "features/b2b_portal/data/supplier_repository.h"
#include "features/b2b_portal/domain/portal_write.h"
#include "features/b2b_portal/presentation/portal_image_loader.h"
#include "features/b2b_portal/presentation/portal_theme.h"
#include "features/b2b_portal/public/api_exception.h"
#include "features/b2b_portal/public/b2b_host_hooks.h"
#include "features/b2b_portal/public/b2b_session.h"
#include "features/b2b_portal/public/providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace zantiro::b2b {

namespace {

// Diameter of a supplier's round tile and of the logo that replaces its glyph; both use it, so a
// row keeps its size when the logo arrives.
constexpr int kAvatar = 40;

// A glyph on a round tile, drawn by the portal's theme from its name.
QLabel* roundGlyph(const QString& icon, int diameter, int glyph, const QString& name, QWidget* parent)
{
    QLabel* avatar = portalMaterialIcon(icon, glyph, PortalColors::primary, parent);
    avatar->setObjectName(name);
    avatar->setFixedSize(diameter, diameter);
    return avatar;
}

// Scales the image until it covers the whole circle, then centres it and lets the clip cut off the
// excess. An 80 by 40 image for a diameter of 40 stays 80 by 40 and is drawn at x = (40 - 80) / 2
// = -20, losing 20 pixels on each side.
QPixmap roundPicture(const QImage& image, int diameter)
{
    const QImage scaled
        = image.scaled(diameter, diameter, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap round(diameter, diameter);
    // A new pixmap's pixels are undefined, so without this the corners outside the circle could
    // show anything.
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(0, 0, diameter, diameter);
    painter.setClipPath(circle);
    painter.drawImage(QPoint((diameter - scaled.width()) / 2, (diameter - scaled.height()) / 2), scaled);
    return round;
}

QLabel* smallTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("portalSectionTitle"));
    setPortalText(label, PortalText::label);
    return label;
}

// A row inside a card, not a card of its own.
void asInnerRow(PortalCard* row) { row->setObjectName(QStringLiteral("portalInnerRow")); }

// Compares the email exactly, and is false when either side has no account. A session signed out,
// or signed in as someone else since the start, therefore does not match.
bool sameAccount(const B2BSession& now, const std::optional<Account>& started)
{
    return now.status == B2BAuthStatus::authenticated && now.account && started
        && now.account->email == started->email;
}

// Clears the screen's busy state however the request ends, if the screen is still there.
struct RequestDone {
    // Turns null when the screen is deleted, which is how the destructor knows to do nothing.
    QPointer<AccountScreen> screen;
    // Must hold a function that does not throw, as the destructor calls it without a check. The
    // struct is meant to be built in place: a copy would run it a second time.
    std::function<void(AccountScreen*)> done;
    ~RequestDone()
    {
        if (screen)
            done(screen);
    }
};

} // namespace

// Adds one row per entry in the order given, so that one index finds the row, its entry in
// m_entries and its avatar in m_avatars. A null image loader is allowed and leaves the store
// glyphs in place.
LinkRequestSheet::LinkRequestSheet(QWidget* host, const QList<SupplierDirectoryEntry>& entries,
    const std::optional<QString>& companyName, PortalImageLoader* images)
    : BottomSheet(host, kHeightFactor)
    , m_entries(entries)
{
    setObjectName(QStringLiteral("portalLinkRequestSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(8);
    column->addWidget(dragHandle(this));
    auto* heading = new QLabel(QStringLiteral("Choisir un fournisseur"), this);
    heading->setObjectName(QStringLiteral("portalLinkRequestTitle"));
    setPortalText(heading, PortalText::sheetTitle);
    column->addWidget(heading);
    if (companyName) {
        auto* company = new QLabel(QStringLiteral("Pour la société : ") + *companyName, this);
        company->setObjectName(QStringLiteral("portalLinkRequestCompany"));
        setPortalText(company, PortalText::muted);
        company->setWordWrap(true);
        column->addWidget(company);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent: setWidget() below hands it to the scroll area, which then owns it.
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    for (int i = 0; i < entries.size(); ++i) {
        const SupplierDirectoryEntry& entry = entries[i];
        // Captures the index by value, since i changes with the loop and the press comes later;
        // choose() turns it back into the entry.
        auto* row = new PortalCard([this, i] { choose(i); }, content);
        asInnerRow(row);
        row->setAccessibleName(entry.name);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 8, 8, 8);
        line->setSpacing(12);
        QLabel* avatar = roundGlyph(
            QStringLiteral("storefront"), kAvatar, 22, QStringLiteral("portalSupplierAvatar"), row);
        // Says what the tile shows: "store" for the glyph, "logo" once a picture has replaced it.
        // avatarOf() reads it back.
        avatar->setProperty("portalAvatar", QStringLiteral("store"));
        if (entry.logoUrl && images) {
            // The picture may arrive after the sheet has closed; the weak pointer is null by then
            // and the answer is dropped.
            const QPointer<QLabel> target = avatar;
            images->load(QUrl(*entry.logoUrl), avatar, [target](const QImage& image) {
                if (!target || image.isNull())
                    return; // the store glyph stays
                target->setPixmap(roundPicture(image, kAvatar));
                // The round tile's background goes with the glyph.
                target->setProperty("portalAvatar", QStringLiteral("logo"));
                // Qt does not apply property selectors of a style sheet again when a dynamic
                // property changes, so the label has to be polished anew.
                AppTheme::repolish(target);
            });
        }
        line->addWidget(avatar);
        auto* name = new QLabel(entry.name, row);
        name->setWordWrap(true);
        line->addWidget(name, 1);
        line->addWidget(portalMaterialIcon(QStringLiteral("add"), 22, PortalColors::primary, row));
        rows->addWidget(row);
        m_rows.append(row);
        m_avatars.append(avatar);
    }
    // Takes the spare height, so a short list stays at the top instead of spreading over the
    // sheet.
    rows->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    // Links each row to the one before it, so Tab follows the list from top to bottom. With fewer
    // than two rows there is no pair to link and the loop does not run.
    for (qsizetype i = 1; i < m_rows.size(); ++i)
        setTabOrder(m_rows[i - 1], m_rows[i]);
}

// Gives nothing when there is no host or when the sheet is closed without a choice; callers cannot
// tell the two apart.
QCoro::Task<std::optional<SupplierDirectoryEntry>> LinkRequestSheet::pick(QWidget* host,
    QList<SupplierDirectoryEntry> entries, std::optional<QString> companyName, PortalImageLoader* images)
{
    if (!host)
        co_return std::nullopt;
    auto* sheet = new LinkRequestSheet(host, entries, companyName, images);
    // Lives outside the sheet, shared by the handler and this coroutine, because the sheet must
    // not be read any more once the wait below is over.
    const auto chosen = std::make_shared<std::optional<SupplierDirectoryEntry>>();
    // Read before the sheet deletes itself.
    connect(sheet, &QDialog::finished, sheet, [sheet, chosen] { *chosen = sheet->chosen(); });
    co_await openUntilClosed(sheet);
    co_return *chosen;
}

void LinkRequestSheet::showEvent(QShowEvent* event)
{
    BottomSheet::showEvent(event);
    // Puts the focus on the first supplier, so the list can be used from the keyboard at once. The
    // check is needed because first() requires a list that is not empty.
    if (!m_rows.isEmpty())
        m_rows.first()->setFocus(Qt::OtherFocusReason);
}

QStringList LinkRequestSheet::rowNames() const
{
    QStringList names;
    for (const SupplierDirectoryEntry& entry : m_entries)
        names.append(entry.name);
    return names;
}

// A row out of range gives an empty string rather than a failure.
QString LinkRequestSheet::avatarOf(int row) const
{
    return row >= 0 && row < m_avatars.size() ? m_avatars[row]->property("portalAvatar").toString()
                                              : QString();
}

void LinkRequestSheet::choose(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    // Stored before accept(), which emits finished(): pick() copies the choice in answer to that
    // signal, and the other order would hand it an empty one.
    m_chosen = m_entries[row];
    accept();
}

// The company name comes first, then the account's own title; the plain word is left for a session
// that has neither.
QString AccountScreen::titleFor(
    const std::optional<QString>& companyName, const std::optional<Account>& account)
{
    if (companyName)
        return *companyName;
    if (account)
        return account->title();
    return QStringLiteral("Compte");
}

// Builds what does not depend on the session. The title, the identity lines and the supplier cards
// get only their places here and are filled by showSession().
AccountScreen::AccountScreen(
    ProviderContainer& container, std::function<void(const QString&)> push, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_push(std::move(push))
    , m_title(nullptr)
    , m_identityLines(nullptr)
    , m_links(nullptr)
    , m_request(nullptr)
    , m_signOut(nullptr)
{
    setObjectName(QStringLiteral("portalAccountScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Owned by the scroll area from setWidget() on. The request button is made its child, and
    // showSession() finds the page again through that button.
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* identity = new QFrame(page);
    identity->setObjectName(QStringLiteral("portalCard"));
    auto* identityRow = new QHBoxLayout(identity);
    identityRow->setContentsMargins(16, 16, 16, 16);
    identityRow->setSpacing(16);
    identityRow->addWidget(
        roundGlyph(QStringLiteral("person_outline"), 56, 30, QStringLiteral("portalAccountAvatar"), identity),
        0, Qt::AlignTop);
    auto* who = new QVBoxLayout;
    who->setSpacing(4);
    m_title = new QLabel(identity);
    m_title->setObjectName(QStringLiteral("portalAccountTitle"));
    setPortalText(m_title, PortalText::title);
    m_title->setWordWrap(true);
    who->addWidget(m_title);
    m_identityLines = new QVBoxLayout;
    m_identityLines->setSpacing(2);
    who->addLayout(m_identityLines);
    identityRow->addLayout(who, 1);
    column->addWidget(identity);

    column->addWidget(smallTitle(QStringLiteral("Accès rapides"), page));
    auto* quick = new QFrame(page);
    quick->setObjectName(QStringLiteral("portalCard"));
    auto* quickColumn = new QVBoxLayout(quick);
    quickColumn->setContentsMargins(8, 4, 8, 4);
    quickColumn->setSpacing(0);
    // Label, icon and location of each shortcut, in the order shown; the location is what m_push
    // receives.
    const QList<std::tuple<QString, QString, QString>> ways {
        { QStringLiteral("Mes fournisseurs"), QStringLiteral("storefront"), QStringLiteral("/suppliers") },
        { QStringLiteral("Solde"), QStringLiteral("account_balance_wallet"), QStringLiteral("/balance") },
        { QStringLiteral("Factures"), QStringLiteral("description"), QStringLiteral("/invoices") },
    };
    for (const auto& [text, icon, location] : ways) {
        // m_quick is still empty for the first row, so dividers stand only between rows: three
        // rows get two.
        if (!m_quick.isEmpty()) {
            auto* divider = new QFrame(quick);
            divider->setFrameShape(QFrame::HLine);
            divider->setObjectName(QStringLiteral("portalDivider"));
            quickColumn->addWidget(divider);
        }
        // Copied for the press handler, as the list of shortcuts is gone once the constructor
        // returns.
        const QString target = location;
        auto* row = new PortalCard([this, target] { m_push(target); }, quick);
        asInnerRow(row);
        row->setAccessibleName(text);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 10, 8, 10);
        line->setSpacing(12);
        line->addWidget(portalMaterialIcon(icon, 22, PortalColors::onSurfaceVariant, row));
        line->addWidget(new QLabel(text, row), 1);
        // Points on where reading goes: left in Arabic.
        line->addWidget(portalMaterialIcon(
            row->isRightToLeft() ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"), 22,
            PortalColors::outline, row));
        quickColumn->addWidget(row);
        m_quick.append(row);
    }
    column->addWidget(quick);

    column->addWidget(smallTitle(QStringLiteral("Fournisseurs rattachés"), page));
    m_links = new QVBoxLayout;
    m_links->setSpacing(8);
    column->addLayout(m_links);

    m_request = new QPushButton(MaterialIcons::icon(QStringLiteral("add"), PortalColors::primary),
        QStringLiteral("Demander un rattachement"), page);
    m_request->setObjectName(QStringLiteral("portalTonalButton"));
    m_request->setFixedHeight(48);
    m_request->setCursor(Qt::PointingHandCursor);
    connect(m_request, &QPushButton::clicked, this, &AccountScreen::requestLink);
    column->addWidget(m_request);

    m_signOut = new QPushButton(MaterialIcons::icon(QStringLiteral("logout"), PortalColors::error),
        QStringLiteral("Se déconnecter"), page);
    m_signOut->setObjectName(QStringLiteral("portalSignOut"));
    m_signOut->setFixedHeight(48);
    m_signOut->setCursor(Qt::PointingHandCursor);
    connect(m_signOut, &QPushButton::clicked, this, &AccountScreen::askToSignOut);
    column->addWidget(m_signOut);
    column->addStretch(1);
    scroll->setWidget(page);
    outer->addWidget(scroll);

    m_session = container.listen(b2bSessionProvider, [this](const B2BSession&) { showSession(); });
    // The first drawing is asked for here, not left to the listener. It uses m_title,
    // m_identityLines, m_links and m_request, so it has to come after all four are made.
    showSession();
}

QString AccountScreen::identityTitle() const { return m_title->text(); }

// Read from the labels on show, so it gives the email and then the phone, or nothing without an
// account.
QStringList AccountScreen::identityLines() const
{
    QStringList lines;
    for (QLabel* line : m_lines)
        lines.append(line->text());
    return lines;
}

// Reads the session itself instead of taking the listener's value, so the first drawing and the
// later ones go the same way. The host's company name is read here too, so a change to it appears
// only at the next redraw.
void AccountScreen::showSession()
{
    const B2BSession session = m_container.read(b2bSessionProvider);
    const std::optional<QString> company = hostHooks().companyName;
    m_title->setText(shownField(titleFor(company, session.account)));
    // Deleting a label also takes it out of its layout. The list must be cleared before new labels
    // go in, or the next redraw would delete the same pointers again.
    for (QLabel* line : std::as_const(m_lines))
        delete line;
    m_lines.clear();
    QWidget* card = m_title->parentWidget();
    if (session.account) {
        auto* email = new QLabel(session.account->email, card);
        // Under a company name the email is a secondary line and takes the muted name, so a lookup
        // of "portalAccountEmail" finds it only when no company is set.
        email->setObjectName(company ? QStringLiteral("portalMuted") : QStringLiteral("portalAccountEmail"));
        email->setWordWrap(true);
        email->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_lines.append(email);
        if (session.account->phone && !session.account->phone->isEmpty()) {
            auto* phone = new QLabel(*session.account->phone, card);
            phone->setObjectName(QStringLiteral("portalAccountPhone"));
            phone->setTextInteractionFlags(Qt::TextSelectableByMouse);
            m_lines.append(phone);
        }
    }
    for (QLabel* line : std::as_const(m_lines))
        m_identityLines->addWidget(line);

    // A card takes its labels and its layout with it, so deleting the frame is enough.
    for (QWidget* old : std::as_const(m_linkCards))
        delete old;
    m_linkCards.clear();
    // The cards are children of the page, while their position comes from the m_links layout above
    // the request button.
    QWidget* page = m_request->parentWidget();
    // The hint is a card like the others and is kept in m_linkCards, so the redraw after a first
    // link removes it.
    if (session.memberships.isEmpty()) {
        auto* none = new QFrame(page);
        none->setObjectName(QStringLiteral("portalCard"));
        auto* row = new QVBoxLayout(none);
        row->setContentsMargins(16, 16, 16, 16);
        auto* text = new QLabel(
            QStringLiteral("Aucun fournisseur. Demandez un rattachement pour accéder à un catalogue."), none);
        text->setObjectName(QStringLiteral("portalMuted"));
        text->setWordWrap(true);
        row->addWidget(text);
        m_linkCards.append(none);
    }
    for (const Membership& membership : session.memberships) {
        auto* linked = new QFrame(page);
        linked->setObjectName(QStringLiteral("portalCard"));
        linked->setAccessibleName(membership.supplierName);
        auto* row = new QHBoxLayout(linked);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(12);
        row->addWidget(portalMaterialIcon(QStringLiteral("handshake"), 22, PortalColors::primary, linked));
        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        auto* name = new QLabel(shownField(membership.supplierName), linked);
        setRole(name, Role::emphasis);
        name->setWordWrap(true);
        text->addWidget(name);
        if (membership.customerCode) {
            auto* code = new QLabel(QStringLiteral("Code : ") + *membership.customerCode, linked);
            code->setObjectName(QStringLiteral("portalMuted"));
            text->addWidget(code);
        }
        row->addLayout(text, 1);
        auto* status = new QLabel(label(membership.linkStatus), linked);
        status->setObjectName(QStringLiteral("portalLinkStatus"));
        // One flag sets both the property and the text style, so the two agree.
        const bool active = isHighlighted(membership.linkStatus);
        status->setProperty("portalActive", active);
        setPortalText(status, active ? PortalText::linkActive : PortalText::linkIdle);
        row->addWidget(status);
        m_linkCards.append(linked);
    }
    for (QWidget* linked : std::as_const(m_linkCards))
        m_links->addWidget(linked);
}

// Ends early when the directory fails, when nothing is left to offer or when the sheet is closed
// without a choice. The guard below makes the button usable again on each of these ways out, as
// well as at the normal end.
QCoro::Task<> AccountScreen::runLinkRequest(AccountScreen* screen)
{
    const QPointer<AccountScreen> self(screen);
    // Taken before the first wait because the screen, and with it m_container, may be gone
    // afterwards. The container itself has to outlive this task.
    ProviderContainer& container = screen->m_container;
    const RequestDone done { self, [](AccountScreen* still) {
                                still->m_requesting = false;
                                still->m_request->setEnabled(true);
                            } };
    // These shared pointers keep the repositories and the image loader alive across the waits; the
    // sheet gets the loader as a bare pointer and relies on this one.
    const std::shared_ptr<SupplierRepository> suppliers = container.read(supplierRepositoryProvider);
    const std::shared_ptr<AuthRepository> auth = container.read(authRepositoryProvider);
    const std::shared_ptr<PortalImageLoader> images = container.read(portalImageLoaderProvider);
    // The account as it was at the start: it names the kept write below, and is compared with the
    // session before the new links are stored.
    const std::optional<Account> account = container.read(b2bSessionProvider).account;

    QList<SupplierDirectoryEntry> directory;
    std::exception_ptr failure;
    try {
        directory = co_await suppliers->directory();
    } catch (...) {
        // Kept instead of shown here, as the screen has to be checked first.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        showError(self, failure);
        co_return;
    }
    // Every supplier the account is linked to, whatever the link's state, is left out.
    QSet<QString> linked;
    for (const Membership& membership : container.read(b2bSessionProvider).memberships)
        linked.insert(membership.supplierTenantId);
    QList<SupplierDirectoryEntry> offered;
    for (const SupplierDirectoryEntry& entry : std::as_const(directory)) {
        if (!linked.contains(entry.supplierTenantId))
            offered.append(entry);
    }
    // Covers an empty directory as well as one whose suppliers are all linked already.
    if (offered.isEmpty()) {
        SnackbarUtil::showInfo(self, QStringLiteral("Aucun nouveau fournisseur disponible."));
        co_return;
    }
    const std::optional<SupplierDirectoryEntry> choice
        = co_await LinkRequestSheet::pick(self, offered, hostHooks().companyName, images.get());
    if (!choice)
        co_return;
    // One request per account and supplier chosen, its key kept in the user's unconfirmed writes
    // while its outcome is unknown: the screen left and opened again asks under the same key.
    UnconfirmedWrites writes = container.read(unconfirmedWritesProvider);
    // Names both the account and the supplier, so another account or another supplier does not
    // meet this request's key. For supplier s1 the name ends in "links/s1/request".
    const QString target = QStringLiteral("portal/%1/links/%2/request")
                               .arg(account ? account->email : QString(), choice->supplierTenantId);
    WriteIntent intent = writes.take(target);
    bool sent = false;
    bool unknown = false;
    try {
        co_await suppliers->requestAttachment(choice->supplierTenantId, intent.key());
        sent = true;
        // Reached only when the request returned without throwing; settled with no failure.
        intent.settle(std::nullopt);
    } catch (const ApiException& error) {
        failure = std::current_exception();
        // No answer, a time-out or a server error: the server may hold the request all the same;
        // refused as existing already: it holds one. The account read again tells.
        const WriteFailure judged = classifyWriteFailure(std::make_exception_ptr(PortalWriteError(error)));
        intent.settle(judged);
        // Only a plain refusal leaves this false, and then the account is not read again and the
        // failure is shown. An unknown outcome or a link that exists already goes on to the
        // reading below.
        sent = judged != WriteFailure::refused;
        unknown = judged == WriteFailure::unknown;
    } catch (...) {
        // Anything but an ApiException leaves `sent` false, so the failure is shown without
        // reading the account.
        failure = std::current_exception();
    }
    // A settled write leaves the kept ones, so a later request for this supplier does not meet the
    // old entry. A pending one stays for the next try.
    if (!intent.isPending())
        writes.forget(target);
    if (sent) {
        try {
            // Needed after a success too: the answer to the request is not used, so it is this
            // reading that brings the new link into the session and onto the cards.
            const Me me = co_await auth->me();
            // Only into the session the request was made for: a sign-out meanwhile keeps it out.
            if (sameAccount(container.read(b2bSessionProvider), account))
                container.notifier(b2bSessionProvider)->setAuthenticated(me.account, me.memberships);
            // The answer was lost but the server holds the link: the request was sent.
            const auto holds = [&](const Membership& membership) {
                return membership.supplierTenantId == choice->supplierTenantId;
            };
            // Only a lost answer is turned into a success here. A request refused because the link
            // exists keeps its failure, even though the membership is found.
            if (unknown && std::ranges::any_of(me.memberships, holds)) {
                // Clearing the failure leads to the success message below, and the write is
                // settled and forgotten just as after a normal answer.
                failure = nullptr;
                intent.settle(std::nullopt);
                writes.forget(target);
            }
        } catch (...) {
            // A failure of the request itself is kept over one of this reading, as it is the one
            // the user has to know about.
            if (!failure)
                failure = std::current_exception();
        }
    }
    // The session and the kept writes are already up to date at this point, so they are right even
    // when the screen has gone; only the message needs it.
    if (!self)
        co_return;
    if (failure)
        showError(self, failure);
    else
        showSuccess(self,
            QStringLiteral("Demande envoyée à ") + choice->name
                + QStringLiteral(". En attente de validation."));
}

void AccountScreen::requestLink()
{
    // One request at a time: a second press never sends a second one.
    if (m_requesting)
        return;
    // Set before the coroutine is called, since it runs at once up to its first real wait. Were it
    // to finish straight away, setting the flag afterwards would leave the button blocked for
    // good.
    m_requesting = true;
    m_request->setEnabled(false);
    // The callback is empty because the guard inside the coroutine already clears the busy state.
    startTask(this, runLinkRequest(this), [] {});
}

void AccountScreen::askToSignOut()
{
    Confirmation question;
    question.title = QStringLiteral("Se déconnecter ?");
    question.confirmLabel = QStringLiteral("Déconnexion");
    question.cancelLabel = QStringLiteral("Annuler");
    question.objectName = QStringLiteral("portalSignOutDialog");
    askConfirmation(this, question, [this] {
        // Disabled only once the user has confirmed, so cancelling leaves the button as it was,
        // while a second press cannot start another logout during the first. The callback below
        // enables it again when the task ends.
        m_signOut->setEnabled(false);
        startTask(this, m_container.notifier(authControllerProvider)->logout(),
            [this] { m_signOut->setEnabled(true); });
    });
}

} // namespace zantiro::b2b

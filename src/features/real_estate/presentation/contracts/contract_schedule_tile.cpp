/*
 * Draws one instalment of a contract's schedule, opens its attachments on demand and records
 * payments on it. The tile holds a copy of the instalment and the contract status; refresh turns
 * them into texts, colours and the state of the payment button, and must run after a change to
 * them or to m_busy. A payment goes from the dialog through a write that can be settled later,
 * then to a message, a reload or the owner's callback. That path is a coroutine which can outlive
 * the tile, so it checks a guarded pointer after a wait before touching members.
 */
#include "features/real_estate/presentation/contracts/contract_schedule_tile.h"

#include "common/widgets/attachments/attachments_section.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/second_write.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/contracts/contract_dialogs.h"
#include "features/real_estate/presentation/contracts/contract_read_backs.h"
#include "features/real_estate/presentation/contracts/contract_rules.h"
#include "features/real_estate/presentation/contracts/contract_writes.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QHash>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

namespace zantiro {

namespace {

const QString kScheduleEntityType = QStringLiteral("REAL_ESTATE_PAYMENT_SCHEDULE");

// Drawn once for every tile: a schedule may hold hundreds.
const QIcon& cachedIcon(const char* name, const QColor& color)
{
    static QHash<QString, QIcon> icons;
    // The icon's name and colour form the key, so the same drawing in two colours takes two
    // entries.
    const QString key = QString::fromLatin1(name) + color.name();
    auto found = icons.find(key);
    if (found == icons.end())
        found = icons.insert(key, kit::icon(QString::fromLatin1(name), color));
    // Use the reference at once, without keeping it: a later insertion may move the entries of the
    // hash.
    return *found;
}

} // namespace

// The title over the wrapped subtitle, the status chip at the end of the line.
class ScheduleTileText final : public QWidget {
public:
    explicit ScheduleTileText(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("schedule_tile_text"));
        // The flag goes with hasHeightForWidth below: together they tell the layout that the
        // height depends on the width given, as the subtitle wraps.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // The same three fonts serve for measuring and for painting, so the height computed
        // matches the text drawn.
        m_titleFont = font();
        m_titleFont.setWeight(QFont::DemiBold);
        m_smallFont = font();
        m_smallFont.setPixelSize(12);
        m_chipFont = m_smallFont;
        m_chipFont.setWeight(QFont::DemiBold);
    }

    // Written directly by the tile, which must then call changed(): setting them alone neither
    // repaints nor resizes anything.
    QString title, subtitle, chip;
    QColor chipColor;

    void changed()
    {
        setAccessibleName(title + QLatin1Char(' ') + chip);
        setAccessibleDescription(subtitle);
        // A new subtitle may wrap on another number of lines and a new chip takes another width,
        // so the layout has to ask for the sizes again.
        updateGeometry();
        update();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Must stay the same formula as in paintEvent, or the subtitle would wrap differently from
        // what was measured. At width 480 with a chip of 70, the text gets 480 - 70 - 8 = 402; the
        // floor of 40 keeps a very narrow tile from a negative width.
        const int textWidth = std::max(40, width - chipWidth() - kGap);
        // The rectangle's height is just a bound far beyond the text, so the width alone limits
        // the wrapping.
        const int sub = QFontMetrics(m_smallFont)
                            .boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, subtitle)
                            .height();
        // A title of 17 and a subtitle of 30 need 17 + 2 + 30 = 49 pixels; the chip decides only
        // when it is taller than that.
        return std::max(QFontMetrics(m_titleFont).height() + 2 + sub, chipHeight());
    }
    QSize sizeHint() const override { return { 480, heightForWidth(480) }; }
    // Narrow widths are met through heightForWidth; the minimum does not claim their height.
    QSize minimumSizeHint() const override { return { chipWidth() + kGap + 120, heightForWidth(480) }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int cw = chipWidth();
        const int ch = chipHeight();
        // Laid out for left to right, then mirrored by visualRect: in a tile 300 wide, a chip of
        // 70 starts at 230, or at 0 in a right-to-left window.
        const QRect chipRect
            = QStyle::visualRect(layoutDirection(), rect(), QRect(width() - cw, (height() - ch) / 2, cw, ch));
        painter.setPen(Qt::NoPen);
        painter.setBrush(chipColor);
        painter.drawRoundedRect(chipRect, ch / 2.0, ch / 2.0);
        painter.setPen(AppTheme::colors().onPrimary);
        painter.setFont(m_chipFont);
        painter.drawText(chipRect, Qt::AlignCenter, chip);

        const int textWidth = std::max(40, width() - cw - kGap);
        // Absolute: the painter would otherwise mirror the side once more in a right-to-left window.
        const Qt::Alignment side
            = (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
        const int titleHeight = QFontMetrics(m_titleFont).height();
        // The texts in their own (French) direction: "Reste : 25 000,000 TND" keeps its order.
        painter.setLayoutDirection(Qt::LayoutDirectionAuto);
        painter.setPen(AppTheme::colors().inkSoft);
        painter.setFont(m_titleFont);
        painter.drawText(QStyle::visualRect(layoutDirection(), rect(), QRect(0, 0, textWidth, titleHeight)),
            side | Qt::AlignVCenter, title);
        painter.setPen(AppTheme::colors().slate);
        painter.setFont(m_smallFont);
        painter.drawText(QStyle::visualRect(layoutDirection(), rect(),
                             QRect(0, titleHeight + 2, textWidth, height() - titleHeight - 2)),
            side | Qt::AlignTop | Qt::TextWordWrap, subtitle);
    }

private:
    static constexpr int kGap = 8;
    // The chip's text is drawn centred, so the 20 extra pixels leave 10 on either side, and the 4
    // extra in height leave 2 above and below.
    int chipWidth() const { return QFontMetrics(m_chipFont).horizontalAdvance(chip) + 20; }
    int chipHeight() const { return QFontMetrics(m_chipFont).height() + 4; }

    QFont m_titleFont;
    QFont m_smallFont;
    QFont m_chipFont;
};

ScheduleTile::ScheduleTile(ProviderContainer& container, RealEstatePaymentSchedule installment,
    QString contractStatus, QString currency, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_item(std::move(installment))
    , m_contractStatus(std::move(contractStatus))
    , m_currency(std::move(currency))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("schedule_tile"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 10, 10);
    column->setSpacing(6);
    m_row = new QHBoxLayout;
    m_row->setSpacing(8);
    m_text = new ScheduleTileText(this);
    m_row->addWidget(m_text, 1);
    m_expand = iconToolButton(cachedIcon("expand_more", kit::kSlate), QStringLiteral("Pièces jointes"),
        QStringLiteral("schedule_tile_expand"), this);
    connect(m_expand, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    m_row->addWidget(m_expand, 0, Qt::AlignVCenter);
    column->addLayout(m_row);
    // Needs the text and the expand button in place: it writes into the first and may insert the
    // payment button before the second.
    refresh();
}

QString ScheduleTile::titleText() const { return m_text->title; }
QString ScheduleTile::subtitleText() const { return m_text->subtitle; }
QString ScheduleTile::statusText() const { return m_text->chip; }
QColor ScheduleTile::statusColor() const { return m_text->chipColor; }
// Asks whether the button itself was hidden; isVisible would also be false while a parent is not
// on screen yet.
bool ScheduleTile::isPayShown() const { return m_pay && !m_pay->isHidden(); }

void ScheduleTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(AppTheme::colors().rule);
    painter.setBrush(AppTheme::colors().surface);
    // Shifted by half a pixel so that the one-pixel outline falls on whole pixels and is not cut
    // at the edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

ScheduleTile::~ScheduleTile() = default;

// Reuses the tile for fresh data and leaves its expanded state and attachments alone. It has to be
// the same instalment: the attachments section keeps the id it was created with.
void ScheduleTile::update(RealEstatePaymentSchedule installment, QString contractStatus, QString currency)
{
    m_item = std::move(installment);
    m_contractStatus = std::move(contractStatus);
    m_currency = std::move(currency);
    refresh();
}

bool ScheduleTile::isPayable() const { return isInstallmentPayable(m_contractStatus, m_item.status); }

void ScheduleTile::refresh()
{
    m_text->title
        = QStringLiteral("Échéance n°%1 — %2").arg(m_item.installmentNumber).arg(contractDay(m_item.dueDate));
    m_text->subtitle = installmentSubtitle(m_item, m_currency);
    m_text->chip = m_item.statusLabel();
    m_text->chipColor = installmentStatusColor(m_item.status);
    m_text->changed();
    const bool payable = isPayable();
    // The button is created the first time the instalment is payable, then shown or hidden as that
    // changes. The row then holds the text and the expand button, so count() - 1 = 1 puts it
    // between them.
    if (payable && !m_pay) {
        m_pay = iconToolButton(cachedIcon("payments", AppTheme::colors().primary),
            QStringLiteral("Enregistrer un paiement"), QStringLiteral("schedule_tile_pay"), this);
        QPointer<ScheduleTile> self = this;
        connect(m_pay, &QToolButton::clicked, this, [self] {
            if (self)
                fireAndForget(self->openRecordPayment());
        });
        // Before the expand button, in the keyboard's order too.
        m_row->insertWidget(m_row->count() - 1, m_pay, 0, Qt::AlignVCenter);
        setTabOrder(m_pay, m_expand);
    }
    if (m_pay) {
        m_pay->setVisible(payable);
        // Disabled while a payment is being sent, which is why changes of m_busy are followed by
        // refresh().
        m_pay->setEnabled(!m_busy);
    }
}

void ScheduleTile::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    // The body is built at the first opening, so a long schedule does not create an attachments
    // section for tiles nobody opens. Closing hides it and keeps it for the next time.
    if (expanded && !m_body) {
        m_body = new QWidget(this);
        m_body->setObjectName(QStringLiteral("schedule_tile_body"));
        m_bodyColumn = new QVBoxLayout(m_body);
        m_bodyColumn->setContentsMargins(0, 4, 0, 0);
        layout()->addWidget(m_body);
    }
    // Attachments are tied to an id. An instalment without one opens on an empty body, and a later
    // opening tries again.
    if (expanded && !m_attachments && m_item.id) {
        m_attachments = new AttachmentsSection(m_container,
            { .entityType = kScheduleEntityType,
                .entityId = *m_item.id,
                .title = QStringLiteral("Pièces jointes"),
                .addLabel = QStringLiteral("Ajouter") },
            m_body);
        m_bodyColumn->addWidget(m_attachments);
    }
    if (m_body)
        m_body->setVisible(expanded);
    m_expand->setIcon(cachedIcon(expanded ? "expand_less" : "expand_more", kit::kSlate));
}

QCoro::Task<> ScheduleTile::openRecordPayment()
{
    // Checked again here, as the status may have changed since the button was drawn.
    if (m_busy || !m_item.id || !isPayable())
        co_return;
    QPointer<ScheduleTile> self = this;
    const qint64 id = *m_item.id;
    // A local of the coroutine, like target below, so both can still be used after a wait that the
    // tile did not survive.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = instalmentPaymentTarget(id);
    auto* dialog = new RecordPaymentDialog(m_item, m_currency, *m_container.read(clockProvider), this);
    // A payment still unconfirmed for this instalment is handed to the dialog before it opens.
    if (const std::optional<PaymentInput> unconfirmed = writes.first<PaymentInput>(target))
        dialog->showUnconfirmed(*unconfirmed);
    // The answer is kept as it comes, and the dialog held as a plain object: the wait may end
    // while the tile, and the dialog with it, is being destroyed.
    const auto answer = std::make_shared<std::optional<PaymentInput>>();
    connect(dialog, &QDialog::accepted, dialog, [answer, dialog] { *answer = dialog->result(); });
    // The dialog is a child of the tile and may be destroyed with it; the guarded pointer is then
    // null and the deletion below is skipped.
    const QPointer<QObject> held = dialog;
    QCoro::Task<bool> answering = awaitDialog(dialog);
    const bool finished = co_await answering;
    std::optional<PaymentInput> input;
    if (finished)
        input = *answer;
    if (held)
        held->deleteLater();
    // m_busy is not set while the dialog is open, so it is tested again in case another payment
    // started meanwhile.
    if (!self || !input || m_busy)
        co_return;
    m_busy = true;
    refresh();
    QPointer<RealEstatePaymentScheduleController> schedules
        = m_container.notifier(realEstatePaymentScheduleControllerProvider);
    if (!schedules)
        co_return;
    // Held by the coroutine so that the read-back still has its repository if the controller goes
    // away during the write.
    const std::shared_ptr<RealEstateRepository> repository = schedules->repository();
    // The instalment's payment lives in the user's unconfirmed writes, past this tile and its
    // page: a payment left unknown is settled first, as it went, under its key.
    const auto pay
        = [&writes, &target, schedules, repository, id](RealEstatePaymentSchedule before, PaymentInput sent) {
              // The intent is taken before keep records this payment under the target, so it
              // reflects what the target held until then.
              const WriteIntent intent = writes.take(target);
              writes.keep(target, sent);
              return writeOnce(
                  intent,
                  [schedules, id, sent](IdempotencyKey key) -> QCoro::Task<RealEstatePaymentSchedule> {
                      // The controller may be gone when the write is run; throwing turns that into
                      // a failed write instead of a call through a null pointer.
                      if (!schedules)
                          throw std::runtime_error("Page fermée");
                      return schedules->recordPayment(id, sent.amount, sent.paidDate,
                          sent.attachmentReference, sent.paymentReference, sent.paymentBank, std::move(key));
                  },
                  [repository, before, amount = sent.amount] {
                      return findRecordedPayment(repository, before, amount);
                  });
          };
    // Read before pay, which keeps the new input under the same target. It is needed afterwards to
    // name the earlier amount in the question.
    const std::optional<PaymentInput> earlier = writes.first<PaymentInput>(target);
    // The instalment is passed by value, so an update() of the tile during the wait does not move
    // the paid amount the read-back starts from.
    QCoro::Task<WriteResult<RealEstatePaymentSchedule>> posting = pay(m_item, *input);
    WriteResult<RealEstatePaymentSchedule> result = co_await posting;
    // Done before the tile is checked: a settled payment must leave the unconfirmed writes even if
    // the tile is gone.
    if (!writes.isPending(target))
        writes.forget(target);
    if (self && result.earlierIsSaved() && earlier) {
        // The payment first sent is stored; the one typed since is another payment, asked first.
        QCoro::Task<bool> asking = askSecondWrite(this,
            QStringLiteral("Le paiement de %1 est enregistré. Enregistrer aussi %2 ?")
                .arg(fieldAmount(earlier->amount), fieldAmount(input->amount)));
        const bool again = co_await asking;
        if (!self)
            co_return;
        // The second payment is dropped, but the first one is stored, so the list and the owner
        // still have to catch up with it.
        if (!again) {
            m_busy = false;
            refresh();
            SnackbarUtil::showInfo(this,
                QStringLiteral("Paiement de %1 enregistré ; celui de %2 n'est pas envoyé.")
                    .arg(fieldAmount(earlier->amount), fieldAmount(input->amount)));
            if (schedules)
                fireAndForget(schedules->reload());
            if (m_onChanged)
                m_onChanged();
            co_return;
        }
        // Starts from the instalment as it stands after the first payment. If 500 was stored and
        // 300 is now sent on an instalment with nothing paid before, the read-back looks for 800;
        // starting from the old record it would look for 300, which the first payment alone
        // satisfies.
        QCoro::Task<WriteResult<RealEstatePaymentSchedule>> second
            = pay(result.record.value_or(m_item), *input);
        result = co_await second;
        if (!writes.isPending(target))
            writes.forget(target);
    }
    // Messages and callbacks below belong to the tile, so nothing more is done without it; the
    // write itself has already been settled above.
    if (!self)
        co_return;
    m_busy = false;
    refresh();
    if (result.isSaved()) {
        SnackbarUtil::showSuccess(this, QStringLiteral("Paiement enregistré avec succès."));
        // Found by reading back: the instalments were not read again after it.
        if (result.status == WriteStatus::found && schedules)
            fireAndForget(schedules->reload());
        // Tested because calling an empty std::function throws.
        if (m_onChanged)
            m_onChanged();
        co_return;
    }
    if (result.status == WriteStatus::alreadyDone) {
        // Copied because the action offered in the message may be chosen after the tile is gone;
        // the action therefore captures the callback and the guarded controller, not the tile.
        const std::function<void()> changed = m_onChanged;
        SnackbarUtil::showConflict(this,
            QStringLiteral("Cette échéance a été modifiée. Actualisez les données avant de réessayer."),
            [schedules, changed] {
                if (schedules)
                    fireAndForget(schedules->reload());
                if (changed)
                    changed();
            });
        co_return;
    }
    // The wording comes from the result, so a refusal and an unknown outcome both end here; a
    // reload follows for the unknown one alone.
    SnackbarUtil::showError(
        this, writeFailureWords(result, QStringLiteral("Le paiement n'est pas confirmé")));
    // It may have been stored: the tiles and the contract as the server holds them.
    if (result.status == WriteStatus::unknown) {
        if (schedules)
            fireAndForget(schedules->reload());
        if (m_onChanged)
            m_onChanged();
    }
}

} // namespace zantiro

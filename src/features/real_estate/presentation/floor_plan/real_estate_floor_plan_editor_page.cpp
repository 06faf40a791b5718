/*
 * Lets the user arrange a floor's units on a 16:9 plan with the mouse and save them one by one.
 * The canvas turns mouse moves into pixel steps for the page's FloorPlanModel, repaints and emits
 * edited(), on which the page rebuilds its header with the number left to save. saveAll() then
 * walks the same model, sends the modified units in list order and clears a unit's mark once its
 * write has succeeded. Since the user can go on dragging during a save, the loop reads the model
 * afresh for each unit.
 */
#include "features/real_estate/presentation/floor_plan/real_estate_floor_plan_editor_page.h"

#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

#include <memory>

namespace zantiro {

using namespace real_estate_ui;

namespace {

// Sold and delivered units share one colour, and a status not listed here comes out grey. The
// comparison is exact, capitals included.
QColor planStatusColor(const QString& status)
{
    if (status == u"AVAILABLE")
        return kGreen;
    if (status == u"RESERVED")
        return kAmber;
    if (status == u"SOLD" || status == u"DELIVERED")
        return kBlue;
    return kGrey;
}

} // namespace

FloorPlanCanvas::FloorPlanCanvas(FloorPlanModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("floor_plan_canvas"));
    // The minimum is itself 16:9, so at that size the frame fills the widget.
    setMinimumSize(320, 180);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A plan is drawn as it stands, left to right, whatever the language: it is a drawing of a
    // place, and mirrored it would show another building than the one on the ground.
    setLayoutDirection(Qt::LeftToRight);
}

// The largest 16:9 rectangle that fits, centred. A widget of 1000 by 450 gives w = min(1000, 800)
// = 800 and h = 450, with 100 free on the left and right.
QRectF FloorPlanCanvas::frame() const
{
    const double w = std::min(double(width()), height() * 16.0 / 9.0);
    const double h = w * 9.0 / 16.0;
    return { (width() - w) / 2, (height() - h) / 2, w, h };
}

// Turns the model's percentages into widget pixels. In a frame 800 wide starting at 100, x = 42
// lands at 100 + 336 = 436.
QRectF FloorPlanCanvas::tileRect(int index) const
{
    const QRectF f = frame();
    const FloorPlanUnit& u = m_model.units().at(index);
    return { f.left() + u.x / 100 * f.width(), f.top() + u.y / 100 * f.height(), u.width / 100 * f.width(),
        u.height / 100 * f.height() };
}

// The handle lies inside the tile's bottom right corner, so a point on it is inside both
// rectangles.
QRectF FloorPlanCanvas::handleRect(int index) const
{
    const QRectF t = tileRect(index);
    return { t.right() - kHandle, t.bottom() - kHandle, double(kHandle), double(kHandle) };
}

void FloorPlanCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The model gets the size of the frame, not of the widget: percentages refer to the frame, and
    // with the margins counted in a tile would lag behind the pointer.
    m_model.setCanvasSize(frame().size());
}

void FloorPlanCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF f = frame();
    p.setPen(QPen(kLightGrey, 1));
    p.setBrush(AppTheme::colors().surface);
    p.drawRect(f);
    // Cuts off whatever part of a tile reaches beyond the frame.
    p.setClipRect(f);
    QFont bold = font();
    bold.setWeight(QFont::ExtraBold);
    const QFont normal = font();
    // Later units are painted over earlier ones; mousePressEvent() searches in the opposite order
    // to match.
    for (int i = 0; i < m_model.units().size(); ++i) {
        const FloorPlanUnit& u = m_model.units().at(i);
        const QColor colour = planStatusColor(u.unit.status);
        QColor fill = colour;
        fill.setAlphaF(0.18);
        const QRectF t = tileRect(i);
        p.setPen(QPen(colour, 1.5));
        p.setBrush(fill);
        p.drawRect(t);
        const QRectF text = t.adjusted(4, 2, -4, -2);
        // A unit with no number, or an empty one, is shown by its id, such as "#42".
        const QString number = u.unit.unitNumber && !u.unit.unitNumber->isEmpty()
            ? *u.unit.unitNumber
            : QStringLiteral("#") + QString::number(u.unit.id);
        p.setPen(kInk);
        p.setFont(bold);
        const QFontMetrics boldMetrics(bold);
        p.drawText(text, Qt::AlignLeft | Qt::AlignTop,
            boldMetrics.elidedText(number, Qt::ElideRight, int(text.width())));
        if (u.unit.surfaceArea) {
            p.setFont(normal);
            // Moved down by the height of the bold line so that it stands under the number. The
            // area is rounded to whole metres: 62.6 reads "63 m²".
            p.drawText(text.adjusted(0, boldMetrics.height(), 0, 0), Qt::AlignLeft | Qt::AlignTop,
                QString::number(*u.unit.surfaceArea, 'f', 0) + QStringLiteral(" m²"));
        }
        const QRectF h = handleRect(i);
        p.fillRect(h, colour);
        // The grip: two white strokes toward the corner.
        p.setPen(QPen(AppTheme::colors().onPrimary, 1.5));
        p.drawLine(QPointF(h.right() - 3, h.top() + 5), QPointF(h.left() + 5, h.bottom() - 3));
        p.drawLine(QPointF(h.right() - 3, h.top() + 10), QPointF(h.left() + 10, h.bottom() - 3));
    }
}

void FloorPlanCanvas::mousePressEvent(QMouseEvent* event)
{
    // Cleared before the button is looked at, so pressing another button in the middle of a drag
    // ends it.
    m_grab = Grab::none;
    m_grabbed = -1;
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    // The last drawn is on top.
    for (int i = int(m_model.units().size()) - 1; i >= 0; --i) {
        // The handle is tested before the tile that contains it, otherwise a resize could never
        // start. Both tests are done for one unit before going to the one beneath, so a handle
        // covered by another tile can't be grabbed through it.
        if (handleRect(i).contains(at)) {
            m_grab = Grab::resize;
        } else if (tileRect(i).contains(at)) {
            m_grab = Grab::move;
        } else {
            continue;
        }
        m_grabbed = i;
        m_last = at;
        return;
    }
}

void FloorPlanCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_grab == Grab::none)
        return;
    const QPointF at = event->position();
    // The step runs from the previous event and not from the press, because the model adds each
    // delta to the place it already holds.
    const QPointF delta = at - m_last;
    m_last = at;
    if (m_grab == Grab::move)
        m_model.drag(m_grabbed, delta);
    else
        m_model.resize(m_grabbed, delta);
    update();
    emit edited();
}

// Ends the grab only. The new place is already in the model and is not sent until the user saves.
void FloorPlanCanvas::mouseReleaseEvent(QMouseEvent*)
{
    m_grab = Grab::none;
    m_grabbed = -1;
}

RealEstateFloorPlanEditorPage::RealEstateFloorPlanEditorPage(ProviderContainer& container, QString blockLabel,
    QString floorLabel, QList<RealEstateUnitListItem> units, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_blockLabel(std::move(blockLabel))
    , m_floorLabel(std::move(floorLabel))
    , m_model(units)
{
    setObjectName(QStringLiteral("realEstateFloorPlanEditorPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* info = new QLabel(QStringLiteral(
        "Les unités sans position enregistrée démarrent en grille par défaut. Glissez-les à leur "
        "emplacement réel puis enregistrez — les unités non modifiées ne sont sauvegardées que si vous "
        "cliquez sur Enregistrer."));
    info->setObjectName(QStringLiteral("floor_plan_info"));
    info->setWordWrap(true);
    setRole(info, Role::notice);
    // The canvas edits the page's own model, so the header's count and the save see each drag at
    // once.
    m_canvas = new FloorPlanCanvas(m_model, this);
    connect(m_canvas, &FloorPlanCanvas::edited, this, [this] { showHeader(); });
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 0, 16, 16);
    body->addWidget(info);
    body->addWidget(m_canvas, 1);
    column->addLayout(body, 1);
    // Last, because it inserts the header at the top of the layout built above.
    showHeader();
}

// A running save hides the count; otherwise three modified units read "Enregistrer (3)".
QString RealEstateFloorPlanEditorPage::saveLabel() const
{
    if (m_saving)
        return QStringLiteral("Enregistrement...");
    const int n = m_model.modifiedCount();
    return n == 0 ? QStringLiteral("Enregistré") : QStringLiteral("Enregistrer (%1)").arg(n);
}

// Makes a new header each time, since its label and callback depend on the count and on m_saving.
// To be called after a change to either.
void RealEstateFloorPlanEditorPage::showHeader()
{
    const int n = m_model.modifiedCount();
    QPointer<RealEstateFloorPlanEditorPage> self = this;
    // Stays empty while a save runs or when nothing is modified, so the button then has nothing to
    // start.
    std::function<void()> save;
    if (!m_saving && n > 0)
        save = [self] {
            if (self)
                fireAndForget(self->saveAll());
        };
    QToolButton* back = iconToolButton(kit::icon(QStringLiteral("arrow_back"), kit::kInk),
        QStringLiteral("Retour"), QStringLiteral("floor_plan_back"));
    connect(back, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this))
            navigator->maybePop();
    });
    auto* fresh = new EntityHeader(QStringLiteral("Éditeur de plan — Bloc ") + m_blockLabel,
        m_floorLabel
            + QStringLiteral(" étage · glissez pour déplacer, poignée en bas à droite pour redimensionner"),
        { { saveLabel(), QStringLiteral("check"), std::move(save), n > 0 } }, back);
    fresh->setObjectName(QStringLiteral("floor_plan_header"));
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (m_header) {
        // replaceWidget() hands back the old layout item, which the caller must delete; the widget
        // is not deleted with it. That one goes through deleteLater(), because saveAll() gets here
        // before its first wait, possibly still inside the click of a button in the old header.
        if (QLayoutItem* item = column->replaceWidget(m_header, fresh))
            delete item;
        m_header->deleteLater();
    } else {
        column->insertWidget(0, fresh);
    }
    m_header = fresh;
}

QCoro::Task<> RealEstateFloorPlanEditorPage::saveAll()
{
    // A second call during a save ends here, so two loops never send the same units side by side.
    if (m_saving)
        co_return;
    QPointer<RealEstateFloorPlanEditorPage> self = this;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    m_saving = true;
    showHeader();
    std::exception_ptr failure;
    // The size and the marks are read again on each turn: a unit dragged before its turn is sent
    // at its new place, one dragged after it waits for the next save.
    for (int i = 0; self && i < m_model.units().size(); ++i) {
        if (!m_model.units().at(i).modified)
            continue;
        // The place at the moment the request is built; a move meanwhile keeps the unit modified.
        const FloorPlanPlacement placement = m_model.placementOf(i);
        // A place is set, not added: after a lost answer the next save sends it again, harmlessly.
        const qint64 unitId = m_model.units().at(i).unit.id;
        QCoro::Task<WriteResult<RealEstateUnit>> sending
            = writeOnce(WriteIntent(), [repository, unitId, placement](IdempotencyKey key) {
                  return repository->updateUnitPosition(
                      unitId, placement.x, placement.y, placement.width, placement.height, std::move(key));
              });
        const WriteResult<RealEstateUnit> sent = co_await sending;
        if (!self)
            co_return;
        // The first failure stops the loop. With three units to send and the second refused, the
        // first stays saved and the other two keep their mark for the next save.
        if (!sent.isSaved()) {
            failure = sent.failure;
            break;
        }
        // Takes the placement that was sent, not the current one; its revision shows whether the
        // unit has moved since.
        m_model.markSaved(placement);
        showHeader();
    }
    if (!self)
        co_return;
    if (failure)
        SnackbarUtil::showError(this, writeFailureWords(failure));
    else
        SnackbarUtil::showSuccess(this, QStringLiteral("Plan enregistré."));
    // Must be cleared before showHeader(), which would otherwise leave the saving label and a
    // button without a callback.
    m_saving = false;
    showHeader();
}

} // namespace zantiro

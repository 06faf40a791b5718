/*
 * Reads units and reservations back from the repository to settle whether a change took effect.
 * The form's unit is compared field by field with the stored one, while handovers and reservations
 * are judged by their status alone. The coroutines take their arguments by value, because a
 * reference could dangle once they are suspended.
 */
#include "features/real_estate/presentation/units/unit_read_backs.h"

#include "features/real_estate/public/real_estate_repository.h"

#include <QList>

#include <cmath>
#include <utility>

namespace zantiro {

namespace {

// A missing text and a blank one compare equal, and outer spaces do not count.
QString unitText(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }

bool sameUnitFigure(const std::optional<double>& a, const std::optional<double>& b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return std::llround(*a * 1000) == std::llround(*b * 1000);
}

} // namespace

bool holdsSentUnit(const RealEstateUnit& stored, const RealEstateUnit& sent)
{
    return stored.projectId == sent.projectId && stored.unitType == sent.unitType
        && unitText(stored.block) == unitText(sent.block) && stored.floor == sent.floor
        && unitText(stored.unitNumber) == unitText(sent.unitNumber)
        && sameUnitFigure(stored.surfaceArea, sent.surfaceArea)
        && sameUnitFigure(stored.totalSurfaceArea, sent.totalSurfaceArea)
        && sameUnitFigure(stored.salePrice, sent.salePrice)
        && unitText(stored.orientation) == unitText(sent.orientation) && stored.roomCount == sent.roomCount
        && stored.parentUnitId == sent.parentUnitId;
}

QCoro::Task<bool> unitStoredAsSent(
    std::shared_ptr<RealEstateRepository> repository, std::optional<qint64> unitId, RealEstateUnit sent)
{
    if (unitId) {
        QCoro::Task<RealEstateUnit> reading = repository->getUnitById(*unitId);
        const RealEstateUnit stored = co_await reading;
        co_return holdsSentUnit(stored, sent);
    }
    // Without an id, any unit of the project that matches counts as the stored one.
    QCoro::Task<std::optional<qint64>> finding = unitFoundAsSent(std::move(repository), std::move(sent));
    co_return (co_await finding).has_value();
}

QCoro::Task<std::optional<qint64>> unitFoundAsSent(
    std::shared_ptr<RealEstateRepository> repository, RealEstateUnit sent)
{
    QCoro::Task<QList<RealEstateUnit>> reading = repository->getUnitsByProject(sent.projectId);
    const QList<RealEstateUnit> units = co_await reading;
    // The first match in the repository's order wins. A match without an id returns 0 rather than
    // none, so unitStoredAsSent still sees that something was found.
    for (const RealEstateUnit& stored : units)
        if (holdsSentUnit(stored, sent))
            co_return stored.id.value_or(0);
    co_return std::nullopt;
}

QCoro::Task<std::optional<RealEstateUnit>> unitDelivered(
    std::shared_ptr<RealEstateRepository> repository, qint64 unitId)
{
    QCoro::Task<RealEstateUnit> reading = repository->getUnitById(unitId);
    RealEstateUnit stored = co_await reading;
    if (stored.status != u"DELIVERED")
        co_return std::nullopt;
    co_return stored;
}

QCoro::Task<std::optional<RealEstateReservation>> reservationIn(
    std::shared_ptr<RealEstateRepository> repository, qint64 reservationId, QString status)
{
    // The caller names the expected status, so one read serves both confirmation and cancellation;
    // the comparison is exact.
    QCoro::Task<RealEstateReservation> reading = repository->getReservationById(reservationId);
    RealEstateReservation stored = co_await reading;
    if (stored.status != status)
        co_return std::nullopt;
    co_return stored;
}

} // namespace zantiro

#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <initializer_list>
#include <optional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace zantiro {
class DioClient;
class ProviderContainer;
} // namespace zantiro

namespace zantiro::b2b {

// The first of the keys whose value is a non-empty text; "?" when none is.
QString firstTextOf(const QJsonObject& item, std::initializer_list<const char*> keys);

// The supplier of a purchase made from a portal order: one of the company's, picked, or a new one
// created once. A creation whose outcome is unknown is offered again, as it was sent, by the next
// run's dialog (the signed-in user's only); changed there, it is settled first, and the change is
// sent as that supplier's update, never as a second supplier. The supplier's id, or none when the
// user gave up or the creation is not confirmed (said in a message).
QCoro::Task<std::optional<qint64>> pickOrCreateSupplier(
    QPointer<QWidget> context, ProviderContainer& container, DioClient& client);

} // namespace zantiro::b2b

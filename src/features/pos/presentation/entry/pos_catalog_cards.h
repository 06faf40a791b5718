#pragma once

#include "core/async/widget_task.h"

#include <QByteArray>
#include <QCoroTask>
#include <QFrame>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

namespace zantiro {

// A family of the catalogue: its picture over the free height (a grey placeholder without one or
// when it cannot be loaded), its name below on one line, greyed when the card is not enabled.
class PosCatalogFamilyCard : public QFrame {
    Q_OBJECT

public:
    // The bytes of the picture at a full address.
    using Loader = std::function<QCoro::Task<QByteArray>(QString url)>;

    // address: the picture's full address, empty for none. Only an enabled card runs onTap.
    PosCatalogFamilyCard(const QString& name, const QString& address, bool enabled,
        std::function<void()> onTap, const Loader& loader, QWidget* parent = nullptr);

    QString name() const;
    QString address() const { return m_address; }
    bool hasPicture() const { return !m_picture.isNull(); }
    bool isEnabledCard() const { return m_enabled; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_name;
    QString m_address;
    bool m_enabled;
    std::function<void()> m_onTap;
    QImage m_picture;
    bool m_loading = false;
};

// An article of the catalogue: its name (two lines at most) at the top left, its price with three
// decimals at the bottom right; no picture.
class PosCatalogProductCard : public QFrame {
    Q_OBJECT

public:
    PosCatalogProductCard(const QString& name, double price, std::function<void()> onTap, bool dense,
        QWidget* parent = nullptr);

    static QString priceText(double price);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
};

} // namespace zantiro
